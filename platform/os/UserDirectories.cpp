/*
 * Composes the user's directories from environment variables, which are read anew on each call.
 * The functions only build paths: they neither create a directory nor check that it exists.
 */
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

std::filesystem::path storageBaseDirectory() {
    return directoryFromEnvironment("XDG_DATA_HOME", homeDirectory() / ".local/share");
}

std::filesystem::path applicationStorageDirectory(const std::string& applicationId, const std::string& publisherId) {
    // The dot is added only along with a publisher: "app" alone gives "app/Local Store", "app"
    // with "pub" gives "app.pub/Local Store".
    const std::string storeName = publisherId.empty() ? applicationId : applicationId + "." + publisherId;
    return storageBaseDirectory() / storeName / "Local Store";
}

}  // namespace platform
