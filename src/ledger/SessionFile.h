#pragma once
// The session file "SRW.SES": the settings of one workstation as text.
//
// Layout. Windows-1251 text, one setting per line, lines ended by CR LF,
// each line name + "=" + value. A line is split at its FIRST "=", so values
// may contain "=" (password hashes do). When a name appears twice the first
// line wins; lines without "=" or with an empty name are skipped; a LF
// without CR is accepted on reading. The value of a memo is its non-empty
// lines, each followed by "$$", on one line; check boxes and radio buttons
// are "+" or "-"; radio groups and combo boxes the index in decimal.
//
// The file lives in the current folder of the program; it is found whatever
// the case of its name ("SRW.SES", "srw.ses") and created as "SRW.SES".
// Writing goes to a temporary file in the same folder that is then renamed
// over the old one, so a crash leaves the old or the new file, never half of
// one; a failed write is reported, never swallowed.
//
// Inside the program names and values are UTF-8; conversion happens here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/common/Lang.h"
#include "storage/common/Result.h"

namespace srw {

struct SessionLine {
    std::string key;    // UTF-8
    std::string value;  // UTF-8, as written in the file (memo with "$$")
    bool operator==(const SessionLine&) const = default;
};

class SessionFile {
public:
    static constexpr std::string_view kName = "SRW.SES";

    // The lines of a file's bytes, first of duplicate names kept, in order.
    static std::vector<SessionLine> Parse(std::string_view bytes);
    // The bytes of a file holding the lines.
    static std::string Compose(const std::vector<SessionLine>& lines);

    // The path of the session file in `folder`: an existing file whose name
    // equals "SRW.SES" ignoring case, else folder + "SRW.SES".
    static std::string Locate(const std::string& folder);
    // The path of an existing file named `name` (ignoring case) in `folder`.
    static std::optional<std::string> FindFile(const std::string& folder, std::string_view name);

    // The lines of the file; nullopt when it is missing or cannot be read.
    static std::optional<std::vector<SessionLine>> Read(const std::string& path);
    // Replaces the file (temporary file + rename). Messages are in `lang`.
    static Result Write(const std::string& path, const std::vector<SessionLine>& lines, Lang lang);
};

} // namespace srw
