#pragma once

#include <cstdint>
#include <vector>

#include "vm/core/Atom.h"

namespace vexcore {

class BitmapDataObject;

// The pixels a texture upload takes from a BitmapData: premultiplied 32-bit words (bgra bytes in
// memory), rows top-down, one row after the other.
struct Stage3DBitmapPixels {
    std::vector<uint32_t> words;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The one place uploads read a BitmapData's pixels. False when the value is no BitmapData with
// pixels (the natives raise 2015 for it).
[[nodiscard]] bool readStage3DBitmapPixels(Atom bitmap, Stage3DBitmapPixels& out);

}  // namespace vexcore
