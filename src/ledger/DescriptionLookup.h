#pragma once
// Which description file belongs to a directory of the registry.

#include <string>
#include <string_view>

namespace srw {

// The description file a directory type has when its entry names none:
// 0 "orgdef.txt", 1 "matdef.txt", 2 "valdef.txt", 3 "sotrdef.txt",
// 6 "onedef.txt", 7 "osndef.txt", 8 "tovdef.txt"; empty for the empty (4)
// and pluggable (5) types and any other value.
std::string DefaultDescriptionFile(int type);

// The description file of a registry entry, from its fields as stored (DOS
// bytes, padded with blanks or zero bytes):
//  - empty when the entry has none: `Name`, `Path` and `Defs` all begin
//    with a zero byte, or `Defs` names an external directory ("%EXTERNAL"),
//    whose objects come from its library;
//  - otherwise the folder joined with `Defs` (trimmed), or with the type's
//    default when `Defs` is blank;
//  - "autoedit" in service mode when that file does not exist (or there is
//    no name at all, or the name would leave the folder), so that the
//    editor builds a form from the table's fields. Outside service mode a
//    missing file is returned all the same and the editor says it is missing.
// The result is spelled as the program spells file names ("\\" folders,
// UTF-8); LoadDescriptionFile takes it as it is.
std::string DescriptionFileOf(std::string_view nameField, std::string_view pathField, std::string_view defsField,
                              int type, std::string_view descriptorFolder, bool serviceMode);

} // namespace srw
