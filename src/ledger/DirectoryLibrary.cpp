/*
 * Loads plug-in libraries with dlopen and calls their exported "SELECT". Before opening, Load
 * checks in a fixed order: cached handle, earlier failure, bare name, allowed folder, then file
 * found. Each refusal goes through Report, which records the name in failed_ and shows one
 * message, so later calls for that name return nullptr silently. Handles stay in handles_ until
 * the destructor closes them, and Symbol and Ask build on Load.
 */
#include "ledger/DirectoryLibrary.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "storage/PathResolver.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

std::optional<std::filesystem::path> Canonical(const std::string& folder) {
    std::error_code ec;
    // absolute followed by weakly_canonical resolves ".." and symlinks in the existing part of the
    // path, so two spellings of one folder compare equal. Any error makes the folder unusable.
    auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
    if (ec) return std::nullopt;
    return p;
}

// `inner` is `outer` or lies below it.
bool Within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    // Compares component by component. For outer "/data/" the components are "/", "data" and an
    // empty last one, which is skipped. So "/data/plug" lies within it, while "/database" does not
    // because "database" differs from "data".
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

} // namespace

DirectoryLibrary::DirectoryLibrary(std::string pluginFolder, std::vector<std::string> dataFolders,
                                   UserPrompt& prompt, Lang lang)
    : pluginFolder_(std::move(pluginFolder)), dataFolders_(std::move(dataFolders)), prompt_(prompt), lang_(lang) {}

DirectoryLibrary::~DirectoryLibrary() {
    for (auto& [name, handle] : handles_)
        if (handle) ::dlclose(handle);
}

bool DirectoryLibrary::IsBareName(std::string_view name) {
    return PathResolver::IsPlainName(name) && name.find("..") == std::string_view::npos && name.find(':') == std::string_view::npos;
}

void DirectoryLibrary::Report(std::string_view name, std::string_view why) {
    failed_.emplace(name);
    std::string text(Pick(lang_, "помилка: не знайдено динамічну бібліотеку ", "ошибка загрузки динамической библиотеки "));
    text.append(name);
    if (!why.empty()) text.append("\n").append(why);
    prompt_.Message(MessageKind::Error, text);
}

bool DirectoryLibrary::FolderAllowed() const { return PluginFolderAllowed(pluginFolder_, dataFolders_); }

bool DirectoryLibrary::PluginFolderAllowed(const std::string& pluginFolder, const std::vector<std::string>& dataFolders) {
    if (TrimBoth(pluginFolder).empty()) return false;
    const auto plugin = Canonical(pluginFolder);
    if (!plugin) return false;
    for (const auto& data : dataFolders) {
        if (data.empty()) continue;
        const auto d = Canonical(data);
        // A data folder that cannot be resolved also refuses the plug-in folder, so a failed
        // resolution never lets the check pass.
        if (!d || Within(*plugin, *d)) return false;
    }
    return true;
}

std::optional<std::string> DirectoryLibrary::FindFile(std::string_view name) const {
    std::error_code ec;
    // The lambda uses the error_code overload, so a stat error counts as "not a file" instead of
    // throwing.
    auto regular = [&](const std::optional<std::string>& p) { return p && std::filesystem::is_regular_file(*p, ec); };
    auto path = PathResolver::Join(pluginFolder_, name);
    if (regular(path)) return path;
    const std::string upper = UpperUtf8(name);
    // Only the last four characters are compared, upper-cased, so "plug.dll" is also tried as
    // "plug.so". The size test keeps a name of just ".dll" from becoming ".so".
    if (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".DLL") == 0) {
        path = PathResolver::Join(pluginFolder_, std::string(name.substr(0, name.size() - 4)) + ".so");
        if (regular(path)) return path;
    }
    return std::nullopt;
}

void* DirectoryLibrary::Load(std::string_view name) {
    if (auto it = handles_.find(name); it != handles_.end()) return it->second;
    if (failed_.count(name)) return nullptr;
    if (!IsBareName(name)) {
        Report(name, Pick(lang_, "ім'я бібліотеки має бути без папки", "имя библиотеки должно быть без папки"));
        return nullptr;
    }
    if (!FolderAllowed()) {
        Report(name, Pick(lang_, "папку модулів не задано або вона в папці даних",
                          "папка модулей не задана или находится в папке данных"));
        return nullptr;
    }
    const auto file = FindFile(name);
    if (!file) {
        Report(name, {});
        return nullptr;
    }
    void* handle = ::dlopen(file->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror may give null; the name is still reported, with an empty reason.
        const char* err = ::dlerror();
        Report(name, err ? err : "");
        return nullptr;
    }
    handles_.emplace(std::string(name), handle);
    return handle;
}

void* DirectoryLibrary::Symbol(std::string_view library, const char* symbol) {
    void* handle = Load(library);
    return handle ? ::dlsym(handle, symbol) : nullptr;
}

std::optional<std::string> DirectoryLibrary::CallSelect(SrwDirectorySelectFn fn, std::string_view parameter,
                                                        long objectNumber, std::string_view item) {
    if (!fn) return std::nullopt;
    const std::string param(parameter), number = std::to_string(objectNumber), what(item);
    // The buffer is zeroed, so a library that reports success but writes nothing yields an empty
    // answer.
    auto buffer = std::make_unique<char[]>(kAnswerSize);
    std::memset(buffer.get(), 0, kAnswerSize);
    char* answer = buffer.get();
    const int ok = fn(param.c_str(), number.c_str(), what.c_str(), &answer);
    if (!ok || !answer) return std::nullopt;
    // Never read past the buffer, even when the library forgot the zero.
    const std::size_t limit = answer == buffer.get() ? kAnswerSize : 65536;
    return std::string(answer, ::strnlen(answer, limit));
}

std::optional<std::string> DirectoryLibrary::Ask(std::string_view library, std::string_view parameter,
                                                 long objectNumber, std::string_view item) {
    auto fn = reinterpret_cast<SrwDirectorySelectFn>(Symbol(library, "SELECT"));
    return CallSelect(fn, parameter, objectNumber, item);
}

} // namespace srw
