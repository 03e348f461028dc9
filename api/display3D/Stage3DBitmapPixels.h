#pragma once

#include <cstdint>

#include "render/bitmap/NativeBitmapData.h"
#include "vm/core/Atom.h"

namespace vexcore {

// The pixels a texture upload takes from a BitmapData, read in place from its locked surface (or from
// the decoded image it still shares, when that holds the same words, without a surface made for them):
// premultiplied 32-bit words (bgra bytes in memory), rows top-down, `rowBytes` apart. Valid until the
// bitmap next changes (an upload reads them at once or copies them).
struct Stage3DBitmapPixels {
    const uint8_t* rows = nullptr;
    uint32_t rowBytes = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    // A decoded image the bitmap still shares, read in place, stays locked while these are read.
    lumio::NativeBitmapData::SharedImageLock sharedImage;
};

// The one place uploads read a BitmapData's pixels. False when the value is no BitmapData with
// pixels (the natives raise 2015 for it).
[[nodiscard]] bool readStage3DBitmapPixels(Atom bitmap, Stage3DBitmapPixels& out);

}  // namespace vexcore
