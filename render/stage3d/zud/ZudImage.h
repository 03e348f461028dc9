#pragma once

#include <cstdint>

#include "render/bitmap/ImageDecodeHost.h"
#include "render/stage3d/zud/ZudReader.h"

namespace lumio {

class SBitmapCore;

// The bitmap preview of a ZUD file loaded as an image: every mip level in one picture (level 0 on
// top, the others in a row below it; cube map faces in a cross) and, for compressed formats, the DXT,
// PVRTC and ETC1 encodings side by side, decoded in software.
class ZudImage {
public:
    // Reads the file's header at once (formats 4 and 5 allowed); the levels are parsed by decodeInto.
    ZudImage(const ZudReaderOwner& owner, const uint8_t* data, uint64_t length, SBitmapCore* store);

    // The preview's size and transparency; false when the file's header did not read.
    [[nodiscard]] bool getInfo(int32_t& width, int32_t& height, bool& transparent) const;
    // Initialises the store as Argb32 at the preview size, fills it (0x00 transparent, 0xFF opaque)
    // and draws the levels, premultiplied. False when a pass fails to parse or a level does not fit.
    [[nodiscard]] bool decodeInto();

private:
    // Draws every level of the last parse with its left edge at x.
    [[nodiscard]] bool drawLevels(int32_t x);
    [[nodiscard]] bool drawLevel(int32_t level, int32_t face, int32_t x, int32_t y);

    ZudReader reader_;
    SBitmapCore* store_;
    bool headerRead_;
};

// Image decoding's decoder of ZUD files, over ZudImage.
[[nodiscard]] const ImageFileDecoder& zudImageFileDecoder();

}  // namespace lumio
