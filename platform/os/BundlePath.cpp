/*
 * Takes the bundle directory from the environment unchecked when the variable is set, and
 * otherwise cuts the file name off the executable's link target, so /opt/app/player gives
 * /opt/app.
 */
#include "platform/os/BundlePath.h"

#include "platform/os/PlatformAllocator.h"

#include <system_error>

namespace platform {

std::optional<std::filesystem::path> mainBundlePath() {
    if (const char* overridden = platformGetenv(kBundleDirectoryVariable)) {
        if (*overridden == '\0') return std::nullopt;
        return std::filesystem::path(overridden);
    }
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.has_parent_path()) return std::nullopt;
    return executable.parent_path();
}

}  // namespace platform
