#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/bitmap/decode/DecodeProcessPool.h"
#include "render/bitmap/decode/DecodeSharedMemory.h"
#include "render/bitmap/decode/JxrCodec.h"

namespace lumio {

class ImageDecodeHost;
class SBitmapCore;
struct JxrAnswerMessage;

// The decode processes every JPEG XR image is decoded in (JxrCodec over jxrlib, which is not safe on
// hostile input), kept from one image to the next; images decoded on different threads at once go to
// different processes.
[[nodiscard]] DecodeProcessPool& jxrDecodeProcesses();

// The samples of a JPEG XR image in its own pixel format, unconverted, rows of width pixels.
struct JxrSamples {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pixelFormat = -1;  // the last byte of the pixel format identifier (see JxrCodec)
    int32_t bytesPerPixel = 0;
    std::vector<uint8_t> bytes;
};

// Decodes a JPEG XR image's samples through jxrDecodeProcesses, for images no larger than roomWidth x
// roomHeight with at most 4 bytes a pixel. False when it does not open or decode, or is larger.
[[nodiscard]] bool decodeJxrSamples(const uint8_t* data, int32_t length, int32_t roomWidth, int32_t roomHeight,
                                    JxrSamples& out);

// A JPEG XR image held in memory, decoded into a premultiplied Argb32 store through jxrDecodeProcesses.
// readHeader hands the process a sealed copy of the image and reads back its header; decode hands it
// the same copy and pixel memory sized for the header, and copies the decoded pixels into the store.
// decode without readHeader does both in one exchange: the process opens the image and decodes it into
// memory kept for it, and the store is allocated once the header and the client accept the size.
// A process that crashes, hangs or answers out of turn is a failed decode (and a replaced process); a
// request that crashed its process fails at once when asked again (FatalDecodeRequests). An image the
// process refuses is a failed decode too, and the process serves the next one.
class JxrImage {
public:
    JxrImage(const uint8_t* data, int32_t length, SBitmapCore* store, ImageDecodeHost* client);
    JxrImage(const JxrImage&) = delete;
    JxrImage& operator=(const JxrImage&) = delete;

    // Opens the image. False when it does not open, its pixel format is not one we convert, or the
    // client refuses its size. hasSeparateAlpha tells whether a separate alpha plane follows.
    [[nodiscard]] bool readHeader(bool& hasSeparateAlpha);
    // Decodes into the store, reading the header first when readHeader has not; false on the same
    // grounds as readHeader, or when decoding fails.
    [[nodiscard]] bool decode();

    [[nodiscard]] int32_t width() const { return info_.width; }
    [[nodiscard]] int32_t height() const { return info_.height; }
    [[nodiscard]] bool hasAlpha() const { return info_.alpha; }

private:
    [[nodiscard]] std::span<const uint8_t> input() const { return {data_, static_cast<size_t>(length_)}; }
    // Holds a sealed copy of the image for the process, unless its container is unsound (a file that
    // would only end the process is refused here).
    [[nodiscard]] bool heldForProcess();
    // Checks a header the process answered and the client's size check, and keeps it.
    [[nodiscard]] bool acceptHeader(const JxrAnswerMessage& header);
    [[nodiscard]] bool openAndDecode();
    // Allocates the store for the kept header unless it has pixels already.
    [[nodiscard]] bool prepareStore();
    // Copies decoded rows of whole macroblocks into the store and marks its transparency.
    void copyIntoStore(const uint8_t* decoded);

    const uint8_t* data_;
    int32_t length_;
    SBitmapCore* store_;
    ImageDecodeHost* client_;
    DecodeSharedMemory input_;
    JxrImageInfo info_;
    bool headerRead_ = false;
};

}  // namespace lumio
