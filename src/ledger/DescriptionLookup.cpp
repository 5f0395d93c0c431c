/*
 * Picks the description file for a registry entry from its stored DOS fields. A blank entry or an
 * external one gets none, and an entry that names none falls back to its type's default. The name
 * is checked against the descriptor folder only through PathResolver::Join, and a file that is
 * missing or refused turns into "autoedit" in service mode.
 */
#include "ledger/DescriptionLookup.h"

#include <filesystem>
#include <optional>

#include "storage/PathResolver.h"
#include "storage/common/CodePage.h"
#include "storage/common/FileNames.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// An empty field does not count as starting with zero, so only three real leading zero bytes mark
// a blank entry.
bool StartsWithZero(std::string_view field) { return !field.empty() && field[0] == '\0'; }

// A field up to its first zero byte, trimmed, as program text.
std::string FieldText(std::string_view dos) {
    return DosToUtf8(TrimBoth(dos.substr(0, dos.find('\0'))));
}

} // namespace

std::string DefaultDescriptionFile(int type) {
    switch (type) {
    case 0: return "orgdef.txt";
    case 1: return "matdef.txt";
    case 2: return "valdef.txt";
    case 3: return "sotrdef.txt";
    case 6: return "onedef.txt";
    case 7: return "osndef.txt";
    case 8: return "tovdef.txt";
    default: return {};
    }
}

std::string DescriptionFileOf(std::string_view nameField, std::string_view pathField, std::string_view defsField,
                              int type, std::string_view descriptorFolder, bool serviceMode) {
    if (StartsWithZero(nameField) && StartsWithZero(pathField) && StartsWithZero(defsField)) return {};
    std::string name = FieldText(defsField);
    // rfind at position 0 is a prefix test, and upper-casing first lets "%external" match too.
    if (UpperUtf8(name).rfind("%EXTERNAL", 0) == 0) return {};
    if (name.empty()) name = DefaultDescriptionFile(type);

    bool exists = false;
    if (!name.empty()) {
        // Defs is data: a name that climbs out of the folder or is absolute
        // is not followed.
        if (const auto path = PathResolver::Join(descriptorFolder, name)) {
            std::error_code ec;
            exists = std::filesystem::is_regular_file(*path, ec);
        } else {
            // A refused name is dropped, so outside service mode the result is empty rather than a
            // path built from that name.
            name.clear();
        }
    }
    if (!exists && serviceMode) return "autoedit";
    if (name.empty()) return {};
    return WithBackslash(descriptorFolder) + name;
}

} // namespace srw
