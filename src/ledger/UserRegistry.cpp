/*
 * Keeps per-user values in an INI file at path_: a start counter, the last login name with up to
 * ten offered names, and exported folder settings under numbered prefixes. Each public method
 * opens the file anew through Open and reads or changes keys in the one section. A method that
 * changes something saves the whole file before returning, so no state is held between calls
 * except the path. Folder values are resolved against the current folder and written as absolute,
 * lexically normal paths.
 */
#include "ledger/UserRegistry.h"

#include <cstdlib>
#include <filesystem>

#include "ledger/IniFile.h"
#include "ledger/Options.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

constexpr const char* kSection = "Saldor";
// Names live in 1\UserNick1 through 1\UserNick10, so the loops below run from 1 to kNickSlots
// inclusive.
constexpr int kNickSlots = 10;

// The outcome of Load is not checked here; callers work with whatever the IniFile holds
// afterwards.
IniFile Open(const std::string& path) {
    IniFile ini;
    ini.Load(path);
    return ini;
}

// Resolves the text with Options::ResolveFolder, then makes it absolute against the process
// working directory and normal; for example "data/../tran" under /home/u becomes /home/u/tran. If
// std::filesystem::absolute fails, the resolved path is returned as it is.
std::string Absolute(const std::string& folderText, const std::string& currentFolder) {
    std::string p = Options::ResolveFolder(folderText, currentFolder);
    std::error_code ec;
    const auto abs = std::filesystem::absolute(p, ec);
    return ec ? p : abs.lexically_normal().string();
}

} // namespace

UserRegistry::UserRegistry() : path_(DefaultPath()) {}

std::string UserRegistry::DefaultPath() {
    std::filesystem::path base;
    // An empty XDG_CONFIG_HOME counts as unset; next comes $HOME/.config, and last the working
    // directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = ".";
    }
    return (base / "srw" / "saldor.ini").string();
}

int UserRegistry::CountStart() {
    IniFile ini = Open(path_);
    int count = 0;
    if (auto v = ini.Get(kSection, "Counter")) count = std::atoi(v->c_str());
    // A missing, non-numeric, zero or negative Counter (atoi gives 0 or less) restarts at 1;
    // otherwise it goes up by one, so "41" becomes 42.
    count = count > 0 ? count + 1 : 1;
    ini.Set(kSection, "Counter", std::to_string(count));
    (void)ini.Save(path_);  // a start count that cannot be written is no reason to stop
    return count;
}

// Reads the unnumbered key 1\UserNick, trimmed; an absent key gives an empty string.
std::string UserRegistry::LastNick() const { return TrimBoth(Open(path_).Get(kSection, "1\\UserNick").value_or("")); }

std::vector<std::string> UserRegistry::KnownNicks() const {
    const IniFile ini = Open(path_);
    std::vector<std::string> nicks;
    for (int i = 1; i <= kNickSlots; ++i) {
        const std::string nick = TrimBoth(ini.Get(kSection, "1\\UserNick" + std::to_string(i)).value_or(""));
        if (!nick.empty()) nicks.push_back(nick);
    }
    return nicks;
}

// The last-name key is overwritten every time. One pass over the ten slots learns both whether the
// name is stored already (trimmed stored value against the name as given) and the lowest empty
// slot. With slots 1 and 3 filled and 2 empty, a new name goes to slot 2.
Result UserRegistry::RememberNick(const std::string& nick) {
    IniFile ini = Open(path_);
    ini.Set(kSection, "1\\UserNick", nick);
    int freeSlot = 0;
    bool known = false;
    for (int i = 1; i <= kNickSlots; ++i) {
        const std::string v = TrimBoth(ini.Get(kSection, "1\\UserNick" + std::to_string(i)).value_or(""));
        if (v == nick) known = true;
        if (v.empty() && freeSlot == 0) freeSlot = i;
    }
    // When the name is new and all ten slots are filled, only 1\UserNick changes.
    if (!known && freeSlot) ini.Set(kSection, "1\\UserNick" + std::to_string(freeSlot), nick);
    return ini.Save(path_);
}

Result UserRegistry::ExportSettings(int n, const Options& options, const std::string& currentFolder, Lang lang) {
    // A number outside 1..5 fails before the file is read, so nothing is written.
    if (n < 1 || n > 5) return Result::Fail(std::string(Pick(lang, "Невірний номер звіту", "Неверный номер отчета")));
    IniFile ini = Open(path_);
    const std::string prefix = std::to_string(n) + "\\";
    const std::string tran = Absolute(options.TranFolder(), currentFolder);
    // CfgPathMB, CfgPathPlan and cfgPathTran all get the same resolved transaction folder; each
    // key is written with exactly the spelling and case given here.
    ini.Set(kSection, prefix + "CfgPathMB", tran);
    ini.Set(kSection, prefix + "CfgPathPlan", tran);
    ini.Set(kSection, prefix + "CfgShSeprtr", options.AccountSeparator());
    ini.Set(kSection, prefix + "cfgPathTran", tran);
    ini.Set(kSection, prefix + "cfgPathOper", Absolute(options.OperFolder(), currentFolder));
    ini.Set(kSection, prefix + "ExtAnPath", Absolute(options.LocalTotalsFolder(), currentFolder));
    ini.Set(kSection, prefix + "Company", options.OrgName());
    // A true OldPlan writes YES, anything else NO.
    ini.Set(kSection, prefix + "DosMode", options.GetBool("OldPlan") ? "YES" : "NO");
    return ini.Save(path_, lang);
}

} // namespace srw
