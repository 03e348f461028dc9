#pragma once

#include <string>

#include "services/extensions/NativeExtension.h"

namespace lumio {

class CorePlayer;

// What the application shell hands over for one extension it lists, from the chosen platform entry of
// the extension's descriptor.
struct ExtensionLoadRequest {
    std::string extensionId;
    // The extension directory as a path and as the absolute text of its file URL.
    std::string directoryPath;
    std::string directoryURL;
    std::string platformName;
    bool isAppDeployed = false;
    std::string nativeLibraryName;
    std::string initializerName;
    std::string finalizerName;
};

// Loads one extension at launch, on the player's thread before the root movie: its script library
// (the platform folder's "library.lmv") must be readable, then the extension is registered. Null, with
// nothing registered, for an unreadable library or an ID registered already (the first one stays).
// No native code runs here.
NativeExtension* loadNativeExtension(CorePlayer& player, const ExtensionLoadRequest& request);

}  // namespace lumio
