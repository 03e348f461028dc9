#pragma once

#include <cstdint>

#include "display/geom/ColorTransform.h"
#include "display/geom/MATRIX.h"
#include "display/geom/SRECT.h"

namespace lumio {

class BitmapSurface;
class SObject;

// How a display subtree is drawn into a bitmap's surface: the transform from the subtree's twips to
// the surface's (20 twips a pixel, translation in twips), the colour transform, the clip in surface
// pixels, the supersampling factor and whether coverage is resolved in linear light.
struct SurfaceDrawSettings {
    MATRIX matrix;
    ColorTransform colorTransform;
    SRECT clip;
    int32_t factor = 4;
    bool linear = false;
};

// Renders node and its children through the CPU rasteriser over the surface's own pixels. With
// ownTransform the node's own matrix, colour transform and blend mode apply beneath the settings';
// without, the settings replace them. The nodes' stage state (their drawn bounds) is left as it was.
// False when nothing can be drawn (the clip misses the surface, or the surface cannot be locked).
bool drawIntoSurface(SObject& node, BitmapSurface& target, const SurfaceDrawSettings& settings, bool ownTransform);

}  // namespace lumio
