/*
 * Builds one extension's record from its directory and platform entry and hands it to the
 * registry. The script library is probed first; the native library's path is only put together
 * here, not checked, and goes into the record. The registry then owns the record and has the last
 * word on whether the ID is free.
 */
#include "services/extensions/ExtensionLoading.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "player/core/CorePlayer.h"
#include "base/files/FileUrlConversion.h"
#include "services/extensions/ExtensionDescriptor.h"
#include "services/extensions/ExtensionRegistry.h"
#include "base/text/LumioFileString.h"

namespace lumio {

namespace {

constexpr uintmax_t kLargestExtensionLibrary = uintmax_t{1} << 32;

// The folder of the extension's files for the platform: "META-INF/NNE/<platform>" under its directory.
LumioFileString platformFolderOf(const std::string& directoryPath, const CTExtensionPlatform& platform) {
    // For the directory /apps/ext and a platform named default this gives
    // /apps/ext/META-INF/NNE/default.
    LumioFileString folder(directoryPath.c_str());
    for (const char* component : {"META-INF", "NNE", platform.platformName.c_str()}) folder.appendComponent(component);
    return folder;
}

// The library file can be opened and its size read, and it is smaller than 4 GiB.
bool isLoadableExtensionLibrary(const std::filesystem::path& file) {
    // The overload with an error code reports a missing file in error instead of throwing.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size >= kLargestExtensionLibrary) return false;
    // A size can be had without the right to read the file, so opening is tried too.
    return std::ifstream(file, std::ios::binary).is_open();
}

}  // namespace

NativeExtension* loadNativeExtension(CorePlayer& player, const std::string& extensionId,
                                     const std::string& directoryPath, const CTExtensionPlatform& platform) {
    const LumioFileString platformFolder = platformFolderOf(directoryPath, platform);
    LumioFileString library = platformFolder;
    library.appendComponent("library.lmv");
    if (!isLoadableExtensionLibrary(std::filesystem::path(library.getUTF8()).lexically_normal())) return nullptr;
    // The native code is the platform folder's shared object the descriptor names.
    std::string libraryPath;
    // Without a name the path stays empty instead of pointing at the folder itself.
    if (!platform.nativeLibrary.empty()) {
        LumioFileString nativeLibrary = platformFolder;
        nativeLibrary.appendComponent(platform.nativeLibrary.c_str());
        libraryPath = nativeLibrary.getUTF8();
    }
    NativeExtension::Names names{extensionId,
                                 platform.extIsAppDeployed ? pathToFileUrl(directoryPath, {}) : directoryPath,
                                 platform.initializerName};
    ExtensionRegistry* registry = ExtensionRegistry::of(player.globals(), true);
    return registry->add(std::make_unique<SharedLibraryNativeExtension>(std::move(names), std::move(libraryPath)));
}

}  // namespace lumio
