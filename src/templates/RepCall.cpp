/*
 * Calls a numeric function from a shared library in the configured plug-in folder and returns its
 * value, or 0 with a message in the session language. FromOptions builds the instance from the
 * settings. Call makes its checks in a fixed order: the feature is enabled, the folder is not
 * inside a data folder, the library is a bare name and the function name is an identifier. It then
 * finds the file, loads it, resolves the symbol, calls it with the argument and unloads it. Each
 * refusal returns ok false, value 0 and a message.
 */
#include "templates/RepCall.h"

#include <dlfcn.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "ledger/DirectoryLibrary.h"
#include "ledger/Options.h"
#include "storage/common/TextUtil.h"

namespace srw {

RepCall::RepCall(std::string folder, Lang lang, std::vector<std::string> dataFolders)
    : folder_(std::move(folder)), lang_(lang), dataFolders_(std::move(dataFolders)) {}

RepCall RepCall::FromOptions(const Options& options, const std::string& currentFolder) {
    const std::string text = TrimBoth(options.Get("CallLibDir"));
    // With an empty setting the folder stays empty, so Enabled() is false and every Call is
    // refused before the data folders would be consulted.
    if (text.empty()) return RepCall({}, options.Language());
    // The three data folders are resolved against the same current folder as the plug-in folder.
    return RepCall(Options::ResolveFolder(text, currentFolder), options.Language(),
                   {currentFolder, Options::ResolveFolder(options.TranFolder(), currentFolder),
                    Options::ResolveFolder(options.DefFolder(), currentFolder)});
}

std::string RepCall::Say(std::string_view uk, std::string_view ru) const {
    // Any language other than Russian gets the Ukrainian text.
    return std::string(lang_ == Lang::Russian ? ru : uk);
}

bool RepCall::IsBareName(std::string_view name) {
    // "." is refused besides DirectoryLibrary's test, since it would name the folder itself. Bytes
    // are read as unsigned, so UTF-8 bytes of 0x80 and above pass and only control bytes fail.
    if (!DirectoryLibrary::IsBareName(name) || name == ".") return false;
    for (unsigned char c : name)
        if (c < 0x20) return false;
    return true;
}

bool RepCall::IsIdentifier(std::string_view name) {
    // Only ASCII letters, digits and '_' are accepted, with no leading digit and no empty name.
    // This is the exact name handed to dlsym.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

RepCallResult RepCall::Call(std::string_view libraryText, std::string_view functionText,
                            std::string_view argument) const {
    RepCallResult out;
    if (!Enabled()) {
        out.message = Say("Функцію @CALL вимкнено: теку бібліотек не вказано в налаштуваннях",
                          "Функция @CALL отключена: папка библиотек не указана в настройках");
        return out;
    }
    // The folder is checked at every call, not when the instance is built.
    if (!DirectoryLibrary::PluginFolderAllowed(folder_, dataFolders_)) {
        out.message = Say("@CALL: теку бібліотек не можна тримати в теці даних",
                          "@CALL: папку библиотек нельзя держать в папке данных");
        return out;
    }
    const std::string library = TrimBoth(libraryText);
    const std::string function = TrimBoth(functionText);
    if (!IsBareName(library)) {
        out.message = Say("@CALL: бібліотеку треба вказати лише ім'ям файлу: ",
                          "@CALL: библиотеку нужно указать только именем файла: ") + library;
        return out;
    }
    if (!IsIdentifier(function)) {
        out.message = Say("@CALL: неприпустиме ім'я функції: ", "@CALL: недопустимое имя функции: ") + function;
        return out;
    }

    // Candidates are tried in this order. "Tax.DLL" tries "Tax.DLL", then "Tax.so", keeping the
    // original case of the stem. "tax" tries "tax", then "tax.so". ".dll" alone has size 4, so it
    // never yields an empty stem.
    std::vector<std::string> names{library};
    const std::string lower = LowerUtf8(library);
    if (lower.size() > 4 && lower.ends_with(".dll")) names.push_back(library.substr(0, library.size() - 4) + ".so");
    if (library.find('.') == std::string::npos) names.push_back(library + ".so");
    std::filesystem::path found;
    for (const std::string& n : names) {
        const std::filesystem::path p = std::filesystem::path(folder_) / n;
        std::error_code ec;
        // The error_code overload turns a missing or unreadable path into a miss instead of an
        // exception. Directories are skipped.
        if (std::filesystem::is_regular_file(p, ec)) {
            found = p;
            break;
        }
    }
    if (found.empty()) {
        out.message = Say("@CALL: бібліотеку не знайдено: ", "@CALL: библиотека не найдена: ") + library;
        return out;
    }
    // RTLD_NOW resolves every undefined symbol at load, so a broken library fails here rather than
    // during the call. RTLD_LOCAL keeps its symbols out of later lookups.
    void* handle = dlopen(found.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        out.message = Say("@CALL: бібліотеку не завантажено: ", "@CALL: библиотека не загружена: ") + library +
                      (why ? std::string(" (") + why + ")" : std::string());
        return out;
    }
    // Clears any pending dlerror state before dlsym.
    dlerror();
    void* symbol = dlsym(handle, function.c_str());
    if (!symbol) {
        dlclose(handle);
        out.message = Say("@CALL: функцію не знайдено: ", "@CALL: функция не найдена: ") + function;
        return out;
    }
    // Copied so that the text handed to the function is NUL-terminated, which a string_view need
    // not be.
    const std::string arg(argument);
    const double value = reinterpret_cast<RepCallFunction>(symbol)(arg.c_str());
    // The double was returned by value before the library is closed.
    dlclose(handle);
    out.ok = true;
    // A NaN or infinite result becomes 0, while ok stays true.
    out.value = std::isfinite(value) ? value : 0;
    return out;
}

} // namespace srw
