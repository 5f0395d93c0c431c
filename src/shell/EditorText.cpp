/*
 * Turns the bytes of an editor file into UTF-8 text with LF line ends, noting the encoding and
 * line-end style, and turns such text back into bytes in that style. DecodeEditorFile picks UTF-8
 * or Windows-1251 with IsValidUtf8; EncodeEditorFile reverses both choices.
 */
#include "shell/EditorText.h"

#include "storage/common/CodePage.h"

namespace srw {

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra;
        char32_t cp;
        if (c < 0x80) { ++i; continue; }
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
        else return false;
        // The last continuation byte sits at i + extra, so it must lie inside the string; a
        // sequence cut off at the end fails.
        if (i + static_cast<size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

EditorText DecodeEditorFile(std::string_view bytes) {
    EditorText out;
    bool multibyte = false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) { multibyte = true; break; }
    // Pure ASCII counts as Windows-1251, since the two read it alike.
    out.utf8 = multibyte && IsValidUtf8(bytes);
    const std::string text = out.utf8 ? std::string(bytes) : Win1251ToUtf8(bytes);
    // A file with no LF at all keeps the CR LF default; only LF without any CR LF gives false, as
    // in "a\nb".
    out.crlf = bytes.empty() || bytes.find("\r\n") != std::string_view::npos || bytes.find('\n') == std::string_view::npos;
    out.text.reserve(text.size());
    // A lone CR and a CR LF pair each become one LF.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.text += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.text += text[i];
        }
    }
    return out;
}

std::optional<std::string> EncodeEditorFile(const EditorText& t) {
    std::string lines;
    lines.reserve(t.text.size() + t.text.size() / 20);
    for (char c : t.text) {
        if (c == '\n' && t.crlf) lines += '\r';
        lines += c;
    }
    if (t.utf8) return lines;
    std::string win = Utf8ToWin1251(lines);
    // Converting back and comparing catches any character the code page lacks.
    if (Win1251ToUtf8(win) != lines) return std::nullopt;
    return win;
}

} // namespace srw
