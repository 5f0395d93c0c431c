/*
 * Finds marker and settings files by name in any letter case through the path resolver, and
 * answers the two start-up questions from their presence.
 */
#include "shell/StartupFiles.h"

#include <system_error>

#include "storage/PathResolver.h"

namespace srw {

std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, std::string_view name) {
    // An empty folder means the current directory. A name the resolver rejects, or one resolved to
    // an entry that does not exist, gives an empty path, which callers read as absent.
    const std::string dir = folder.empty() ? std::string(".") : folder.string();
    auto found = PathResolver::Join(dir, name, PathResolver::Purpose::Existing);
    std::error_code ec;
    if (!found || !std::filesystem::exists(*found, ec)) return {};
    return *found;
}

bool StopFilePresent(const std::filesystem::path& transactionsFolder) {
    return !FindFileNoCase(transactionsFolder, kStopFileName).empty();
}

bool SplashWanted(const std::filesystem::path& currentFolder) {
    return FindFileNoCase(currentFolder, kNoLogoFileName).empty();
}

} // namespace srw
