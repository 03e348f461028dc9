#pragma once

#include <cstdint>
#include <memory>

#include "render/software/BitmapStore.h"

namespace lumio {

// A cleared 32-bit bitmap to draw into in place: its view and the address of its words.
struct WritableArgbBitmap {
    std::shared_ptr<const BitmapStore> store;
    uint32_t* pixels = nullptr;
};

// A transparent width x height bitmap of premultiplied ARGB words, all clear, over a buffer that goes
// back to a process-wide pool when the last view of it goes, for the next such bitmap: text drawn
// into a fresh bitmap each time its lines change reuses memory already paged in instead of asking
// the allocator (and the system) for more. The pool keeps a bounded number of bytes.
[[nodiscard]] WritableArgbBitmap recycledClearArgb(int32_t width, int32_t height);

}  // namespace lumio
