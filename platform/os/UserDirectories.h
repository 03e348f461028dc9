#pragma once

#include <filesystem>

namespace platform {

// The user's directories as this platform places them.
// The home directory: $HOME, else "/".
[[nodiscard]] std::filesystem::path homeDirectory();
// The documents directory: "Documents" in the home directory.
[[nodiscard]] std::filesystem::path documentsDirectory();
// The runtime's own folder of the user's configuration: $XDG_CONFIG_HOME/lumio, else ~/.config/lumio.
[[nodiscard]] std::filesystem::path userConfigurationDirectory();

}  // namespace platform
