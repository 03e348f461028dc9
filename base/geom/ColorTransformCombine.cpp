/*
 * Recomputes a colour transform's flags word and folds two transforms into one with the effect of
 * applying inner and then outer, walking the four channels through an array of pointers.
 */
#include "base/geom/ColorTransformCombine.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace lumio {

namespace {

int16_t clampToInt16ForColor(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

std::array<ColorTransform::Channel*, 4> colorChannelsOf(ColorTransform& t) {
    return {&t.channels.alpha, &t.channels.red, &t.channels.green, &t.channels.blue};
}

}  // namespace

void refreshColorTransformFlags(ColorTransform& transform) {
    int32_t flags = 0;
    for (const ColorTransform::Channel* channel : colorChannelsOf(transform)) {
        if (channel->multiply != 256) flags |= ColorTransform::kMultiplierBit;
        if (channel->add != 0) flags |= ColorTransform::kOffsetBit;
    }
    transform.flags = flags;
}

ColorTransform combineColorTransforms(const ColorTransform& outer, const ColorTransform& inner) {
    // Copies are taken so that the identity tests below rest on flags recomputed from the fields,
    // not on the word the caller passed in; the arguments stay untouched.
    ColorTransform o = outer, i = inner;
    refreshColorTransformFlags(o);
    refreshColorTransformFlags(i);
    if (i.flags == 0) return o;
    if (o.flags == 0) return i;
    ColorTransform out;
    const auto outs = colorChannelsOf(out), outers = colorChannelsOf(o), inners = colorChannelsOf(i);
    for (std::size_t k = 0; k < outs.size(); ++k) {
        const int32_t om = outers[k]->multiply, oa = outers[k]->add;
        // The product of two int16 values fits in 32 bits. Multipliers 512 and 384 (2.0 and 1.5)
        // give 196608 >> 8 = 768, which is 3.0.
        outs[k]->multiply = clampToInt16ForColor((om * inners[k]->multiply) >> 8);
        outs[k]->add = clampToInt16ForColor(oa + ((om * inners[k]->add) >> 8));
    }
    refreshColorTransformFlags(out);
    return out;
}

}  // namespace lumio
