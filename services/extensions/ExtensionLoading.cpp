#include "services/extensions/ExtensionLoading.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "player/core/CorePlayer.h"
#include "services/extensions/ExtensionRegistry.h"
#include "services/filesystem/LumioFileString.h"

namespace lumio {

namespace {

constexpr uintmax_t kLargestExtensionLibrary = uintmax_t{1} << 32;

// The folder of the extension's files for the platform: "META-INF/NNE/<platform>" under its directory.
LumioFileString platformFolderOf(const ExtensionLoadRequest& request) {
    LumioFileString folder(request.directoryPath);
    for (const std::string_view component : {std::string_view("META-INF"), std::string_view("NNE"),
                                             std::string_view(request.platformName)}) {
        folder.appendComponent(component);
    }
    return folder;
}

// The whole library file, followed by two zero bytes; none when it cannot be opened, its size read, it
// is 4 GiB or larger, or it reads short.
std::optional<std::vector<char>> readExtensionLibrary(const std::filesystem::path& file) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size >= kLargestExtensionLibrary) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> bytes(static_cast<std::size_t>(size) + 2, '\0');
    if (size != 0 && !in.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

}  // namespace

NativeExtension* loadNativeExtension(CorePlayer& player, const ExtensionLoadRequest& request) {
    const LumioFileString platformFolder = platformFolderOf(request);
    LumioFileString library = platformFolder;
    library.appendComponent("library.lmv");
    if (!readExtensionLibrary(std::filesystem::path(library.getUTF8()).lexically_normal())) return nullptr;
    // The native code is the platform folder's shared object the descriptor names.
    std::string libraryPath;
    if (!request.nativeLibraryName.empty()) {
        LumioFileString nativeLibrary = platformFolder;
        nativeLibrary.appendComponent(request.nativeLibraryName);
        libraryPath = nativeLibrary.getUTF8();
    }
    NativeExtension::Names names{request.extensionId,
                                 request.isAppDeployed ? request.directoryURL : request.directoryPath,
                                 request.isAppDeployed,
                                 request.nativeLibraryName,
                                 request.initializerName,
                                 request.finalizerName};
    ExtensionRegistry* registry = ExtensionRegistry::of(player.globals(), true);
    return registry->add(std::make_unique<SharedLibraryNativeExtension>(std::move(names), std::move(libraryPath)));
}

}  // namespace lumio
