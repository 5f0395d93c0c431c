#pragma once
// Template files: their lines, their records, and how one file pulls in
// another.
//
// A template file is Windows-1251 text, read whole and converted to UTF-8
// here, at the edge. Every line is trimmed of blanks and control characters
// at both ends and classified by its beginning:
//
//     empty or "/..."      comment
//     "$ASKALL"            all questions in one dialog ("-" in it: off again)
//     "$INCLUDE name"      the lines of that file, read by the same rules
//     "$PRINTCALC"         cells are computed again while printing
//     "$text"              a directive: name "$", expression = text trimmed
//                          and upper-cased, column, row and width 0
//     "%text"              a settings line: name "%", the whole line
//                          upper-cased
//     anything else        a cell: column TAB row TAB width TAB expression
//                          [TAB name [TAB alignment]]
//
// A leading "!" (and the blanks after it) marks a fine record, measured in
// tenths. The column may be written as letters (A = 1 ... Z = 26, AA = 27).
//
// Included names come from template text, so they are treated as untrusted:
// they must be plain relative names found inside one of the allowed folders
// (the descriptors and data folders), a file already on the include chain is
// refused (a cycle), and the chain may be at most kMaxIncludeDepth deep.
// Each refusal is reported through the prompt and the line is skipped.
//
// Files are read whole. A file larger than kMaxFileBytes (64 MiB, some
// twenty times the largest forms in use) is refused with a message rather
// than read in part: a template cut anywhere prints a form with lines
// missing. The main file refused loads nothing; an included one is skipped
// like a missing one, with its message.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/common/Lang.h"

namespace srw {

class UserPrompt;

enum class RepAlign : std::uint8_t { Left = 0, Right = 1, Centre = 2 };

// One record of a template.
struct calcrec {
    std::uint16_t col = 0;
    std::uint16_t row = 0;
    std::uint16_t width = 0;
    std::string name;   // "$" directive, "%" settings line, else variable name
    std::string expr;
    std::string value;  // the current text; empty until computed
    RepAlign align = RepAlign::Left;
    bool fine = false;

    bool IsDirective() const { return name == "$" && width == 0; }
};

struct RepLoaded {
    std::vector<calcrec> records;
    bool askAll = false;
    bool recompute = false;
};

class RepLoader {
public:
    static constexpr int kMaxIncludeDepth = 8;
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // `folders`: where included files may be; `prompt` (may be null) shows
    // the errors and asks whether to stop at a bad cell line.
    RepLoader(std::vector<std::string> folders, UserPrompt* prompt, Lang lang);

    // Reads the file (its path comes from the owner and is trusted). False
    // when it cannot be read or the user stopped at a bad line.
    bool LoadFile(const std::string& path, RepLoaded& out);
    // The same from UTF-8 text.
    bool LoadText(std::string_view utf8, RepLoaded& out);

    // The size above which a file is refused (kMaxFileBytes; tests lower it).
    void SetFileLimit(std::size_t bytes) { fileLimit_ = bytes; }

    // A name from template text resolved inside the allowed folders.
    static std::optional<std::string> FindFile(const std::vector<std::string>& folders, std::string_view name);

private:
    bool LoadLines(std::string_view utf8, RepLoaded& out, int depth);
    bool Include(std::string_view name, RepLoaded& out, int depth);
    bool CellLine(std::string_view line, calcrec& rec);
    void Error(const std::string& text);
    // The whole file as UTF-8; nullopt, with a message, when it cannot be
    // read or is over the limit.
    std::optional<std::string> ReadWhole(const std::string& path, std::string_view shownName);

    std::vector<std::string> folders_;
    UserPrompt* prompt_;
    Lang lang_;
    std::vector<std::string> chain_;
    bool stopped_ = false;
    std::size_t fileLimit_ = kMaxFileBytes;
};

// "A" = 1, "Z" = 26, "AA" = 27, "BA" = 53; 0 when not one or two letters.
int ColumnFromLetters(std::string_view text);

} // namespace srw
