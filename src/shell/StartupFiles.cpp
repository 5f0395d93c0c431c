#include "shell/StartupFiles.h"

#include <cctype>
#include <system_error>

namespace srw {

namespace {

// ASCII case folding is enough: the marker names are ASCII.
bool SameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, std::string_view name) {
    namespace fs = std::filesystem;
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    std::error_code ec;
    if (fs::exists(dir / std::string(name), ec)) return dir / std::string(name);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (SameNameNoCase(it->path().filename().string(), name)) return it->path();
    }
    return {};
}

bool StopFilePresent(const std::filesystem::path& transactionsFolder) {
    return !FindFileNoCase(transactionsFolder, kStopFileName).empty();
}

bool SplashWanted(const std::filesystem::path& currentFolder) {
    return FindFileNoCase(currentFolder, kNoLogoFileName).empty();
}

} // namespace srw
