#include "platform/os/UserDirectories.h"

#include <cstdlib>

namespace platform {

namespace {

// A directory named by an environment variable; unset or empty gives none.
std::filesystem::path directoryFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path homeDirectory() {
    std::filesystem::path home = directoryFromEnvironment("HOME");
    return home.empty() ? std::filesystem::path("/") : home;
}

std::filesystem::path documentsDirectory() { return homeDirectory() / "Documents"; }

std::filesystem::path userConfigurationDirectory() {
    std::filesystem::path base = directoryFromEnvironment("XDG_CONFIG_HOME");
    return (base.empty() ? homeDirectory() / ".config" : base) / "lumio";
}

}  // namespace platform
