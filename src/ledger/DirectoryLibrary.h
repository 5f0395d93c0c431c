#pragma once
// Plug-in libraries of external directories.
//
// A registry entry whose description is "%EXTERNAL <parameter>" takes its
// objects from a library named in its path, and a description file may
// name a selection library for the picker. Those names are data: anyone
// who can write the shared folder could name any file. A library is
// therefore loaded only by a bare file name (no "/", "\\" or "..") from the
// plug-in folder that the administrator of the machine configured, never
// from the data folders; a name "X.DLL" is also looked for as "X.so". Each
// library is opened once with RTLD_NOW | RTLD_LOCAL (every symbol bound at
// load, none leaking into the next library) and closed when its owner is
// destroyed. A library that cannot be loaded is reported once through the
// prompt and not tried again until ForgetFailures().
//
// Exported functions, with C linkage (texts are zero-terminated, in the
// DOS Ukrainian page):

extern "C" {
// "SELECT" of an external directory: parameter (second word of the
// description), object number as decimal text, the item asked for (a field
// name, "@ANAME" for the display name, "" when picking), and the address of
// a variable holding the address of a 1024-byte buffer for the answer. The
// answer is the text at the address the variable holds after the call
// (the library may point it at text of its own). Nonzero on success. When
// picking, the answer "0" is a cancel, another is the object number.
typedef int (*SrwDirectorySelectFn)(const char* parameter, const char* objectNumber, const char* item,
                                     char** answer);
// "SEL" of a selection library: directory code (one character) and the
// current object number; the chosen object number, 0 on cancel.
typedef double (*SrwPickSelFn)(const char* directoryCode, int currentNumber);
// "SELECT" of a selection library without "SEL": the current number only.
typedef double (*SrwPickSelectFn)(int currentNumber);
}

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "storage/common/Lang.h"
#include "storage/common/UserPrompt.h"

namespace srw {

class DirectoryLibrary {
public:
    static constexpr std::size_t kAnswerSize = 1024;

    // `pluginFolder`: the administrator's folder (a platform path); empty
    // means no library may be loaded. `dataFolders` are refused as plug-in
    // folders (the plug-in folder must not be one of them or inside one).
    DirectoryLibrary(std::string pluginFolder, std::vector<std::string> dataFolders, UserPrompt& prompt, Lang lang);
    ~DirectoryLibrary();
    DirectoryLibrary(const DirectoryLibrary&) = delete;
    DirectoryLibrary& operator=(const DirectoryLibrary&) = delete;

    void SetLanguage(Lang lang) { lang_ = lang; }

    // The handle of a loaded library, loading it first; nullptr when the name
    // is refused or the library fails (shown once).
    void* Load(std::string_view name);
    // An exported function of a library (nullptr when missing).
    void* Symbol(std::string_view library, const char* symbol);

    // Asks an external directory's library; nullopt when the library or its
    // "SELECT" is missing or the call fails.
    std::optional<std::string> Ask(std::string_view library, std::string_view parameter, long objectNumber,
                                   std::string_view item);
    // One call of "SELECT" with a fresh answer buffer.
    static std::optional<std::string> CallSelect(SrwDirectorySelectFn fn, std::string_view parameter,
                                                 long objectNumber, std::string_view item);

    // A bare library name that may be loaded: not empty, no separator, no
    // "..", no NUL.
    static bool IsBareName(std::string_view name);
    // A plug-in folder may be used: it is set and lies in none of the data
    // folders, which every workstation can write to (a library planted there
    // would run in every process that loads it).
    static bool PluginFolderAllowed(const std::string& pluginFolder, const std::vector<std::string>& dataFolders);

    void ForgetFailures() { failed_.clear(); }

private:
    void Report(std::string_view name, std::string_view why);
    std::optional<std::string> FindFile(std::string_view name) const;
    bool FolderAllowed() const;

    std::string pluginFolder_;
    std::vector<std::string> dataFolders_;
    UserPrompt& prompt_;
    Lang lang_;
    std::map<std::string, void*, std::less<>> handles_;
    std::set<std::string, std::less<>> failed_;
};

} // namespace srw
