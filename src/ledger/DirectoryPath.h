#pragma once
// Where a directory's table lies: the table path of a registry entry
// expanded for the working period, and the folder search behind "|S".
//
// A path text comes from data (the registry, a description file). It is
// only ever turned into a file through PathResolver, joined to the current
// folder when relative, so that a "..", a NUL byte or a drive letter in the
// data cannot reach a file outside the folders the user works in.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "storage/common/FileNames.h"
#include "storage/common/Lang.h"

namespace srw {

// The table name of a path text (UTF-8): trimmed and upper-cased, ".DBF"
// appended when it has no extension, "|M" the month with two digits, "|Y"
// the year digits of file names, and "|S" counter;start;width "." the name
// of an existing file that matches, or else the next value of the counter
// (see ExpandName). nullopt when a "|S" part is malformed or cannot be
// had: a caller must not open a made-up name. The result is the program's
// spelling of a file name ("\\" folders), not yet a platform path.
std::optional<std::string> ResolveTablePath(std::string_view pathText, int year, int month,
                                            SequenceSource* sequences);

// The platform path of a program file name: a relative name joined to
// `currentFolder`, an absolute one taken as it is; nullopt for a name with
// a ".." part, a NUL byte or a drive letter.
std::optional<std::string> TableFileInFolder(std::string_view name, const std::string& currentFolder);

// "|S" over the folders of the current folder. A name that matches is
// looked for in the template's folder (case-insensitively, the first in
// name order when several match). New values come from `counter`, the
// counters table of the data folder; without one, or with `drawNew` off,
// a template that matches no file fails, and LastError() says why.
class FolderSequenceSource final : public SequenceSource {
public:
    using Counter = std::function<std::optional<long long>(const std::string& name, long long initial)>;

    FolderSequenceSource(std::string currentFolder, Lang lang, Counter counter = {}, bool drawNew = true)
        : currentFolder_(std::move(currentFolder)), lang_(lang), counter_(std::move(counter)), drawNew_(drawNew) {}

    std::optional<std::string> FindExisting(const std::string& folder, const std::string& pattern) override;
    std::optional<long long> NextValue(const std::string& name, long long initial) override;

    // The last failure in the interface language; empty when none.
    const std::string& LastError() const { return lastError_; }

private:
    std::string currentFolder_;
    Lang lang_;
    Counter counter_;
    bool drawNew_;
    std::string lastError_;
};

// "*" matches any run of characters; otherwise the characters compare
// without regard to case (UTF-8, Cyrillic included).
bool WildcardMatches(std::string_view pattern, std::string_view name);

} // namespace srw
