#pragma once
// Every file the engine opens goes through here first.
//
// Data folders were written by a system whose file names are not case
// sensitive and whose separator is "\": settings say "FORM\\docums.txt",
// one workstation created "SRW.SES" and another asks for "srw.ses", the
// program asks for "JURDEF.DBF" while the folder holds "jurdef.dbf". On a
// case-sensitive file system each of those would silently become a second,
// empty file. The resolver therefore
//  - accepts "\" and "/" alike;
//  - finds an existing file or folder whatever the case of its spelling
//    (the exact spelling wins when it exists);
//  - creates a new file in the spelling it was given;
//  - refuses names that would leave their folder: a ".." part anywhere, and,
//    for a name joined to a folder, an absolute name. A name built from data
//    (a directory's table name, a template's output) must be a plain name.
//
// A month of work opens thousands of files, most of them in a few folders,
// so directory listings are cached. The cache only speeds up the search for
// a spelling: a cached spelling is confirmed with one stat() before it is
// used, and a name missing from a listing makes the listing be read again,
// so files created or removed by other workstations are never missed.

#include <optional>
#include <string>
#include <string_view>

namespace srw {

class PathResolver {
public:
    enum class Purpose { Existing, Create };

    // The platform path of a file name as the program spells it. For an
    // existing file (or folder) its real spelling; for a missing one the
    // given spelling with "\" turned into "/" (so that opening it fails, or
    // creating it uses the caller's spelling). nullopt for an empty name,
    // a ".." part or a NUL byte.
    static std::optional<std::string> Resolve(std::string_view name, Purpose purpose = Purpose::Existing);

    // `folder` (trusted: a setting) joined with `name` (untrusted: may come
    // from data), then resolved. nullopt when the name is empty, absolute,
    // or has a ".." part.
    static std::optional<std::string> Join(std::string_view folder, std::string_view name,
                                           Purpose purpose = Purpose::Existing);

    // A single file name made from data: not empty, no separator, no NUL,
    // not "." or "..".
    static bool IsPlainName(std::string_view name);

    // Drops the cached listings (tests, or after a folder was replaced).
    static void ForgetCache();
};

} // namespace srw
