#pragma once
// Whole small text files (notes, lists, work-log lines), as bytes: no code
// page conversion and no line-end translation. Paths are paths of the
// platform (the caller has already turned "\\" into "/").

#include <cstddef>
#include <string>
#include <string_view>

#include "storage/common/Lang.h"
#include "storage/common/Result.h"

namespace srw {

inline constexpr std::size_t kTextFileLimit = 256000;

// The file's first kTextFileLimit bytes; empty when missing or unreadable.
std::string ReadTextFile(const std::string& path);

// Replaces the file with `text`: written to a temporary file in the same
// folder, flushed, then renamed over the old one, so that a reader sees the
// old or the new text and never a half-written one. The message of a
// failure is in `lang`.
Result WriteTextFile(const std::string& path, std::string_view text, Lang lang = Lang::Ukrainian);

// Appends `text` at the end, creating the file when missing.
Result AppendTextFile(const std::string& path, std::string_view text, Lang lang = Lang::Ukrainian);

} // namespace srw
