#pragma once

#include <cstdint>
#include <memory>

#include "media/video/VideoCodecInstance.h"

namespace lumio {

// Receives the rows of a finished picture: the planes Y, U, V and the current alpha plane (or null)
// from row firstRow on, with their strides.
using Vp6RowCallback = void (*)(void* sink, int32_t firstRow, int32_t rowCount, const uint8_t* y, const uint8_t* u,
                                const uint8_t* v, const uint8_t* a, int32_t yStride, int32_t chromaStride);

// The VP6 entry points of a software codec instance, called once per compressed frame: probe a key
// frame's size, decode, attach the alpha instance (VP6 with alpha decodes its alpha stream in a second
// instance whose luma becomes the alpha plane), then finish at the display size. Delivered planes
// point into the decoder's last picture, which is decoded into again by the second following decode.
class Vp6Codec {
public:
    // An instance with a decoder of no size yet; null when an allocation fails.
    [[nodiscard]] static std::unique_ptr<VideoCodecInstance> create();
    static int32_t destroy(std::unique_ptr<VideoCodecInstance> instance);
    // Decoding and the delivered pictures are the same whatever the mode.
    static VideoCodecStatus setPostProcessing(VideoCodecInstance& instance, int32_t mode, bool multiCore);
    // The coded size of a key frame; may resize the decoder. kHeaderRejected for a refused header.
    [[nodiscard]] static VideoCodecStatus probeHeader(VideoCodecInstance& instance, const uint8_t* data, uint32_t length,
                                                      int32_t& widthOut, int32_t& heightOut);
    [[nodiscard]] static VideoCodecStatus decode(VideoCodecInstance& instance, const uint8_t* data, uint32_t length);
    // Delivers the last decoded picture at width x height (at most the coded size), converting it into
    // the image when one is given and handing its rows to the callback when one is given.
    [[nodiscard]] static VideoCodecStatus finishFrame(VideoCodecInstance& instance, const VideoImage* image,
                                                      int32_t width, int32_t height, void* sink,
                                                      Vp6RowCallback rowCallback);
    // Attaches (or with null detaches) the instance whose luma is the alpha plane.
    [[nodiscard]] static VideoCodecStatus setAlphaSource(VideoCodecInstance& instance, VideoCodecInstance* alphaInstance);
    static VideoCodecStatus getPlanes(const VideoCodecInstance& instance, const uint8_t* planesOut[4],
                                      int32_t& yStrideOut, int32_t& chromaStrideOut, int32_t& alphaStrideOut);

    // The decoder of an instance (null for another codec's instance).
    [[nodiscard]] static Vp6DecoderState* decoderOf(VideoCodecInstance& instance) { return instance.vp6_.get(); }

private:
    static void clearPicture(VideoCodecInstance& instance);
};

}  // namespace lumio
