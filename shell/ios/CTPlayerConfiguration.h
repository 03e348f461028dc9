#pragma once

#include <cstdint>
#include <string_view>

namespace ios {

// How the player is built on this platform; every answer is computed when asked.
class CTPlayerConfiguration {
public:
    // The rendering engine the descriptor's render mode asks for: 4 direct, 3 GPU, 1 CPU (any other mode).
    [[nodiscard]] static int32_t renderingEngineType();
    [[nodiscard]] static int32_t renderingEngineTypeFor(std::string_view renderMode);
    [[nodiscard]] static int32_t displayQuality() { return 1; }
    [[nodiscard]] static int32_t pixelFormat() { return 2; }
    [[nodiscard]] static bool textureUploadTracking();
    // The user-default switches "LUIsAccelerometerMuted", "LUIsDeviceRotationMuted" and "LUIsCoreSurfaceEnabled".
    [[nodiscard]] static bool isAccelerometerMuted();
    [[nodiscard]] static bool isDeviceRotationMuted();
    [[nodiscard]] static bool isCoreSurfaceEnabled();
};

}  // namespace ios
