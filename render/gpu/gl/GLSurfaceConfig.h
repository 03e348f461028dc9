#pragma once

#include <cstdint>

namespace lumio {

// What the host says about the surface a display context draws to. The host fills it when the
// context is initialised and on every refresh; the change bits of a refresh compare two of them.
struct SurfaceDescription {
    int32_t surfaceId = 0;        // change bit 0x01
    int32_t generation = 0;       // change bit 0x02
    int32_t width = 0;            // with height: change bit 0x20
    int32_t height = 0;
    bool hasWindowSurface = false;  // change bit 0x04
    bool offscreenOnly = false;     // change bit 0x10
    int32_t redBits = 0;            // the colour bits and the flags below: change bit 0x08
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t alphaBits = 0;
    bool opaque = false;
    bool forceReconfigure = false;  // change bit 0x02 whenever set
    bool retainedAllowed = false;   // configurations with retained backing may be chosen
    bool sixteenBitPreferred = false;
    bool coverageAllowed = false;   // coverage multisampling may serve the display target

    friend bool operator==(const SurfaceDescription&, const SurfaceDescription&) = default;
};

// Change bits of a surface description refresh.
inline constexpr uint32_t kSurfaceChangeId = 0x01;
inline constexpr uint32_t kSurfaceChangeGeneration = 0x02;
inline constexpr uint32_t kSurfaceChangeWindow = 0x04;
inline constexpr uint32_t kSurfaceChangeFormat = 0x08;
inline constexpr uint32_t kSurfaceChangeOffscreen = 0x10;
inline constexpr uint32_t kSurfaceChangeSize = 0x20;
inline constexpr uint32_t kSurfaceChangeFailed = 0x80;

// One surface configuration a platform offers.
struct SurfaceConfig {
    int32_t redBits = 0;
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t alphaBits = 0;
    int32_t colourBits = 0;
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
    int32_t colourSamples = 0;
    int32_t coverageSamples = 0;
    bool retained = false;
    int32_t index = 0;
};

// One usable multisample mode and the anti-aliasing level it serves (0: unusable or none).
struct MultisampleMode {
    int32_t level = 0;
    int32_t colourSamples = 0;
    int32_t coverageSamples = 0;
    int32_t supersampleFactor = 0;  // 4 means 2 x 2
    bool coverageSampleFlag = false;

    friend bool operator==(const MultisampleMode&, const MultisampleMode&) = default;
};

}  // namespace lumio
