/*
 * Builds a run's RepContext from a data folder's Options: formats, languages, amounts in words,
 * search folders, separator and constants. It also opens that folder's directory registry for a
 * year, but only when its file already exists and loads.
 */
#include "templates/TRepSetup.h"

#include <filesystem>

#include "ledger/Options.h"
#include "ledger/Tans.h"
#include "templates/RepFormat.h"

namespace srw {

RepContext MakeRepContext(const Options& options, const std::string& currentFolder, int year, int month, int day,
                          UserPrompt* prompt) {
    RepContext c;
    c.format = MakeRepFormat(options);
    // The interface language flag defaults to 1 when unset.
    c.lang = LangFromFlag(options.GetInt("RLang", 1));
    c.sump.style = options.GetInt("cfgSumProp", 0);
    // "язык:" of amounts in words: 0 Russian, 1 Ukrainian.
    c.sump.wordsLang = options.GetInt("cfgSumPLang", 0) == 1 ? Lang::Ukrainian : Lang::Russian;
    c.sump.valnamesFolder = currentFolder;
    c.prompt = prompt;
    c.year = year;
    c.month = month;
    c.day = day;
    // Both folders are resolved against the data folder, with the descriptors folder listed first.
    const std::string defs = Options::ResolveFolder(options.DefFolder(), currentFolder);
    const std::string data = Options::ResolveFolder(options.TranFolder(), currentFolder);
    c.fileFolders = {defs, data};
    c.dataFolder = data;
    c.currentFolder = currentFolder;
    c.calendarFolder = options.CalendarFolder();
    const std::string sep = options.AccountSeparator();
    // An empty separator setting falls back to '/'; only its first character is used.
    c.accountSeparator = sep.empty() ? '/' : sep[0];
    // The lambda holds a reference to options, so options must outlive every use of constantText.
    c.constantText = [&options](std::string_view code) { return options.ConstantText(code); };
    return c;
}

std::unique_ptr<TANS> OpenRepRegistry(const Options& options, const std::string& currentFolder, int year, int month,
                                      UserPrompt& prompt) {
    TansSettings ts;
    ts.currentFolder = currentFolder;
    ts.dataFolder = Options::ResolveFolder(options.TranFolder(), currentFolder);
    ts.descriptorFolder = Options::ResolveFolder(options.DefFolder(), currentFolder);
    ts.closedCodes = options.Get("cfgClosedAnS");
    ts.lang = options.Language();
    ts.year = year;
    ts.month = month;
    auto registry = std::make_unique<TANS>(ts, prompt);
    const auto file = registry->RegistryFile();
    std::error_code ec;
    // No registry file, or one that is not a regular file, gives null without creating anything; a
    // failed load gives null as well.
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return nullptr;
    if (!registry->LoadRegistry()) return nullptr;
    return registry;
}

} // namespace srw
