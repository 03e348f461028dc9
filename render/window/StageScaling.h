#pragma once

#include <cstdint>

#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"
#include "render/window/ContentsScale.h"

namespace lumio {

// Scale modes (low four bits of a window's flags) and alignment bits.
inline constexpr uint32_t kScaleModeShowAll = 0;
inline constexpr uint32_t kScaleModeNoBorder = 1;
inline constexpr uint32_t kScaleModeExactFit = 2;
inline constexpr uint32_t kScaleModeNoScale = 3;
inline constexpr uint32_t kScaleModeMask = 0x0f;
inline constexpr uint32_t kAlignLeft = 0x10;
inline constexpr uint32_t kAlignRight = 0x20;
inline constexpr uint32_t kAlignTop = 0x40;
inline constexpr uint32_t kAlignBottom = 0x80;
// Lay the stage out in a forced stage rectangle, without alignment.
inline constexpr uint32_t kLayoutForcedRect = 0x100;

// What the stage-to-device matrix is computed from.
struct StageScalingInput {
    SRECT frame;     // the movie's frame rectangle, twips
    SRECT view;      // the view's drawable rectangle, device pixels
    int32_t shift = 0;  // log2 of the anti-aliasing factor, 0..4
    uint32_t flags = 0;
    float viewScale = 1.0f;
    ContentsScale contents;
    bool floatForm = true;  // content of version 8 and later
    // Letterboxing into the client's full surface applies (full screen on the GPU path at view
    // scale 1) with that surface's size in pixels.
    bool letterbox = false;
    int32_t surfaceWidth = 0;
    int32_t surfaceHeight = 0;
};

// The computed layout: twips to supersampled device pixels, and the letterbox placement.
struct StageLayout {
    MATRIX matrix;
    float letterboxScale = 1.0f;
    int32_t letterboxX = 0;
    int32_t letterboxY = 0;
};

// Scale mode, alignment, near-exact aspect, letterbox and the snapping of the translation to the
// supersampling grid. Every double-to-int conversion saturates.
[[nodiscard]] StageLayout computeStageLayout(const StageScalingInput& in);

}  // namespace lumio
