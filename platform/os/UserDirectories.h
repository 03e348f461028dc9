#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The user's directories as this platform places them.
// The directory an environment variable names; the fallback when it is unset or empty.
[[nodiscard]] std::filesystem::path directoryFromEnvironment(const char* variable, const std::filesystem::path& fallback);
// The home directory: $HOME, else "/".
[[nodiscard]] std::filesystem::path homeDirectory();
// The documents directory: "Documents" in the home directory.
[[nodiscard]] std::filesystem::path documentsDirectory();
// The runtime's own folder of the user's configuration: $XDG_CONFIG_HOME/lumio, else ~/.config/lumio.
[[nodiscard]] std::filesystem::path userConfigurationDirectory();
// The base folder of stored application data: $XDG_DATA_HOME, else ~/.local/share.
[[nodiscard]] std::filesystem::path storageBaseDirectory();
// An application's own storage folder: "<id>[.<publisher>]/Local Store" in the storage base.
[[nodiscard]] std::filesystem::path applicationStorageDirectory(const std::string& applicationId,
                                                                const std::string& publisherId);

}  // namespace platform
