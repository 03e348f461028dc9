#include "media/mediastream/SurfaceMediaSource.h"

#include <cstring>

#include "render/bitmap/JpegEncoder.h"
#include "render/bitmap/MemoryPngSink.h"
#include "render/bitmap/PngWriter.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio::media {

SurfaceMediaSource::SurfaceMediaSource(std::unique_ptr<BitmapSurface> picture) : picture_(std::move(picture)) {}

SurfaceMediaSource::~SurfaceMediaSource() = default;

bool SurfaceMediaSource::read(uint8_t* buffer, uint32_t offset, uint32_t length) {
    if (!loaded_ || uint64_t{offset} + length > encoded_.size()) return false;
    if (length > 0) std::memcpy(buffer, encoded_.data() + offset, length);
    return true;
}

bool SurfaceMediaSource::load() {
    if (loaded_) return true;
    if (picture_ == nullptr) return false;
    const SRECT whole{0, picture_->width(), 0, picture_->height()};
    bool encoded = false;
    if (picture_->format() == static_cast<uint32_t>(SurfaceFormat::Argb32)) {
        MemoryPngSink sink;
        encoded = encodePng(*picture_, whole, sink, false);
        if (encoded) encoded_ = std::move(sink.bytes());
    } else {
        encoded = encodeJpeg(*picture_, whole, kJpegQuality, encoded_);
    }
    // A picture that cannot be encoded is loaded with no bytes, which the stream reports as an error.
    if (!encoded) encoded_.clear();
    loaded_ = true;
    picture_.reset();
    return true;
}

}  // namespace lumio::media
