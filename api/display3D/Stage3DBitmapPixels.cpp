#include "api/display3D/Stage3DBitmapPixels.h"

#include "api/display/BitmapDataObject.h"
#include "render/bitmap/NativeBitmapData.h"

namespace vexcore {

bool readStage3DBitmapPixels(Atom bitmap, Stage3DBitmapPixels& out) {
    BitmapDataObject* source = isObjectAtom(bitmap) ? BitmapDataObject::fromObject(atomObject(bitmap)) : nullptr;
    lumio::NativeBitmapData* native = source != nullptr ? source->native().get() : nullptr;
    if (native == nullptr) return false;
    // A bitmap still sharing a decoded image of its own words is read from it; another gets its own
    // pixels first, whose locked surface holds the premultiplied words (alpha 255 in an opaque bitmap).
    lumio::BitmapPixels pixels = native->sharedPixelsInPlace(out.sharedImage);
    if (pixels.pixels == nullptr) {
        if (!native->refresh()) return false;
        pixels = native->lockedPixels();
    }
    if (pixels.pixels == nullptr || pixels.width < 0 || pixels.height < 0 || pixels.strideBytes < 0) return false;
    out.rows = reinterpret_cast<const uint8_t*>(pixels.pixels);
    out.rowBytes = static_cast<uint32_t>(pixels.strideBytes);
    out.width = static_cast<uint32_t>(pixels.width);
    out.height = static_cast<uint32_t>(pixels.height);
    return true;
}

}  // namespace vexcore
