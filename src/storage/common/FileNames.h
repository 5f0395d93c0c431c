#pragma once
// File names as the data folders spell them: folders ending in a backslash,
// extensions, and the name templates of directory and document tables.
//
// Names are text in the program's UTF-8; the table engine maps "\\" to the
// platform's separator when it opens a file.

#include <optional>
#include <string>
#include <string_view>

namespace srw {

// Trimmed; a "\\" appended unless empty or already ending in "\\" or "/".
std::string WithBackslash(std::string_view path);
// Everything up to and including the last "\\", ":" or "/"; empty when none.
std::string FolderOf(std::string_view fileName);
// The text after the last point replaced by `ext`, or a point and `ext`
// appended when the name has no extension ("..", "." and points in folder
// names do not count). `ext` may be given with or without its point.
std::string ChangeExt(std::string_view fileName, std::string_view ext);

// What a "|S" template needs from the data folder and the counters table.
class SequenceSource {
public:
    virtual ~SequenceSource();
    // The name (without folder) of a file in `folder` matching `pattern`
    // ("*" matches any run of characters, case-insensitively), or nullopt.
    virtual std::optional<std::string> FindExisting(const std::string& folder, const std::string& pattern) = 0;
    // The next value of the named counter, which starts at `initial`;
    // nullopt when the counter cannot be read or advanced.
    virtual std::optional<long long> NextValue(const std::string& name, long long initial) = 0;
};

// Expands a table-name template. Templates live in Windows-1251 description
// files, which are converted to UTF-8 when read; this function therefore
// takes UTF-8 and upper-cases with UpperUtf8 (the one difference from the
// byte-level UpperWin: ґ becomes Ґ, which no file name has ever held).
//  1. trimmed and upper-cased; ".DBF" appended unless the name ends in a
//     point and three characters;
//  2. "|M" becomes the month with two digits, "|Y" the YearSuffix of the year;
//  3. "|S" + counter;initial;width + "." : with that counter part (from "|S"
//     up to the point) as "*", the folder of the name is searched for a
//     matching file, and the file found is the result (in the template's
//     folder); otherwise the counter part becomes the next value of the named
//     counter, zero-padded to the width. An empty initial value means 1, an
//     empty width no padding.
// nullopt when a counter part is malformed, when no SequenceSource is given
// for it, or when the counter fails: a caller must not open a made-up name.
std::optional<std::string> ExpandName(std::string_view nameTemplate, int year, int month,
                                      SequenceSource* seq = nullptr);

} // namespace srw
