#pragma once

// A stream's side of the video decoder filters for tests: frames it allocates and takes back, an
// optional GPU target, the events it was told, and samples made from an ffmpeg stream's messages.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/video/YuvFrame.h"
#include "media/video/filters/DecodeContext.h"
#include "media/video/filters/MediaSample.h"
#include "tests/media/video/spark/SparkStreams.h"

namespace lumio::media::testing {

// Records every upload; refuses strides when told to.
class RecordingUploadTarget final : public YuvUploadTarget {
public:
    struct Upload {
        const uint8_t* planes[4] = {};
        int32_t rows = 0;
        int32_t yStride = 0;
        int32_t chromaStride = 0;
        int32_t alphaStride = 0;
    };

    bool acceptsStrides(int32_t /*yStride*/, int32_t /*chromaStride*/, int32_t /*alphaStride*/) override {
        return accepts;
    }
    void uploadPlanes(const uint8_t* const planes[4], int32_t firstRow, int32_t rows, int32_t yStride,
                      int32_t chromaStride, int32_t alphaStride) override {
        Upload upload;
        std::copy(planes, planes + 4, upload.planes);
        upload.rows = rows;
        upload.yStride = yStride;
        upload.chromaStride = chromaStride;
        upload.alphaStride = alphaStride;
        firstRows.push_back(firstRow);
        uploads.push_back(upload);
    }
    void endUpload() override { ++ends; }

    bool accepts = true;
    std::vector<Upload> uploads;
    std::vector<int32_t> firstRows;
    int32_t ends = 0;
};

class TestDecodeContext final : public DecodeContext, public DecodeEventSink {
public:
    YuvFrame* allocateFrame(int32_t width, int32_t height, int32_t kind) override {
        requests.push_back({width, height, kind});
        if (refuseFrames) return nullptr;
        frames.push_back(std::make_unique<YuvFrame>());
        ++liveFrames;
        return frames.back().get();
    }
    YuvUploadTarget* offerUploadTarget(int32_t /*width*/, int32_t /*height*/) override { return target; }
    void releasePicture(VideoPicture& picture) override {
        ++releases;
        if (picture.frame != nullptr) --liveFrames;
        picture = VideoPicture{};
    }
    void endOfStream(int32_t which) override { ended.push_back(which); }

    struct Request {
        int32_t width;
        int32_t height;
        int32_t kind;
    };
    std::vector<std::unique_ptr<YuvFrame>> frames;
    std::vector<Request> requests;
    std::vector<int32_t> ended;
    YuvUploadTarget* target = nullptr;
    bool refuseFrames = false;
    int32_t releases = 0;
    int32_t liveFrames = 0;
};

// The format a stream gives its software video decoder.
inline MediaFormat sparkFormat(TestDecodeContext& context, int32_t width, int32_t height, int32_t deblocking) {
    MediaFormat format;
    format.videoCodec = MediaFormat::kSorensonSpark;
    format.width = width;
    format.height = height;
    format.kind = MediaFormat::kSoftwareDecoding;
    format.context = &context;
    format.sink = &context;
    format.deblocking = deblocking;
    return format;
}

// A video sample of the message: the tag header byte (frame kind, codec 2) and the picture.
inline MediaSample* sparkSample(const SparkMessage& message, int32_t timestampMs) {
    std::vector<uint8_t> payload;
    payload.push_back(static_cast<uint8_t>(message.frameKind << 4 | MediaFormat::kSorensonSpark));
    payload.insert(payload.end(), message.payload.begin(), message.payload.end());
    const auto kind = message.frameKind == 1 ? MediaSample::kKeyFrame : MediaSample::kInterFrame;
    return MediaSample::create(MediaSample::kVideo, timestampMs, kind, std::move(payload), 1);
}

}  // namespace lumio::media::testing
