#pragma once

#include <cstdint>
#include <memory>

#include "base/geom/SRECT.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

// How a shown bitmap meets device pixels.
enum class PixelSnapping : uint8_t { Never = 0, Always = 1, Auto = 2 };

// What a display object holds of the bitmap it shows: a counted reference, how it is drawn, and the
// area changed since the owner last looked. While it lives, the owner hears of every change of the
// bitmap's pixels (after the area has grown by the change widened by a pixel on each side).
class BitmapRef final : private BitmapListener {
public:
    BitmapRef(std::shared_ptr<NativeBitmapData> bitmap, BitmapListener* owner);
    ~BitmapRef() override;
    BitmapRef(const BitmapRef&) = delete;
    BitmapRef& operator=(const BitmapRef&) = delete;

    [[nodiscard]] NativeBitmapData& bitmap() const { return *bitmap_; }
    // The counted reference itself: a holder of a copy keeps the bitmap, not this listener.
    [[nodiscard]] const std::shared_ptr<NativeBitmapData>& sharedBitmap() const { return bitmap_; }
    [[nodiscard]] const SRECT& changedArea() const { return changedArea_; }

    PixelSnapping pixelSnapping = PixelSnapping::Auto;
    bool smoothing = false;
    // A video picture a script cleared: it keeps its pixels and size but is not drawn until the next
    // frame is drawn into it.
    bool cleared = false;

private:
    void bitmapChanged(const SRECT& rect) override;

    std::shared_ptr<NativeBitmapData> bitmap_;
    BitmapListener* owner_;
    SRECT changedArea_;
};

}  // namespace lumio
