#pragma once

#include <cstdint>

#include "player/vm/NativeBinding.h"

namespace lumio::stage3d {

// Render modes a request names; the frame step turns any request into a software one when the view
// draws on the CPU.
inline constexpr int32_t kRenderModeAuto = 0;
inline constexpr int32_t kRenderModeSoftware = 1;

// The render-mode and profile strings of requests, as enumeration tables (ending in a null row).
extern const native::EnumEntry kRenderModeNames[];
extern const native::EnumEntry kProfileNames[];

// Whether a profile may be requested under the movie's LMV version ceiling.
[[nodiscard]] bool profileAllowedUnder(int32_t profile, uint32_t lmvVersionCeiling);
// The name `Context3D.profile` answers for a profile code; null outside 0 to 6.
[[nodiscard]] const char* profileName(int32_t profile);
// The profile a created context keeps under a request's mask of acceptable profiles: the created
// profile when the mask is 0, else the highest acceptable profile not above it; -1 refuses the context.
[[nodiscard]] int32_t narrowProfile(uint32_t profileMask, int32_t createdProfile);

}  // namespace lumio::stage3d
