#include "render/stage3d/zud/ZudImage.h"

#include <cstring>

#include "render/bitmap/SBitmapCore.h"

namespace lumio {

namespace {

// The preview's passes and size go by the format code's low four bits: 2 to 5 have three encodings
// side by side, 0 and 1 one picture, the others draw nothing.
int32_t previewKind(int32_t code) { return code & 15; }
bool previewsEncodings(int32_t code) { return previewKind(code) >= 2 && previewKind(code) <= 5; }
bool previewTransparent(int32_t code) {
    const int32_t kind = previewKind(code);
    return kind == 1 || kind == 4 || kind == 5;
}

// Where face f of a cube map's level lies inside its 4w x 3h cross, in units of the level's side.
constexpr int32_t kCubeFaceColumn[6] = {0, 2, 1, 1, 3, 1};
constexpr int32_t kCubeFaceRow[6] = {1, 1, 2, 0, 1, 1};

uint32_t premultipliedPreviewPixel(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255) return p;
    const auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scale(p >> 16 & 255) << 16 | scale(p >> 8 & 255) << 8 | scale(p & 255);
}

class ZudImageDecoder final : public ImageFileDecoder {
public:
    bool readHeader(const uint8_t* data, int32_t length, ImageDecodeHost& host, int32_t& width, int32_t& height,
                    bool& transparent) const override {
        const ZudImage image(owner(host), data, static_cast<uint64_t>(length), nullptr);
        return image.getInfo(width, height, transparent) && host.acceptsImageSize(width, height);
    }
    bool decodeInto(const uint8_t* data, int32_t length, ImageDecodeHost& host, SBitmapCore& store) const override {
        ZudImage image(owner(host), data, static_cast<uint64_t>(length), &store);
        int32_t width = 0, height = 0;
        bool transparent = false;
        return image.getInfo(width, height, transparent) && host.acceptsImageSize(width, height) && image.decodeInto();
    }

private:
    static ZudReaderOwner owner(ImageDecodeHost& host) {
        ZudReaderOwner owner;
        owner.workers = host.backgroundWorkers();
        return owner;
    }
};

}  // namespace

ZudImage::ZudImage(const ZudReaderOwner& owner, const uint8_t* data, uint64_t length, SBitmapCore* store)
    : reader_(owner, data, length, true), store_(store), headerRead_(reader_.readHeaderFor(ZudTarget::decodeAny)) {}

bool ZudImage::getInfo(int32_t& width, int32_t& height, bool& transparent) const {
    if (!headerRead_) return false;
    const int32_t w = 1 << reader_.log2Width(), h = 1 << reader_.log2Height();
    const int32_t code = reader_.formatCode();
    width = previewsEncodings(code) ? 3 * w : w;
    height = h + h / 2;
    if (reader_.isCubeMap()) {
        width *= 4;
        height = 3 * h + 3 * (h / 2);
    }
    transparent = previewTransparent(code);
    return true;
}

bool ZudImage::decodeInto() {
    int32_t width = 0, height = 0;
    bool transparent = false;
    if (store_ == nullptr || !getInfo(width, height, transparent)) return false;
    const int32_t code = reader_.formatCode();
    // decodeAny gives formats 0 and 1 their picture and checks the body of the formats that draw
    // nothing. The three passes of formats 2 to 5 check every set it would read, except an ETC2 set
    // (taken where a level has no other): files with those sets are checked by it first as well.
    if ((!previewsEncodings(code) || reader_.hasEtc2Sets()) && !reader_.parse(ZudTarget::decodeAny)) return false;
    // The store at the preview size, filled where nothing will be drawn.
    if (!store_->initialize(SBitmapFormat::Argb32, width, height, nullptr, false, false)) return false;
    store_->flags.transparent = transparent;
    store_->lockBits(true);
    if (store_->lockedBits() == nullptr) {
        store_->unlockBits();
        return false;
    }
    std::memset(store_->lockedBits(), transparent ? 0x00 : 0xff, static_cast<size_t>(store_->rowBytes()) * height);
    const int32_t passWidth = (1 << reader_.log2Width()) * (reader_.isCubeMap() ? 4 : 1);
    bool drawn = true;
    if (previewsEncodings(code)) {
        const ZudTarget passes[3] = {ZudTarget::decodeDxt, ZudTarget::decodePvrtc, ZudTarget::decodeEtc1};
        for (int32_t i = 0; drawn && i < 3; ++i) drawn = reader_.parse(passes[i]) && drawLevels(i * passWidth);
    } else if (previewKind(code) <= 1) {
        drawn = drawLevels(0);
    }
    store_->unlockBits();
    return drawn;
}

bool ZudImage::drawLevels(int32_t x) {
    const bool cube = reader_.isCubeMap();
    const int32_t fullHeight = 1 << reader_.log2Height();
    int32_t rowX = x;  // where the next level of the row below level 0 goes
    for (int32_t level = 0; level < reader_.levelCount(); ++level) {
        const ZudLevelGeometry g = zudLevelGeometry(reader_.log2Width(), reader_.log2Height(), level);
        // Level 0 on top; the others in one row below it. Absent levels keep their place.
        const int32_t levelX = level == 0 ? x : rowX;
        const int32_t y = level == 0 ? 0 : (cube ? 3 : 1) * fullHeight;
        if (level > 0) rowX += g.width * (cube ? 4 : 1);
        if (reader_.levelAbsent(level)) continue;
        for (int32_t face = 0; face < reader_.faceCount(); ++face) {
            const int32_t fx = cube ? levelX + kCubeFaceColumn[face] * g.width : levelX;
            const int32_t fy = cube ? y + kCubeFaceRow[face] * g.width : y;
            if (!drawLevel(level, face, fx, fy)) return false;
        }
    }
    return true;
}

bool ZudImage::drawLevel(int32_t level, int32_t face, int32_t x, int32_t y) {
    const ZudLevelGeometry g = zudLevelGeometry(reader_.log2Width(), reader_.log2Height(), level);
    if (x + g.width > store_->width() || y + g.height > store_->height()) return false;
    const uint8_t* source = reader_.levelData(level, face);
    if (source == nullptr) return false;
    for (int32_t row = 0; row < g.height; ++row) {
        auto* out =
            reinterpret_cast<uint32_t*>(store_->lockedBits() + static_cast<ptrdiff_t>(y + row) * store_->rowBytes()) +
            x;
        for (int32_t i = 0; i < g.width; ++i) {
            uint32_t p;
            std::memcpy(&p, source + (static_cast<int64_t>(row) * g.width + i) * 4, 4);
            out[i] = premultipliedPreviewPixel(p);
        }
    }
    return true;
}

const ImageFileDecoder& zudImageFileDecoder() {
    static const ZudImageDecoder decoder;
    return decoder;
}

}  // namespace lumio
