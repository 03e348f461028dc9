// The key-frame test for every codec and every frame length from 0 to 7 bytes.
#include <gtest/gtest.h>

#include "render/gpu/VideoKeyFrames.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace lumio::test {
namespace {

struct KeyFrameCase {
    int32_t codec;
    std::vector<uint8_t> bytes;
    bool key;
};

TEST(VideoKeyFrames, AnswersByCodecAndPictureTypeBits) {
    const KeyFrameCase cases[] = {
        // VP6: bit 7 of the first byte marks an inter frame.
        {4, {}, false},
        {4, {0x46}, true},
        {4, {0xC6, 0, 0}, false},
        // H.263, source format 0 (byte 3 top bits 0): picture type in bytes 3 and 4.
        {2, {}, false},
        {2, {0, 0, 0}, false},
        {2, {0, 0, 0, 0}, false},
        {2, {0xff, 0xff, 0xff, 0x00, 0x1f}, true},
        {2, {0, 0, 0, 0x00, 0x20}, false},
        {2, {0, 0, 0, 0x01, 0x00}, false},
        // Source format 1 (byte 3 = 0x20): picture type in bytes 5 and 6, past the end below 7 bytes.
        {2, {0, 0, 0, 0x20, 0}, false},
        {2, {0, 0, 0, 0x20, 0, 0}, false},
        {2, {0xff, 0xff, 0xff, 0x20, 0xff, 0x00, 0x00}, true},
        {2, {0, 0, 0, 0x20, 0, 0x00, 0x40}, false},
        // Source format 2 and above: bytes 1 and 2.
        {2, {0, 0x00, 0x1f, 0x40, 0xff}, true},
        {2, {0, 0x01, 0x00, 0xe0, 0x00, 0, 0}, false},
        {2, {0, 0x00, 0x20, 0x40, 0x00, 0, 0}, false},
        // Screen video, VP6 with alpha and unknown codecs: every frame.
        {3, {}, true},
        {5, {0xC6}, true},
        {7, {0xff}, true},
    };
    for (const KeyFrameCase& c : cases) {
        // Each frame sits alone in a buffer of its own length, so a read past it is caught by the
        // sanitizers.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[c.bytes.size()]);
        std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
        EXPECT_EQ(isKeyFrame(c.codec, exact.get(), c.bytes.size()), c.key)
            << "codec " << c.codec << ", " << c.bytes.size() << " bytes";
    }
}

}  // namespace
}  // namespace lumio::test
