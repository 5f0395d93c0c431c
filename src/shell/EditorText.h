#pragma once
// Text files as the text editor sees them.
//
// The program's own text files (notes, templates, lists) are Windows-1251
// with CR LF line ends. Files written on this side may be UTF-8 already. A
// file is taken as UTF-8 when its bytes are valid UTF-8 and contain a
// multi-byte character, otherwise as Windows-1251 - both are kept as they
// were when saved back, and so are the line ends. A text that Windows-1251
// cannot hold is never written in it with characters replaced by "?": the
// caller must choose UTF-8 or not save.

#include <optional>
#include <string>
#include <string_view>

namespace srw {

struct EditorText {
    std::string text;        // UTF-8, line ends "\n"
    bool utf8 = false;       // the file was UTF-8
    bool crlf = true;        // the file used CR LF (new files do)
};

bool IsValidUtf8(std::string_view bytes);

EditorText DecodeEditorFile(std::string_view bytes);
// The bytes to write; nullopt when the file is Windows-1251 and the text has
// a character the page lacks.
std::optional<std::string> EncodeEditorFile(const EditorText& text);

} // namespace srw
