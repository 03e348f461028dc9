#pragma once

#include <cstdint>
#include <optional>

#include "base/geom/SRECT.h"

namespace lumio {

class ClipRecords;
class RColor;
class SObject;
struct ColorTransform;

// How the software walk draws an edit-text node: through the rasteriser with everything else (its
// edges gated by the clips it lies in), or straight into the walk's target surface under a clip
// rectangle, once what lies below it has been painted.
enum class EditTextPath : uint8_t { Rasterizer, Direct };

// What the choice rests on.
struct EditTextPathInputs {
    // The walk's target surface has 16-bit pixels: text goes through the rasteriser at once.
    bool twoBytePixels = false;
    // The LMV version of the node's movie; from 10 on, alpha changes and clips that are not one
    // rectangle need the rasteriser.
    int32_t lmvVersion = 0;
    bool changesAlpha = false;
    bool clipped = false;             // an enclosing clip is given
    bool clipRectangular = true;      // that clip's chain is axis-aligned rectangles
    bool blendLayersOpen = false;     // a blend layer encloses the node
};
[[nodiscard]] EditTextPath chooseEditTextPath(const EditTextPathInputs& in);

// The first LMV version whose edit texts under a rotated clip or an alpha change go through the
// rasteriser.
inline constexpr int32_t kRasterizedTextVersion = 10;

// Whether the transform changes alpha: active, with an alpha multiplier other than 256 or an alpha
// addition other than 0.
[[nodiscard]] bool changesAlpha(const ColorTransform& transform);

// The device pixels an edit text drawn straight into the target is clipped to, within bounds (the
// pixels being painted): the edge bounds of every clip of the chain (null for none), each a mask
// over the node or one of its ancestors, or a scroll rectangle of one of them, each to the nearest
// pixel boundaries (so that no text shows more than half a pixel past a clip), intersected. None
// when a clip of the chain is of another kind (a clip layer's: the text then needs the rasteriser)
// or lies over no node on the node's path to the root; an empty rectangle when the clips leave
// nothing.
[[nodiscard]] std::optional<SRECT> directTextClip(const SObject& node, const RColor* chain, const ClipRecords& clips,
                                                  int32_t factor, const SRECT& bounds);

}  // namespace lumio
