#pragma once

#include <string>

#include "services/extensions/NativeExtension.h"

namespace lumio {

class CorePlayer;
struct CTExtensionPlatform;

// Loads one extension the application shell lists, at launch, on the player's thread before the root
// movie, from the extension's directory (a path) and the chosen platform entry of its descriptor: its
// script library (the platform folder's "library.lmv") must be readable, then the extension is
// registered. Null, with nothing registered, for an unreadable library or an ID registered already
// (the first one stays). No native code runs here.
NativeExtension* loadNativeExtension(CorePlayer& player, const std::string& extensionId,
                                     const std::string& directoryPath, const CTExtensionPlatform& platform);

}  // namespace lumio
