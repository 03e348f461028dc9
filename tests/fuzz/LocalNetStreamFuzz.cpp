// Plays arbitrary bytes through the stand-in net stream as a progressive file (FLV, MP4 or neither)
// cut where the first byte says and then completed, its clock moved in steps the second byte sets,
// its pictures drawn into a target that takes every frame. Nothing may crash, read outside the input
// or loop without end.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "media/netstream/LocalNetStream.h"
#include "media/netstream/NetStreamClient.h"
#include "tests/fuzz/SparkTablesHeld.h"

using namespace lumio;

namespace {

class Client final : public NetStreamClient {
public:
    void streamStatus(std::string_view, std::string_view) override {}
    void streamDataMessage(const media::StreamDataMessage&) override {}
};

class Target final : public StreamVideoTarget {
public:
    ArgbRows preparePixels(int32_t width, int32_t height) override {
        pixels.assign(size_t(width) * size_t(height), 0);
        return {reinterpret_cast<uint8_t*>(pixels.data()), ptrdiff_t(width) * 4};
    }
    void pixelsChanged(int32_t, int32_t) override {}
    void releasePixels() override { pixels.clear(); }
    void reportRenderState(VideoRenderStatus, int32_t) override {}
    uint8_t videoFlags() const override { return 0; }
    void streamVideoTaken() override {}
    void streamVideoGone() override {}

    std::vector<uint32_t> pixels;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2 || size > 1 << 20) return 0;
    holdSparkTables();
    Target target;
    Client client;
    LocalNetStream stream(client, (data[1] & 1) != 0);
    stream.videoSource()->attachTarget(target);
    const std::vector<uint8_t> file(data + 2, data + size);
    stream.play(file, file.size() * data[0] / 255);
    const int32_t step = 1 + (data[1] >> 1) * 40;
    for (int32_t time = 0, turns = 0; turns < 64; time += step, ++turns) {
        if (turns == 32) stream.bytesArrived(file.size());
        stream.advanceTo(time);
    }
    stream.advanceTo(std::numeric_limits<int32_t>::max());
    return 0;
}
