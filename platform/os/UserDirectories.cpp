#include "platform/os/UserDirectories.h"

#include <cstdlib>

namespace platform {

std::filesystem::path directoryFromEnvironment(const char* variable, const std::filesystem::path& fallback) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? std::filesystem::path(value) : fallback;
}

std::filesystem::path homeDirectory() { return directoryFromEnvironment("HOME", "/"); }

std::filesystem::path documentsDirectory() { return homeDirectory() / "Documents"; }

std::filesystem::path userConfigurationDirectory() {
    return directoryFromEnvironment("XDG_CONFIG_HOME", homeDirectory() / ".config") / "lumio";
}

}  // namespace platform
