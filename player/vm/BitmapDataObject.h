#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "vm/core/ScriptObject.h"

namespace lumio {
class SBitmapCore;
}

namespace vexcore {

// The native object behind lumio.display::BitmapData: a pixel store of premultiplied Argb32 words.
// This is the part Loader needs (a store made or decoded, its size and pixel reads); the drawing and
// compositing operations of the class are still the glue's stubs.
class BitmapDataObject final : public ScriptObject {
public:
    // The largest image a BitmapData takes: 8191 pixels a side and 16777215 pixels in all.
    static constexpr int32_t kMaxSide = 8191;
    static constexpr int64_t kMaxPixels = 16777215;

    BitmapDataObject(DispatchTable* vtable, ScriptObject* delegate);
    ~BitmapDataObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    [[nodiscard]] static BitmapDataObject* fromObject(ScriptObject* object) {
        return dynamic_cast<BitmapDataObject*>(object);
    }

    // A new store of the size filled with colour (unpremultiplied 0xAARRGGBB; alpha forced to 255 when
    // not transparent); false for a size outside the limits.
    [[nodiscard]] bool initialize(int32_t width, int32_t height, bool transparent, uint32_t fillColor);
    // A PNG file's pixels as the store; false when it does not decode or passes the size limits.
    [[nodiscard]] bool decodePng(std::span<const uint8_t> file);
    // Frees the pixels; the object then reads as an unusable BitmapData.
    void dispose();

    [[nodiscard]] bool usable() const { return store_ != nullptr; }
    [[nodiscard]] int32_t width() const;
    [[nodiscard]] int32_t height() const;
    [[nodiscard]] bool transparent() const { return transparent_; }
    // The unpremultiplied 0xAARRGGBB at (x, y); 0 outside the store.
    [[nodiscard]] uint32_t pixel32(int32_t x, int32_t y) const;

private:
    std::unique_ptr<lumio::SBitmapCore> store_;
    bool transparent_ = true;
};

}  // namespace vexcore
