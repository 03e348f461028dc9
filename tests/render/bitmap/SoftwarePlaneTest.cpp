#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/SoftwarePlane.h"

namespace lumio {
namespace {

TEST(SoftwarePlaneTest, APresentedPictureStaysValidUntilTheNextPresent) {
    SoftwarePlane plane(nullptr, false);
    SoftwareVideoSurface* surface = plane.createSurface(3, 16, 8);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(plane.createSurface(24, 16, 8), nullptr);
    EXPECT_FALSE(plane.selectSurface(nullptr));
    ASSERT_TRUE(plane.selectSurface(surface));
    EXPECT_EQ(plane.currentSurface(), 3);
    plane.presentCurrentSurface();
    SBitmapCore* shown = plane.presentedSurface();
    ASSERT_NE(shown, nullptr);
    std::memset(shown->lockedBits(), 0x5A, 16 * 4);

    // Resized while on show: the old store stays presented (the plane owns it now) and whole.
    EXPECT_EQ(plane.surfaceFor(3, 32, 8), surface);
    EXPECT_EQ(plane.presentedSurface(), shown);
    EXPECT_EQ(shown->width(), 16);
    EXPECT_EQ(shown->lockedBits()[0], 0x5A);
    EXPECT_EQ(plane.externalMemory(), 32 * 8 * 4);
    // The next present lets it go and shows the new store.
    plane.presentCurrentSurface();
    ASSERT_NE(plane.presentedSurface(), nullptr);
    EXPECT_EQ(plane.presentedSurface()->width(), 32);
    // A released surface's presented store stays too, until the next present shows nothing.
    // Frames convert with the plane's colour settings.
    plane.setConversion(1.8556, true);
    const std::vector<uint8_t> luma(32 * 8, 100), chroma(16 * 4, 128);
    surface->setFrameTime(1);
    surface->convertRows({luma.data(), chroma.data(), chroma.data(), 32, 16, 16, 32, 8}, 0, 8);
    EXPECT_EQ(plane.coefficients(), yuvCoefficients(yuvDecodingMatrix(YuvMatrix::kBt709, true)));
    plane.releaseSurface(3);
    EXPECT_NE(plane.presentedSurface(), nullptr);
    EXPECT_EQ(plane.externalMemory(), 0);
    plane.presentCurrentSurface();
    EXPECT_EQ(plane.presentedSurface(), nullptr);
}

TEST(SoftwarePlaneTest, FramesShowOnlyWithTheirRecords) {
    SoftwarePlane plane(nullptr, true);
    plane.setFrameSize(12, 6);
    int32_t rowBytes = 0;
    uint8_t* bits = plane.lockFrameBuffer(0, 0, rowBytes);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(rowBytes, 48);
    plane.markFrame();
    EXPECT_TRUE(plane.frame()->markersDrawn());
    // No records: nothing is shown.
    EXPECT_EQ(plane.presentFrame(), nullptr);
    SoftwarePlane::Descriptor a{}, b{};
    a[0] = 7;
    b[15] = 9;
    plane.setDescriptors(1, &a, &b);
    const SoftwarePlane::Descriptor* first = nullptr;
    const SoftwarePlane::Descriptor* second = nullptr;
    ASSERT_EQ(plane.descriptors(&first, &second), 1);
    EXPECT_EQ(first[0][0], 7);
    EXPECT_EQ(second[0][15], 9);
    SBitmapCore* shown = plane.presentFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), 12);
    // Releasing the frames keeps the shown store until the next present, which shows nothing.
    plane.releaseFrames();
    EXPECT_EQ(plane.descriptors(&first, &second), 0);
    EXPECT_EQ(plane.presentFrame(), nullptr);
    EXPECT_EQ(plane.externalMemory(), 0);
}

}  // namespace
}  // namespace lumio
