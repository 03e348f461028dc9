#include "shell/ios/ApplicationExtensions.h"

#include <optional>

#include "player/core/PlayerEntry.h"
#include "player/vm/PlayerVmCore.h"
#include "services/extensions/ExtensionDescriptor.h"
#include "services/extensions/ExtensionLoading.h"
#include "shell/ios/CTPlayer.h"

namespace ios {

void loadApplicationExtensions(CTPlayer& player, const std::filesystem::path& bundlePath,
                               const std::vector<std::string>& extensionIds) {
    if (extensionIds.empty()) return;
    const std::filesystem::path extensionsFolder = bundlePath / "META-INF" / "Nimbra" / "extensions";
    lumio::PlayerEntry entry(&player);
    (void)entry.run([&] {
        // The descriptors are read with the VM's XML scanner: the VM starts before the root movie.
        if (player.startVm()) return;
        lumio::PlayerVmCore& core = *player.vmCore();
        for (const std::string& id : extensionIds) {
            std::error_code error;
            const std::filesystem::path directory = extensionsFolder / id;
            const std::filesystem::path descriptorFile = directory / "META-INF" / "NNE" / "extension.xml";
            if (!std::filesystem::is_directory(directory, error) || !std::filesystem::is_regular_file(descriptorFile, error)) continue;
            const std::optional<lumio::CTExtensionDescriptor> descriptor =
                lumio::CTExtensionDescriptor::initWithContentsOfFile(core, descriptorFile);
            const lumio::CTExtensionPlatform* platform = descriptor ? descriptor->selectPlatform() : nullptr;
            if (platform == nullptr) continue;
            (void)lumio::loadNativeExtension(player, id, directory.string(), *platform);
        }
    });
}

}  // namespace ios
