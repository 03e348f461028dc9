#include "player/stage3d/Stage3DBitmapPixels.h"

#include "player/vm/BitmapDataObject.h"

namespace vexcore {

namespace {

// 0xAARRGGBB straight colour to its premultiplied word, each channel rounded.
uint32_t stage3DPremultiplied(uint32_t argb) {
    const uint32_t alpha = argb >> 24;
    if (alpha == 255) return argb;
    const auto scaled = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
    return alpha << 24 | scaled((argb >> 16) & 0xff) << 16 | scaled((argb >> 8) & 0xff) << 8 | scaled(argb & 0xff);
}

}  // namespace

bool readStage3DBitmapPixels(Atom bitmap, Stage3DBitmapPixels& out) {
    BitmapDataObject* source = isObjectAtom(bitmap) ? BitmapDataObject::fromObject(atomObject(bitmap)) : nullptr;
    if (source == nullptr || !source->usable()) return false;
    out.width = static_cast<uint32_t>(source->width());
    out.height = static_cast<uint32_t>(source->height());
    out.words.resize(static_cast<size_t>(out.width) * out.height);
    // The store answers straight colours one pixel at a time.
    size_t at = 0;
    for (int32_t y = 0; y < source->height(); ++y) {
        for (int32_t x = 0; x < source->width(); ++x) out.words[at++] = stage3DPremultiplied(source->pixel32(x, y));
    }
    return true;
}

}  // namespace vexcore
