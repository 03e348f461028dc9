#include "services/filesystem/InitialContentLink.h"

#include <filesystem>
#include <system_error>

#include "services/filesystem/PlatformFileManager.h"

namespace lumio {

std::optional<SharedObjectPaths> sharedObjectPathsThroughInitialContentLink(
    const std::function<std::optional<SharedObjectPaths>()>& derive, const std::string& initialContentSetting,
    const std::string& executableName) {
    std::optional<SharedObjectPaths> paths = derive();
    if (!paths) return paths;
    (void)PlatformFileManager::linkInitialContentPath(paths->storeFilePath, initialContentSetting, executableName);
    // Paths that found the stored file were derived with the folder there; the others may have been
    // derived before a link made by this call or by another player.
    std::error_code error;
    if (paths->currentFilePath.empty() &&
        std::filesystem::is_directory(std::filesystem::path(paths->storeFilePath).parent_path(), error)) {
        paths = derive();
    }
    return paths;
}

}  // namespace lumio
