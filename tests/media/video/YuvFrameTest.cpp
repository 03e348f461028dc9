// Frames that keep a copy of a codec instance's picture: storage layout and reuse, the alpha plane,
// and the converter of the frame's colour space.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "media/video/VideoCodecInstance.h"
#include "media/video/YuvFrame.h"

namespace lumio {
namespace {

// A codec instance whose planes are the test's own: a picture of width x height at the strides, each
// plane filled with a count from its own start value.
struct HandMadePicture {
    // The Spark instance of 16 x 16 only provides an object to fill: its size, planes and strides
    // are overwritten below. Chroma rows round up, so a height of 17 with a chroma stride of 16
    // gives 9 rows, 144 bytes for each of U and V. An alpha stride of 0 leaves the alpha vector
    // empty.
    HandMadePicture(int32_t width, int32_t height, int32_t yStride, int32_t chromaStride, int32_t alphaStride)
        : instance(VideoCodecInstance::createSpark(16, 16)),
          luma(size_t(height) * yStride), u(size_t((height + 1) / 2) * chromaStride), v(u.size()),
          alpha(size_t(height) * alphaStride) {
        // The counts wrap past 255, since 17 rows of 24 luma bytes are already 408. The different
        // start values make a copy that mixes up two planes fail the comparison.
        std::iota(luma.begin(), luma.end(), uint8_t(1));
        std::iota(u.begin(), u.end(), uint8_t(50));
        std::iota(v.begin(), v.end(), uint8_t(100));
        std::iota(alpha.begin(), alpha.end(), uint8_t(150));
        instance->width = width;
        instance->height = height;
        // The instance gets bare pointers into the vectors, so they must not be resized and the
        // picture must outlive every copyFrom that reads it.
        instance->planes[VideoCodecInstance::kY] = luma.data();
        instance->planes[VideoCodecInstance::kU] = u.data();
        instance->planes[VideoCodecInstance::kV] = v.data();
        // Null is set explicitly because data() of an empty vector need not be null.
        instance->planes[VideoCodecInstance::kA] = alphaStride != 0 ? alpha.data() : nullptr;
        instance->yStride = yStride;
        instance->chromaStride = chromaStride;
        instance->alphaStride = alphaStride;
    }

    std::unique_ptr<VideoCodecInstance> instance;
    // The order of declaration matters: v takes its size from u, so u has to be initialised first.
    std::vector<uint8_t> luma, u, v, alpha;
};

// Copies the range so that EXPECT_EQ compares contents rather than addresses; count bytes must be
// readable from start.
std::vector<uint8_t> bytesAt(const uint8_t* start, size_t count) { return {start, start + count}; }

TEST(YuvFrameTest, ACopyHoldsEveryPlaneWithHalfHeightChromaRoundedUp) {
    struct Case {
        int32_t height;
        int32_t alphaStride;
        int32_t chromaRows;
    };
    // Odd and even heights, and a single row that still needs one chroma row: (1 + 1) / 2 = 1.
    for (const Case c : {Case{17, 0, 9}, Case{16, 0, 8}, Case{1, 24, 1}, Case{17, 24, 9}}) {
        SCOPED_TRACE(::testing::Message() << "height " << c.height << " alpha stride " << c.alphaStride);
        const HandMadePicture picture(20, c.height, 24, 16, c.alphaStride);
        YuvFrame frame;
        // Zeros for the size leave it to the instance, hence the 20 and c.height expected below.
        frame.copyFrom(*picture.instance, 0, 0);
        EXPECT_EQ(frame.width(), 20);
        EXPECT_EQ(frame.height(), c.height);
        EXPECT_TRUE(frame.ownsStorage());
        EXPECT_EQ(frame.alignment(), YuvFrame::kCopyAlignment);
        EXPECT_EQ(frame.format(), c.alphaStride != 0 ? YuvFrame::kYuv420WithAlpha : YuvFrame::kYuv420);
        const YuvFrame::PlaneBlock& planes = frame.planes();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(planes.planes[0]) % YuvFrame::kCopyAlignment, 0u);
        const size_t chromaBytes = size_t(c.chromaRows) * 16;
        // The planes follow one another in the block: Y, U, V, then A.
        EXPECT_EQ(planes.planes[1], planes.planes[0] + size_t(c.height) * 24);
        EXPECT_EQ(planes.planes[2], planes.planes[1] + chromaBytes);
        // Whole strides are compared, so the 4 bytes after each row's 20 pixels have to be copied
        // too.
        EXPECT_EQ(bytesAt(planes.planes[0], picture.luma.size()), picture.luma);
        EXPECT_EQ(bytesAt(planes.planes[1], chromaBytes), picture.u);
        EXPECT_EQ(bytesAt(planes.planes[2], chromaBytes), picture.v);
        EXPECT_EQ(planes.strides[0], 24);
        EXPECT_EQ(planes.strides[1], 16);
        EXPECT_EQ(planes.strides[2], 16);
        EXPECT_EQ(planes.strides[3], c.alphaStride);
        if (c.alphaStride != 0) {
            EXPECT_EQ(planes.planes[3], planes.planes[2] + chromaBytes);
            EXPECT_EQ(bytesAt(planes.planes[3], picture.alpha.size()), picture.alpha);
        } else {
            EXPECT_EQ(planes.planes[3], nullptr);
        }
    }
}

TEST(YuvFrameTest, StorageIsKeptForTheSameLayoutAndMadeAnewForAnother) {
    const HandMadePicture first(20, 17, 24, 16, 0);
    YuvFrame frame;
    frame.copyFrom(*first.instance, 0, 0);
    const uint8_t* storage = frame.planes().planes[0];
    (void)frame.lockPlanes();
    EXPECT_EQ(frame.lockCount(), 1);

    HandMadePicture same(20, 17, 24, 16, 0);
    // Differs from the 1 that the first picture starts with, so the check below proves that the
    // bytes were copied again into the kept block.
    same.luma[0] = 222;
    frame.copyFrom(*same.instance, 0, 0);
    EXPECT_EQ(frame.planes().planes[0], storage);
    EXPECT_EQ(frame.planes().planes[0][0], 222);
    EXPECT_EQ(frame.lockCount(), 1);

    struct Case {
        int32_t height;
        int32_t yStride;
        int32_t chromaStride;
        int32_t alphaStride;
        const char* what;
    };
    // Each row differs from the first picture's 17, 24, 16, 0 in one value. Height 18 still has 9
    // chroma rows, so there only the luma grows, from 408 to 432 bytes.
    const Case changes[] = {{18, 24, 16, 0, "height"},
                            {17, 32, 16, 0, "luma stride"},
                            {17, 24, 20, 0, "chroma stride"},
                            {17, 24, 16, 24, "alpha"}};
    for (const Case& c : changes) {
        SCOPED_TRACE(c.what);
        // A fresh frame for each case, so that every change starts from the first layout.
        // Addresses are not compared, as an allocator may hand out a freed one again.
        YuvFrame changed;
        changed.copyFrom(*first.instance, 0, 0);
        (void)changed.lockPlanes();
        const HandMadePicture other(20, c.height, c.yStride, c.chromaStride, c.alphaStride);
        changed.copyFrom(*other.instance, 0, 0);
        // A new block: the lock count starts again.
        EXPECT_EQ(changed.lockCount(), 0);
        EXPECT_EQ(changed.planes().strides[0], c.yStride);
        EXPECT_EQ(bytesAt(changed.planes().planes[0], other.luma.size()), other.luma);
    }
}

TEST(YuvFrameTest, AGivenSizeOverridesTheInstancesAndAnEmptyPictureLeavesTheFrameEmpty) {
    const HandMadePicture picture(20, 16, 24, 16, 0);
    YuvFrame frame;
    // The smaller size cuts rows but keeps the stride: 14 rows of 24 bytes, 336 of the picture's
    // 384.
    frame.copyFrom(*picture.instance, 18, 14);
    EXPECT_EQ(frame.width(), 18);
    EXPECT_EQ(frame.height(), 14);
    EXPECT_EQ(bytesAt(frame.planes().planes[0], 14 * 24),
              std::vector<uint8_t>(picture.luma.begin(), picture.luma.begin() + 14 * 24));

    // The frame still holds the previous picture here, so the checks also cover letting go of its
    // storage.
    HandMadePicture empty(0, 0, 24, 16, 0);
    frame.copyFrom(*empty.instance, 0, 0);
    EXPECT_EQ(frame.format(), YuvFrame::kEmpty);
    EXPECT_FALSE(frame.ownsStorage());
    EXPECT_EQ(frame.alignment(), 0);
    EXPECT_EQ(frame.planes().planes[0], nullptr);
}

TEST(YuvFrameTest, TheConverterFollowsTheColourSpaceAndIsKeptWhileItStays) {
    YuvFrame frame;
    YuvToRgbConverter* first = frame.conversionTable();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->matrix(), 0);
    EXPECT_FALSE(first->fullRange());
    // -1 counts as BT.601: nothing changed.
    frame.setColourSpace(-1, 0);
    // The same pointer shows that no new converter was made, and the colour space reads back as 0,
    // not -1.
    EXPECT_EQ(frame.conversionTable(), first);
    EXPECT_EQ(frame.colourSpace(), 0);
    frame.setColourSpace(1, 1);
    YuvToRgbConverter* second = frame.conversionTable();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->matrix(), 1);
    EXPECT_TRUE(second->fullRange());
    const std::unique_ptr<YuvToRgbConverter> expected = YuvToRgbConverter::create(1, true);
    // Compares a converted sample with a separately created converter, so the arithmetic is
    // checked as well as the reported matrix and range.
    EXPECT_EQ(second->argb(120, 60, 200), expected->argb(120, 60, 200));
}

}  // namespace
}  // namespace lumio
