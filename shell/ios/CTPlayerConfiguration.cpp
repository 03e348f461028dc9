/*
 * Answers each question afresh from the active descriptor or the standard user defaults and keeps
 * no copy, so a change in either shows the next time a caller asks.
 */
#include "shell/ios/CTPlayerConfiguration.h"

#include "platform/host/UserDefaults.h"
#include "shell/ios/CTAppDescriptor.h"

namespace ios {

int32_t CTPlayerConfiguration::renderingEngineTypeFor(std::string_view renderMode) {
    // The comparison is exact and case-sensitive: "direct" gives 4, while "Direct" or an empty
    // mode falls through to 1.
    if (renderMode == "direct") return 4;
    if (renderMode == "gpu") return 3;
    return 1;
}

int32_t CTPlayerConfiguration::renderingEngineType() {
    return renderingEngineTypeFor(CTAppDescriptor::activeDescriptor().renderMode());
}

bool CTPlayerConfiguration::textureUploadTracking() {
    return CTAppDescriptor::activeDescriptor().wantsTextureUploadTracking();
}

bool CTPlayerConfiguration::isAccelerometerMuted() {
    return host::UserDefaults::standard().boolForKey(host::UserDefaults::kAccelerometerMuted);
}

bool CTPlayerConfiguration::isDeviceRotationMuted() {
    return host::UserDefaults::standard().boolForKey(host::UserDefaults::kDeviceRotationMuted);
}

bool CTPlayerConfiguration::isCoreSurfaceEnabled() {
    return host::UserDefaults::standard().boolForKey(host::UserDefaults::kCoreSurfaceEnabled);
}

}  // namespace ios
