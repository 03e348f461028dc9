#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexcore {
class VmCore;
}

namespace lumio {

// One platform entry of an extension's descriptor: where its native code is and what it is called.
struct CTExtensionPlatform {
    std::string platformName;
    std::string nativeLibrary;
    std::string initializerName;
    std::string finalizerName;
    // The package was deployed with the application ("applicationDeployment") rather than on the device.
    bool extIsAppDeployed = false;
};

// An extension package's descriptor ("extension.xml"), as far as the runtime reads it: the elements
// "id", "platforms" and each "platform" with its deployment, "initializer", "finalizer" and
// "nativeLibrary", matched by local name at any depth.
// Everything else is ignored; text counts only while its element is the innermost open one.
class CTExtensionDescriptor {
public:
    // Reads the file with the engine's XML scanner (the caller is inside the core's heap); none when the
    // file cannot be read or is not well-formed XML (an unterminated construct, an end tag that closes
    // another element, or an element left open).
    [[nodiscard]] static std::optional<CTExtensionDescriptor> initWithContentsOfFile(vexcore::VmCore& core,
                                                                                   const std::filesystem::path& file);
    // The same for the file's bytes (UTF-8).
    [[nodiscard]] static std::optional<CTExtensionDescriptor> parseXML(vexcore::VmCore& core, std::string_view text);

    // The entry this runtime uses: the first named as its platform, else the last named "default";
    // null when there is neither.
    [[nodiscard]] const CTExtensionPlatform* selectPlatform() const;

    std::string extensionId;
    std::vector<CTExtensionPlatform> platformInfoArray;
};

// The platform name this runtime looks for in descriptors.
[[nodiscard]] std::string_view nativeExtensionPlatformName();

}  // namespace lumio
