#pragma once

#include <memory>

#include "render/filters/NativeDisplacementMapFilter.h"

namespace lumio {

class NativeBitmapData;

// A script bitmap as a displacement map: its own pixels, made from a shared image when first read. A
// disposed bitmap (no pixels) is a map without a surface, which displaces nothing.
class BitmapDisplacementMap final : public DisplacementMapSource {
public:
    explicit BitmapDisplacementMap(std::shared_ptr<NativeBitmapData> bitmap) : bitmap_(std::move(bitmap)) {}

    // The bitmap, for a script object showing the same pixels.
    [[nodiscard]] const std::shared_ptr<NativeBitmapData>& bitmap() const { return bitmap_; }

    void refresh() override;
    [[nodiscard]] BitmapSurface* surface() override;
    // The bitmap's scaled copy, kept until its pixels change.
    [[nodiscard]] BitmapSurface* scaledCopy(int32_t width, int32_t height) override;

private:
    std::shared_ptr<NativeBitmapData> bitmap_;
};

}  // namespace lumio
