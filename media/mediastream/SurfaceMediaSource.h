#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/mediastream/MediaSource.h"

namespace lumio {
class BitmapSurface;
}

namespace lumio::media {

// A picture held as a 32-bit surface, encoded when loaded: as PNG when the surface has an alpha channel,
// else as a JPEG at quality 90. The surface is let go once encoded.
class SurfaceMediaSource final : public MediaSource {
public:
    static constexpr int32_t kJpegQuality = 90;

    explicit SurfaceMediaSource(std::unique_ptr<BitmapSurface> picture);
    ~SurfaceMediaSource() override;

    [[nodiscard]] bool read(uint8_t* buffer, uint32_t offset, uint32_t length) override;
    [[nodiscard]] bool isLoaded() const override { return loaded_; }
    [[nodiscard]] uint32_t availableSize() const override { return static_cast<uint32_t>(encoded_.size()); }
    [[nodiscard]] bool load() override;

private:
    std::unique_ptr<BitmapSurface> picture_;
    std::vector<uint8_t> encoded_;
    bool loaded_ = false;
};

}  // namespace lumio::media
