#pragma once
// "@CALL(library, function, argument)": a number from a library of the
// user's own.
//
// A template is a text file any user may edit, and loading a library runs
// its code, so the call is confined:
//  - it is off unless the administrator names a plug-in folder (setting
//    CallLibDir); off, it gives 0 with a message;
//  - the library is a bare file name inside that folder: names holding
//    "/", "\\" or ".." are refused, and the file must be found there (a
//    name ending in ".dll", as older templates write it, is also looked for
//    with ".so" instead; a name without a dot also with ".so" added);
//  - the function is looked up by the name given, which must be a C
//    identifier, and is called through one declared interface:
//
//        extern "C" double srw_call(const char* utf8Argument);
//
//    (any exported name with that signature), the argument as UTF-8 text;
//  - the library is released after the call.
//
// What the function does is the library's business; a result that is not
// finite is taken as 0.

#include <string>
#include <string_view>
#include <vector>

#include "storage/common/Lang.h"

namespace srw {

class Options;

// The signature every "@CALL" function must have.
using RepCallFunction = double (*)(const char* utf8Argument);

struct RepCallResult {
    bool ok = false;
    double value = 0;
    std::string message;   // why it gave 0; empty when ok
};

class RepCall {
public:
    // `folder`: the plug-in folder as a platform path; empty turns "@CALL" off.
    // A folder inside one of `dataFolders` (shared and writable by every
    // workstation) is refused at the call.
    explicit RepCall(std::string folder, Lang lang = Lang::Ukrainian, std::vector<std::string> dataFolders = {});

    // The folder of the setting CallLibDir, resolved against the current
    // folder; off when the setting is empty. The current, transactions and
    // descriptors folders are the data folders it may not lie in.
    static RepCall FromOptions(const Options& options, const std::string& currentFolder);

    bool Enabled() const { return !folder_.empty(); }
    RepCallResult Call(std::string_view library, std::string_view function, std::string_view argument) const;

    // A bare file name: not empty, no "/", "\\", "..", control characters.
    static bool IsBareName(std::string_view name);
    static bool IsIdentifier(std::string_view name);

private:
    std::string Say(std::string_view uk, std::string_view ru) const;

    std::string folder_;
    Lang lang_;
    std::vector<std::string> dataFolders_;
};

} // namespace srw
