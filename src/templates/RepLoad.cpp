/*
 * Turns template text into calcrec records. LoadFile or LoadText resets the result and the stop
 * flag, then LoadLines cuts the text into lines. It handles the $ASKALL, $INCLUDE and $PRINTCALC
 * switches itself and makes every other line a record, passing cell lines through CellLine.
 * Include resolves a name with FindFile, reads it with ReadWhole and feeds it back into LoadLines
 * one level deeper, so chain_ holds the canonical paths of the files being read, from the
 * outermost down. A bad cell line asks the prompt whether to stop; a yes sets stopped_, which ends
 * the loops at every nesting level and makes the load return false.
 */
#include "templates/RepLoad.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "storage/PathResolver.h"
#include "storage/common/CodePage.h"
#include "storage/common/TextUtil.h"
#include "storage/common/UserPrompt.h"

namespace srw {

namespace {

// Every byte up to the blank is dropped, control characters included. The comparison is unsigned,
// so the bytes of multi-byte UTF-8 characters (all above 0x7F) are kept.
std::string_view TrimControls(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Always gives at least one field. Two tabs in a row give an empty field between them, and a
// trailing tab gives an empty last field, so "1\t2\t" yields "1", "2", "".
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return out;
}

// A non-negative integer field; false when it is none. Values beyond the
// 16-bit record field are clamped.
bool ReadCount(std::string_view text, std::uint16_t& out) {
    text = TrimControls(text);
    // At most nine digits keeps v below 10^9, so it fits a long of any width. "70000" passes and
    // is clamped to 65535, while "-5" or "1.5" fails.
    if (text.empty() || text.size() > 9) return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = static_cast<std::uint16_t>(std::min<long>(v, 65535));
    return true;
}

// A path that cannot be made canonical is compared as given, so the cycle check still catches
// names written identically.
std::string Canonical(const std::string& path) {
    std::error_code ec;
    auto c = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : c.string();
}

} // namespace

// Only capital letters count: "AB" = 26·1 + 2 = 28 and "ZZ" = 702, while "ab" or "A1" give 0.
int ColumnFromLetters(std::string_view text) {
    auto pos = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 1 : 0; };
    if (text.size() == 1) return pos(text[0]);
    if (text.size() == 2 && pos(text[0]) && pos(text[1])) return 26 * pos(text[0]) + pos(text[1]);
    return 0;
}

RepLoader::RepLoader(std::vector<std::string> folders, UserPrompt* prompt, Lang lang)
    : folders_(std::move(folders)), prompt_(prompt), lang_(lang) {}

std::optional<std::string> RepLoader::FindFile(const std::vector<std::string>& folders, std::string_view name) {
    std::string n = TrimBoth(name);
    // Absolute names, backslash roots and anything containing a colon are refused before any
    // folder is tried.
    if (n.empty() || n.front() == '/' || n.front() == '\\' || n.find(':') != std::string::npos) return std::nullopt;
    // Folders are tried in order and the first regular file wins, so an earlier folder shadows a
    // later one. An empty folder entry is skipped.
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        auto p = PathResolver::Join(folder, n);
        if (p && std::filesystem::is_regular_file(*p)) return p;
    }
    return std::nullopt;
}

bool RepLoader::LoadFile(const std::string& path, RepLoaded& out) {
    out = RepLoaded{};
    stopped_ = false;
    // The main file starts the chain, so an $INCLUDE that leads back to it is refused as a cycle.
    chain_.assign(1, Canonical(path));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Error(std::string(Pick(lang_, "відсутній файл ", "отсутствует файл ")) + path);
        return false;
    }
    const std::optional<std::string> text = ReadWhole(path, path);
    if (!text) return false;
    return LoadLines(*text, out, 0) && !stopped_;
}

std::optional<std::string> RepLoader::ReadWhole(const std::string& path, std::string_view shownName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Error(std::string(Pick(lang_, "не вдалося прочитати файл ", "не удалось прочитать файл ")) + std::string(shownName));
        return std::nullopt;
    }
    std::string bytes;
    std::vector<char> buffer(1 << 16);
    // Read in pieces up to one byte past the limit, so that a file that grows
    // while it is read is refused too, and a huge one is never held whole.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        bytes.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > fileLimit_) {
            // The message shows whole mebibytes when the limit is at least 1 MiB (the default
            // shows "64 МБ"); otherwise it shows the limit in bytes.
            const bool mib = fileLimit_ >= (1u << 20);
            const std::string limit = std::to_string(mib ? fileLimit_ >> 20 : fileLimit_) + (mib ? " МБ" : " Б");
            Error(std::string(Pick(lang_, "файл шаблону більший за ", "файл шаблона больше ")) + limit +
                  std::string(Pick(lang_, " і не прочитаний: ", " и не прочитан: ")) + std::string(shownName));
            return std::nullopt;
        }
    }
    // bad() marks a read error, as distinct from the end of file that ends the loop normally.
    if (in.bad()) {
        Error(std::string(Pick(lang_, "не вдалося прочитати файл ", "не удалось прочитать файл ")) + std::string(shownName));
        return std::nullopt;
    }
    return Win1251ToUtf8(bytes);
}

bool RepLoader::LoadText(std::string_view utf8, RepLoaded& out) {
    out = RepLoaded{};
    stopped_ = false;
    // Text with no file behind it starts with an empty chain, so only included files can be caught
    // as cycles.
    chain_.clear();
    return LoadLines(utf8, out, 0) && !stopped_;
}

void RepLoader::Error(const std::string& text) {
    if (prompt_) prompt_->Message(MessageKind::Error, text);
}

bool RepLoader::Include(std::string_view name, RepLoaded& out, int depth) {
    auto path = FindFile(folders_, name);
    if (!path) {
        Error(std::string(Pick(lang_, "відсутній файл ", "отсутствует файл ")) + std::string(name));
        // Each refusal returns true: the $INCLUDE line is skipped and loading goes on with the
        // next line.
        return true;
    }
    const std::string canon = Canonical(*path);
    if (std::find(chain_.begin(), chain_.end(), canon) != chain_.end()) {
        Error(std::string(Pick(lang_, "файл включає сам себе: ", "файл включает сам себя: ")) + std::string(name));
        return true;
    }
    // The main text is depth 0, so included files may nest eight levels deep and the ninth is
    // refused.
    if (depth + 1 > kMaxIncludeDepth) {
        Error(std::string(Pick(lang_, "занадто глибоке вкладення $INCLUDE: ", "слишком глубокое вложение $INCLUDE: ")) +
              std::string(name));
        return true;
    }
    // A path stays on the chain only while its lines are read, then it is popped. The same file
    // included twice in sequence is therefore accepted; only including an ancestor counts as a
    // cycle.
    chain_.push_back(canon);
    const std::optional<std::string> text = ReadWhole(*path, name);
    if (!text) {
        chain_.pop_back();
        return true;
    }
    const bool ok = LoadLines(*text, out, depth + 1);
    chain_.pop_back();
    return ok;
}

// Returns false only when a nested Include does. A stop asked by the user travels in stopped_
// instead, which also ends the loops of the enclosing files.
bool RepLoader::LoadLines(std::string_view text, RepLoaded& out, int depth) {
    size_t start = 0;
    // The bound is inclusive so that a last line without a newline is still read. Setting start
    // past the end finishes the loop, and the empty piece after a final newline is skipped as an
    // empty line.
    while (start <= text.size() && !stopped_) {
        size_t end = text.find('\n', start);
        std::string_view raw = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        std::string_view line = TrimControls(raw);
        if (line.empty() || line.front() == '/') continue;
        // Tested before the generic "$" case. A hyphen anywhere on the line, as in "$ASKALL-",
        // turns the option off.
        if (StartsWith(line, "$ASKALL")) {
            out.askAll = line.find('-') == std::string_view::npos;
            continue;
        }
        // The trailing blank is required, so a bare "$INCLUDE" falls through and becomes a
        // directive with expression "INCLUDE".
        if (StartsWith(line, "$INCLUDE ")) {
            if (!Include(TrimControls(line.substr(9)), out, depth)) return false;
            continue;
        }
        if (line == "$PRINTCALC") {
            out.recompute = true;
            continue;
        }
        calcrec rec;
        // The mark is removed before the line is classified, so "!$..." gives a fine directive. A
        // lone "!" leaves an empty cell line, which counts as bad.
        if (line.front() == '!') {
            rec.fine = true;
            line = TrimControls(line.substr(1));
        }
        if (!line.empty() && line.front() == '$') {
            rec.name = "$";
            rec.expr = UpperUtf8(TrimControls(line.substr(1)));
        } else if (!line.empty() && line.front() == '%') {
            rec.name = "%";
            // The '%' itself stays in the expression.
            rec.expr = UpperUtf8(line);
        } else if (!CellLine(line, rec)) {
            // The bad line is still kept as a record, holding whatever fields CellLine managed to
            // fill, whether or not the user stops.
            out.records.push_back(std::move(rec));
            const std::string msg =
                std::string(Pick(lang_, "помилковий рядок у файлі з описом: \n", "ошибочная строка в задающем файле: \n")) +
                std::string(line) + std::string(Pick(lang_, "\nзупинити ?", "\nпрервать чтение ?"));
            if (prompt_ && prompt_->YesNo(msg)) stopped_ = true;
            continue;
        }
        out.records.push_back(std::move(rec));
    }
    return true;
}

// Every field is assigned even after an earlier one fails. Missing fields read as empty, so a line
// without a row or width is bad; fields after the sixth are ignored.
bool RepLoader::CellLine(std::string_view line, calcrec& rec) {
    auto f = SplitTabs(line);
    auto field = [&](size_t i) { return i < f.size() ? TrimControls(f[i]) : std::string_view{}; };
    bool ok = true;
    std::string_view col = field(0);
    // The column is tried as a number first, then as letters.
    if (!ReadCount(col, rec.col)) {
        int letters = ColumnFromLetters(col);
        if (letters > 0)
            rec.col = static_cast<std::uint16_t>(letters);
        else
            ok = false;
    }
    if (!ReadCount(field(1), rec.row)) ok = false;
    if (!ReadCount(field(2), rec.width)) ok = false;
    // The expression is kept as written, while the name is upper-cased.
    rec.expr = std::string(field(3));
    rec.name = UpperUtf8(field(4));
    std::string_view a = field(5);
    // Only the first character of the alignment field matters: '>' gives right, '-' gives centre
    // and anything else gives left.
    rec.align = a.empty() ? RepAlign::Left : a[0] == '>' ? RepAlign::Right : a[0] == '-' ? RepAlign::Centre : RepAlign::Left;
    return ok;
}

} // namespace srw
