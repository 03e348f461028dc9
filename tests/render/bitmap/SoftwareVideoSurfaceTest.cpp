/*
 * Drives SoftwareVideoSurface against a fake plane whose public fields let a test choose what the
 * surface is told and read back what it hands over. A surface asks its plane whether a store is on
 * show, gives up such a store on resize, reports its bytes there and takes its colour table from
 * there. Each test therefore declares the plane before its surfaces, so the plane outlives them
 * and can take the final byte report. Pixels are checked as 32-bit words read straight from the
 * locked store.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/SoftwareVideoSurface.h"

namespace lumio {
namespace {

class FakeVideoPlane final : public SoftwareVideoPlaneOwner {
public:
    // Identity decides, not content: the surface learns that a store is on show only when its
    // address equals the one the test has put in presented.
    [[nodiscard]] bool presents(const SBitmapCore& store) const override { return &store == presented; }
    void takePresentedStore(std::unique_ptr<SBitmapCore> store) override { owned = std::move(store); }
    BackgroundThreadManager* conversionWorkers() override { return nullptr; }
    void accountExternalMemory(int64_t bytes) override { external += bytes; }
    [[nodiscard]] bool hardwarePlanesDisabled() const override { return markers; }
    [[nodiscard]] const YuvCoefficients& coefficients() const override { return conversion; }

    const SBitmapCore* presented = nullptr;
    std::unique_ptr<SBitmapCore> owned;
    // Running sum of signed reports, so it returns to 0 only if each allocation is matched by an
    // equal release.
    int64_t external = 0;
    bool markers = false;
    YuvCoefficients conversion = yuvCoefficients(yuvDecodingMatrix(YuvMatrix::kBt601, false));
};

uint32_t wordAt(SBitmapCore& store, int32_t x, int32_t y) {
    uint32_t word = 0;
    // Rows are stepped by rowBytes, not by width times 4. On a little-endian machine the bytes 1,
    // 2, 3, 4 come back as 0x04030201.
    std::memcpy(&word, store.lockedBits() + y * store.rowBytes() + x * 4, 4);
    return word;
}

TEST(SoftwareVideoSurfaceTest, StoresFollowTheSizeAndThePresentedOneOutlivesTheResize) {
    FakeVideoPlane plane;
    {
        SoftwareVideoSurface surface(plane);
        EXPECT_EQ(surface.storeForPresentation(), nullptr);
        surface.resize(20, 10);
        SBitmapCore* first = surface.storeForPresentation();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->format(), static_cast<uint32_t>(SBitmapFormat::Argb32));
        // The store comes already locked, which is why the tests can use lockedBits without a lock
        // call of their own.
        EXPECT_EQ(first->lockCount(), 1);
        EXPECT_NE(first->lockedBits(), nullptr);
        EXPECT_EQ(plane.external, int64_t{first->rowBytes()} * 10);
        surface.resize(20, 10);
        EXPECT_EQ(surface.storeForPresentation(), first);

        // The presented store goes to the plane, still whole; the surface gets a new one.
        plane.presented = first;
        surface.resize(8, 4);
        EXPECT_EQ(plane.owned.get(), first);
        EXPECT_EQ(first->width(), 20);
        ASSERT_NE(surface.storeForPresentation(), nullptr);
        EXPECT_NE(surface.storeForPresentation(), first);
        // Only the new store counts now: the bytes of the store given away leave the sum at the
        // handover, although that store is still alive.
        EXPECT_EQ(plane.external, int64_t{surface.storeForPresentation()->rowBytes()} * 4);
        surface.resize(0, 0);
        EXPECT_EQ(surface.storeForPresentation(), nullptr);
        EXPECT_EQ(plane.external, 0);
        // Leaves a live store behind, so the check after the block proves that the destructor
        // gives its bytes back.
        surface.resize(6, 6);
    }
    EXPECT_EQ(plane.external, 0);
}

TEST(SoftwareVideoSurfaceTest, RowsConvertOnlyFromAReadyFrameWithThePlanesMatrix) {
    FakeVideoPlane plane;
    SoftwareVideoSurface surface(plane);
    surface.resize(4, 2);
    // Two rows of four luma samples over one chroma row: each u and v sample serves a 2 x 2 block.
    const std::vector<uint8_t> y{16, 235, 128, 60, 16, 235, 128, 60}, u{90, 200}, v{240, 16};
    const YuvPlanes frame{y.data(), u.data(), v.data(), 4, 2, 2, 4, 2};
    // No frame time has been set yet, so the call converts nothing and leaves nothing to finish.
    surface.convertRows(frame, 0, 2);
    EXPECT_FALSE(surface.needsFinish());
    surface.setFrameTime(40);
    EXPECT_TRUE(surface.frameReady());
    surface.convertRows(frame, 0, 2);
    EXPECT_TRUE(surface.needsFinish());
    SBitmapCore* store = surface.storeForPresentation();
    EXPECT_FALSE(surface.needsFinish());
    const auto expectConvertedWith = [&](YuvMatrix matrix, bool fullRange) {
        std::vector<uint32_t> expected(8);
        convertYuvRows(yuvCoefficients(yuvDecodingMatrix(matrix, fullRange)), frame,
                       {reinterpret_cast<uint8_t*>(expected.data()), 16}, 0, 2);
        for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(wordAt(*store, i % 4, i / 4), expected[static_cast<size_t>(i)]) << i;
    };
    expectConvertedWith(YuvMatrix::kBt601, false);
    // A full-range BT.709 plane: the table changes with it.
    plane.conversion = yuvCoefficients(yuvDecodingMatrix(YuvMatrix::kBt709, true));
    // The same plane object now returns other values, so coefficients kept from the first
    // conversion would fail here.
    surface.convertRows(frame, 0, 2);
    expectConvertedWith(YuvMatrix::kBt709, true);
    // Writing a frame directly takes the ready mark away.
    int32_t rowBytes = 0;
    EXPECT_EQ(surface.lockForWriting(1, 1, rowBytes), store->lockedBits() + store->rowBytes() + 4);
    EXPECT_EQ(rowBytes, store->rowBytes());
    EXPECT_FALSE(surface.frameReady());
    // Column 4 is one past the last of a 4-pixel row, so no address is given.
    EXPECT_EQ(surface.lockForWriting(4, 0, rowBytes), nullptr);
}

TEST(SoftwareVideoSurfaceTest, CopiedRowsAndMarkers) {
    FakeVideoPlane plane;
    SoftwareVideoSurface surface(plane);
    surface.resize(3, 2);
    // 24-bit rows of 3 pixels with 2 bytes of padding; each pixel's fourth byte is the next source
    // byte, the last pixel keeps its own.
    const std::vector<uint8_t> packed{1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE};
    SBitmapCore& store = *surface.storeForPresentation();
    // A known fill makes the untouched fourth byte of each row's last pixel visible as 0xAB.
    std::memset(store.lockedBits(), 0xAB, static_cast<size_t>(store.rowBytes()) * 2);
    // Source pixels are 3 bytes apart but 4 are taken: pixel 1 starts at byte 3 and reads 4, 5, 6,
    // 7. The last pixel takes only 3, or padding 0xEE would show up in its top byte.
    surface.copyRows(packed.data(), 11, true);
    EXPECT_EQ(wordAt(store, 0, 0), 0x04030201u);
    EXPECT_EQ(wordAt(store, 1, 0), 0x07060504u);
    EXPECT_EQ(wordAt(store, 2, 0), 0xAB090807u);
    EXPECT_EQ(wordAt(store, 2, 1), 0xAB131211u);
    const std::vector<uint32_t> words{1, 2, 3, 4, 5, 6};
    surface.copyRows(reinterpret_cast<const uint8_t*>(words.data()), 12, false);
    EXPECT_EQ(wordAt(store, 2, 1), 6u);

    // Markers only with hardware planes disabled: rows 1-4, pixels 1-4 and width-5 to width-2.
    SoftwareVideoSurface marked(plane);
    marked.resize(12, 7);
    marked.setFrameTime(9);
    marked.drawMarkers();
    EXPECT_FALSE(marked.markersDrawn());
    plane.markers = true;
    marked.drawMarkers();
    EXPECT_TRUE(marked.markersDrawn());
    // Drawing markers replaces the frame, so the time set above is gone.
    EXPECT_EQ(marked.frameTime(), 0);
    SBitmapCore& markedStore = *marked.storeForPresentation();
    for (int32_t y = 0; y < 7; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            // With width 12 the second block spans columns 7 to 10; rows 5 and 6 must stay zero.
            const bool inBlock = y >= 1 && y <= 4 && ((x >= 1 && x <= 4) || (x >= 7 && x <= 10));
            EXPECT_EQ(wordAt(markedStore, x, y), inBlock ? 0xFF0000FFu : 0u) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace lumio
