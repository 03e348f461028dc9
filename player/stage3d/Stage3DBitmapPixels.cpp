#include "player/stage3d/Stage3DBitmapPixels.h"

#include <cstring>

#include "player/vm/BitmapDataObject.h"
#include "render/bitmap/NativeBitmapData.h"

namespace vexcore {

bool readStage3DBitmapPixels(Atom bitmap, Stage3DBitmapPixels& out) {
    BitmapDataObject* source = isObjectAtom(bitmap) ? BitmapDataObject::fromObject(atomObject(bitmap)) : nullptr;
    lumio::NativeBitmapData* native = source != nullptr ? source->native().get() : nullptr;
    // A bitmap still sharing a decoded image gets its own pixels first.
    if (native == nullptr || !native->refresh()) return false;
    // The locked surface holds the premultiplied words already (alpha 255 in an opaque bitmap).
    const lumio::BitmapPixels pixels = native->lockedPixels();
    if (pixels.pixels == nullptr) return false;
    out.width = static_cast<uint32_t>(pixels.width);
    out.height = static_cast<uint32_t>(pixels.height);
    out.words.resize(static_cast<size_t>(out.width) * out.height);
    const auto* rows = reinterpret_cast<const uint8_t*>(pixels.pixels);
    for (int32_t y = 0; y < pixels.height; ++y) {
        std::memcpy(out.words.data() + static_cast<size_t>(y) * out.width,
                    rows + static_cast<ptrdiff_t>(y) * pixels.strideBytes, static_cast<size_t>(out.width) * 4);
    }
    return true;
}

}  // namespace vexcore
