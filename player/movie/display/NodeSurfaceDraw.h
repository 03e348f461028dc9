#pragma once

#include <cstdint>
#include <memory>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"

namespace lumio {

class BitmapSurface;
class NativeBitmapData;
class NodeHost;
class SObject;

// How a display subtree is drawn into a bitmap's surface: the transform from the subtree's twips to
// the surface's (20 twips a pixel, translation in twips), the colour transform, the clip in surface
// pixels, the blend mode (1 normal), the supersampling factor and whether coverage is resolved in
// linear light.
struct SurfaceDrawSettings {
    MATRIX matrix;
    ColorTransform colorTransform;
    SRECT clip;
    uint8_t blendMode = 1;
    int32_t factor = 4;
    bool linear = false;
    // Counts the nodes whose content the rasteriser drew, when given.
    uint64_t* rasterisedNodes = nullptr;
};

// Renders node and its children through the CPU rasteriser over the surface's own pixels; the
// settings' matrix, colour transform and blend mode take the place of the node's own. The nodes'
// stage state (their drawn bounds) is left as it was. False when nothing can be drawn (the clip misses
// the surface, or the surface cannot be read).
bool drawIntoSurface(SObject& node, BitmapSurface& target, const SurfaceDrawSettings& settings);

// Draws the pixels as a bitmap node would show them (smoothed or not), through a node of the host
// made for the draw and left to the collector. False as drawIntoSurface answers.
bool drawBitmapIntoSurface(NodeHost& host, std::shared_ptr<NativeBitmapData> pixels, BitmapSurface& target,
                           const SurfaceDrawSettings& settings, bool smoothing);

}  // namespace lumio
