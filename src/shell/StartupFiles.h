#pragma once
// Marker files that steer the start.
//
// "stopsrw!.$$$" in the transactions folder keeps workstations out of the
// data: an administrator creates it and every program that starts ends at
// once. "nologo.$$$" in the current folder switches the splash picture off.
// The data folders are shared with Windows machines, where names are case
// blind, so the files are found whatever the case of their names.

#include <filesystem>
#include <string_view>

namespace srw {

inline constexpr const char* kStopFileName = "stopsrw!.$$$";
inline constexpr const char* kNoLogoFileName = "nologo.$$$";
inline constexpr const char* kSessionFileName = "SRW.SES";

// The entry of `folder` named `name` in any letter case (through the path
// resolver); empty when none or when the name would leave the folder.
std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, std::string_view name);

bool StopFilePresent(const std::filesystem::path& transactionsFolder);
bool SplashWanted(const std::filesystem::path& currentFolder);

} // namespace srw
