#pragma once

#include <cstdint>

#include "media/video/filters/VideoPicture.h"

namespace lumio {

// The stream's side of its decoders: where decoded pictures get their storage and where they go back.
class DecodeContext {
public:
    // The kinds of YUV frame allocateFrame makes.
    static constexpr int32_t kDecodedFrame = 3;

    virtual ~DecodeContext() = default;
    // A frame for a width x height picture, or null; it stays the context's until released.
    [[nodiscard]] virtual YuvFrame* allocateFrame(int32_t width, int32_t height, int32_t kind) = 0;
    // A 32-bit surface (format and creation flags as for surfaces) for a width x height picture that
    // the decoder draws itself, or null; it stays the context's until released. Streams whose
    // pictures are all YUV offer none.
    [[nodiscard]] virtual BitmapSurface* allocateSurface(int32_t /*width*/, int32_t /*height*/, uint32_t /*format*/,
                                                         int32_t /*flags*/) {
        return nullptr;
    }
    // A GPU target for the stream's pictures of this size, or null when the stream shows none.
    [[nodiscard]] virtual YuvUploadTarget* offerUploadTarget(int32_t width, int32_t height) = 0;
    // Takes back what the picture holds.
    virtual void releasePicture(VideoPicture& picture) = 0;
};

// Told of the decoders' events; the decoders here report only the end of their stream.
class DecodeEventSink {
public:
    static constexpr int32_t kAudioEnded = 8;
    static constexpr int32_t kVideoEnded = 9;

    virtual ~DecodeEventSink() = default;
    virtual void endOfStream(int32_t which) = 0;
};

}  // namespace lumio
