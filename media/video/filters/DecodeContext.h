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

// Told of the decoders' events: the end of their stream (which: kAudioEnded or kVideoEnded), and
// what the decoder host reports of the decoders it drives. Only the end of stream must be handled.
class DecodeEventSink {
public:
    static constexpr int32_t kAudioEnded = 8;
    static constexpr int32_t kVideoEnded = 9;
    // The kinds of reported errors.
    static constexpr int32_t kAudioError = 8;
    static constexpr int32_t kVideoError = 9;
    // The video decoder cannot go on: the host looks for another decoder of the codec.
    static constexpr int32_t kFatalDecoderError = 3;

    virtual ~DecodeEventSink() = default;
    virtual void endOfStream(int32_t which) = 0;
    virtual void errorReported(int32_t /*kind*/, int32_t /*code*/) {}
    // The decoding moved between software (1) and hardware (2, 3) decoding; value is the decoder's.
    virtual void decodeModeChanged(int32_t /*value*/, int32_t /*mode*/) {}
    // The video decoder was replaced by another of its codec after an error.
    virtual void decoderSwitched() {}
    // The video decoder dropped the pictures it had handed out.
    virtual void framesFlushed() {}
    // The PCM from timeMs on is in the new format.
    virtual void audioFormatChanged(int32_t /*timeMs*/, int32_t /*sampleRate*/, int32_t /*sampleBytes*/,
                                    int32_t /*channels*/) {}
};

}  // namespace lumio
