#include "render/bitmap/decode/JxrImage.h"

#include <algorithm>
#include <cstring>

#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/SBitmapCore.h"

namespace lumio {

namespace {

// The messages between JxrImage and its decode child, each tagged so that a stray message is refused.
constexpr uint32_t kJxrHeaderTag = 0x4a584801;
constexpr uint32_t kJxrDecodeTag = 0x4a584802;
constexpr uint32_t kJxrDoneTag = 0x4a584803;

struct JxrHeaderMessage {
    uint32_t tag = kJxrHeaderTag;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t alpha = 0;
    uint8_t separateAlpha = 0;
};

struct JxrDecodeMessage {
    uint32_t tag = kJxrDecodeTag;
    int32_t rowWords = 0;
    int32_t rows = 0;
};

struct JxrDoneMessage {
    uint32_t tag = kJxrDoneTag;
};

// Limits on the child's answers: the header is quick; a decode gets a second per million pixels on
// top of a margin for a loaded machine.
constexpr int32_t kJxrHeaderTimeLimitMs = 5000;
constexpr int32_t kJxrDecodeMarginMs = 10000;

// The child's work: open the image and report its header, then decode once the parent has sized the
// shared pixel memory.
bool runJxrDecodeChild(const uint8_t* data, int32_t length, DecodeChildSide& parent) {
    JxrCodec codec(data, length);
    JxrImageInfo info;
    if (!codec.open(info)) return false;
    JxrHeaderMessage header;
    header.width = info.width;
    header.height = info.height;
    header.alpha = info.alpha ? 1 : 0;
    header.separateAlpha = info.separateAlpha ? 1 : 0;
    if (!parent.send(&header, sizeof header)) return false;
    JxrDecodeMessage request;
    if (!parent.receive(&request, sizeof request)) return true;  // a header pass only
    if (request.tag != kJxrDecodeTag || request.rowWords < info.width || request.rows < info.height) return false;
    uint8_t* pixels = parent.mapShared(static_cast<size_t>(request.rowWords) * static_cast<size_t>(request.rows) * 4);
    if (pixels == nullptr || !codec.decodeInto(reinterpret_cast<uint32_t*>(pixels), static_cast<size_t>(request.rowWords))) {
        return false;
    }
    const JxrDoneMessage done;
    return parent.send(&done, sizeof done);
}

}  // namespace

JxrImage::JxrImage(const uint8_t* data, int32_t length, SBitmapCore* store, ImageDecodeHost* client)
    : data_(data), length_(length), store_(store), client_(client) {}

bool JxrImage::readHeader(bool& hasSeparateAlpha) {
    hasSeparateAlpha = false;
    if (headerRead_) {
        hasSeparateAlpha = info_.separateAlpha;
        return true;
    }
    if (data_ == nullptr || length_ < 4 || child_.running()) return false;
    const uint8_t* data = data_;
    const int32_t length = length_;
    if (!child_.start([data, length](DecodeChildSide& parent) { return runJxrDecodeChild(data, length, parent); })) {
        return false;
    }
    JxrHeaderMessage header;
    if (!child_.receive(&header, sizeof header, kJxrHeaderTimeLimitMs)) return false;
    // Nothing the child says is trusted beyond what is checked here.
    if (header.tag != kJxrHeaderTag || header.width <= 0 || header.height <= 0 || header.alpha > 1 ||
        header.separateAlpha > 1 || (header.separateAlpha == 1 && header.alpha == 0)) {
        (void)child_.finish(0);
        return false;
    }
    if (client_ != nullptr && !client_->acceptsImageSize(header.width, header.height)) {
        (void)child_.finish(0);
        return false;
    }
    info_.width = header.width;
    info_.height = header.height;
    info_.alpha = header.alpha == 1;
    info_.separateAlpha = header.separateAlpha == 1;
    hasSeparateAlpha = info_.separateAlpha;
    headerRead_ = true;
    return true;
}

bool JxrImage::decode() {
    if (!headerRead_) {
        // The header must have been read by the caller first.
        bool hasSeparateAlpha = false;
        (void)readHeader(hasSeparateAlpha);
        (void)child_.finish(0);
        return false;
    }
    if (store_ == nullptr || !child_.running()) return false;
    // The macroblock-aligned allocation, the image size as the logical size.
    const int32_t allocWidth = jxrAllocatedSide(info_.width);
    const int32_t allocHeight = jxrAllocatedSide(info_.height);
    if (store_->buffer() == nullptr &&
        !store_->initializeWithLogicalSize(SBitmapFormat::Argb32, info_.width, info_.height, allocWidth, allocHeight,
                                           nullptr, false, false)) {
        (void)child_.finish(0);
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(allocWidth) * 4;
    const uint8_t* decoded = child_.mapShared(rowBytes * static_cast<size_t>(allocHeight));
    JxrDecodeMessage request;
    request.rowWords = allocWidth;
    request.rows = allocHeight;
    JxrDoneMessage done;
    const int32_t timeLimitMs =
        kJxrDecodeMarginMs + static_cast<int32_t>(std::min<int64_t>(int64_t{allocWidth} * allocHeight / 1000, 1 << 30));
    // The child's report that it decoded is what counts; it is then reaped (or ended) either way.
    const bool decodedAll = decoded != nullptr && child_.send(&request, sizeof request) &&
                            child_.receive(&done, sizeof done, timeLimitMs) && done.tag == kJxrDoneTag;
    (void)child_.finish(decodedAll ? kJxrHeaderTimeLimitMs : 0);
    if (!decodedAll) return false;
    store_->flags.transparent = info_.alpha;
    store_->lockBits(true);
    uint8_t* pixels = store_->lockedBits();
    const size_t copyBytes = std::min(rowBytes, static_cast<size_t>(std::max(store_->rowBytes(), 0)));
    for (int32_t y = 0; pixels != nullptr && y < info_.height && y < store_->height(); ++y) {
        std::memcpy(pixels + static_cast<ptrdiff_t>(y) * store_->rowBytes(), decoded + rowBytes * static_cast<size_t>(y),
                    copyBytes);
    }
    store_->unlockBits();
    return true;
}

}  // namespace lumio
