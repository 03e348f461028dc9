// Software video planes: frames converted from 4:2:0 YUV against libswscale's conversion of the same
// planes, and the row bands on the worker pool giving the same pixels with 0, 1 and 3 workers.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/os/SpinLock.h"
#include "base/workers/BackgroundThreadManager.h"
#include "render/bitmap/VideoPlaneRows.h"
#include "render/bitmap/YuvToRgb.h"
#include "tests/render/bitmap/WorkerPoolTest.h"

namespace lumio {
namespace {

// A picture of random codes (every clipping corner is met) above smooth ramps.
struct YuvPicture {
    int32_t width;
    int32_t height;
    // The luma plane holds width * height bytes and each chroma plane a quarter of that, rounded
    // up per side; all are packed with no padding, so the strides equal the plane widths.
    std::vector<uint8_t> y, u, v;

    // The fixed seed makes every picture of one size identical from run to run, so a failing pixel
    // can be reproduced.
    YuvPicture(int32_t w, int32_t h) : width(w), height(h) {
        std::mt19937 random(152);
        // Chroma sides round up so that an odd last column or row still has a sample: 97 x 203
        // gives 49 x 102.
        const int32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
        y.resize(static_cast<size_t>(w * h));
        u.resize(static_cast<size_t>(cw * ch));
        v.resize(u.size());
        for (int32_t row = 0; row < h; ++row) {
            for (int32_t x = 0; x < w; ++x) {
                // Rows above h / 2 are random; below, the ramp x + row wraps at 256, so x = 96 in
                // row 202 gives 298 - 256 = 42.
                y[static_cast<size_t>(row * w + x)] =
                    static_cast<uint8_t>(row < h / 2 ? random() : static_cast<uint32_t>(x + row));
            }
        }
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = static_cast<uint8_t>(random());
            // Even samples are random and odd ones follow a ramp of 7 per index, also modulo 256:
            // i = 37 gives 259, stored as 3.
            v[i] = static_cast<uint8_t>(i % 2 == 0 ? random() : i * 7);
        }
    }
    // The result points into this picture's vectors, so the picture must outlive it.
    [[nodiscard]] YuvPlanes planes() const {
        return {y.data(), u.data(), v.data(), width, (width + 1) / 2, (width + 1) / 2, width, height};
    }
};

// Source and destination have the same size, so only the colours change. Brightness 0 with
// contrast and saturation 1 << 16 (1.0 in 16.16 fixed point) leaves the matrix and range as the
// only variables. The words hold bytes in the order blue, green, red, alpha.
std::vector<uint32_t> swscaleConversion(const YuvPicture& picture, int colorspace, bool fullRange) {
    SwsContext* context = sws_getContext(picture.width, picture.height, AV_PIX_FMT_YUV420P, picture.width,
                                         picture.height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    EXPECT_NE(context, nullptr);
    // The empty result fails the caller's size assertion, which ends the test before any pixel is
    // compared.
    if (context == nullptr) return {};
    (void)sws_setColorspaceDetails(context, sws_getCoefficients(colorspace), fullRange ? 1 : 0,
                                   sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    std::vector<uint32_t> out(static_cast<size_t>(picture.width * picture.height));
    const uint8_t* source[] = {picture.y.data(), picture.u.data(), picture.v.data()};
    const int sourceStrides[] = {picture.width, (picture.width + 1) / 2, (picture.width + 1) / 2};
    uint8_t* destination[] = {reinterpret_cast<uint8_t*>(out.data())};
    // Strides are in bytes, hence 4 per BGRA pixel.
    const int destinationStrides[] = {picture.width * 4};
    sws_scale(context, source, sourceStrides, 0, picture.height, destination, destinationStrides);
    sws_freeContext(context);
    return out;
}

// Takes the largest difference over the four bytes, alpha included: 0xFF102030 against 0xFF132031
// gives 3, not the sum 4.
int32_t channelDifference(uint32_t a, uint32_t b) {
    int32_t most = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        most = std::max(most, std::abs(static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF)));
    }
    return most;
}

// Within 3 codes per channel of libswscale: its fixed-point steps round apart from ours.
constexpr int32_t kSwscaleTolerance = 3;

TEST(VideoPlaneRowsTest, ConversionMatchesSwscaleForEachMatrixAndRange) {
    // libswscale's fast path converts whole blocks of 16 columns and pairs of rows (as video frames
    // come), leaving the rest of other sizes unwritten: the reference picture is sized for it.
    const YuvPicture picture(144, 66);
    struct Case {
        YuvMatrix matrix;
        int colorspace;
        bool fullRange;
    } cases[] = {
        {YuvMatrix::kBt601, SWS_CS_ITU601, false}, {YuvMatrix::kBt601, SWS_CS_ITU601, true},
        {YuvMatrix::kBt709, SWS_CS_ITU709, false}, {YuvMatrix::kBt709, SWS_CS_ITU709, true},
        {YuvMatrix::kSmpte240, SWS_CS_SMPTE240M, false},
    };
    for (const Case& c : cases) {
        // Twice the matrix plus the range bit gives each matrix and range pair its own number in a
        // failure message.
        SCOPED_TRACE(static_cast<int>(c.matrix) * 2 + (c.fullRange ? 1 : 0));
        const std::vector<uint32_t> expected = swscaleConversion(picture, c.colorspace, c.fullRange);
        ASSERT_EQ(expected.size(), static_cast<size_t>(picture.width * picture.height));
        std::vector<uint32_t> ours(expected.size(), 0);
        const YuvCoefficients coefficients = yuvCoefficients(yuvDecodingMatrix(c.matrix, c.fullRange));
        convertYuvRows(coefficients, picture.planes(), {reinterpret_cast<uint8_t*>(ours.data()), picture.width * 4}, 0,
                       picture.height);
        int32_t worst = 0;
        // Keeping only the worst difference reports one failure per case instead of one per pixel.
        for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, channelDifference(ours[i], expected[i]));
        EXPECT_LE(worst, kSwscaleTolerance);
        // The first 31 columns alone: columns 0 to 15 go through the 16-pixel path and 16 on through
        // the one-pixel path, which must give the codes of the 32-pixel path of the whole rows.
        YuvPlanes narrow = picture.planes();
        // Only the width shrinks; the source strides stay those of the full picture, so each row
        // still starts at the right sample. The output is packed at 31 pixels per row, which is
        // why the two indices below use different widths.
        narrow.width = 31;
        std::vector<uint32_t> columns(static_cast<size_t>(narrow.width * picture.height), 0);
        convertYuvRows(coefficients, narrow, {reinterpret_cast<uint8_t*>(columns.data()), narrow.width * 4}, 0,
                       picture.height);
        for (int32_t row = 0; row < picture.height; ++row) {
            for (int32_t x = 0; x < narrow.width; ++x) {
                // Equality is exact here, without the tolerance, because both sides come from the
                // same converter.
                ASSERT_EQ(columns[static_cast<size_t>(row * narrow.width + x)],
                          ours[static_cast<size_t>(row * picture.width + x)])
                    << row << "," << x;
            }
        }
    }
}

// With black level 16 the blue coefficient is expected scaled by 255 / 224, so BT.709 is found at
// about 2.1124 and the unscaled 1.8556 gives BT.601. The last case shows how narrow the match is:
// 1.8558, only 0.0002 away, already gives BT.601.
TEST(VideoPlaneRowsTest, MatrixFollowsTheBlueCoefficient) {
    struct Case {
        double coefficient;
        int32_t blackLevel;
        YuvMatrix matrix;
    } cases[] = {
        {1.8556, 0, YuvMatrix::kBt709},
        {1.8556 * 255 / 224, 16, YuvMatrix::kBt709},
        {1.8556, 16, YuvMatrix::kBt601},
        {1.826, 0, YuvMatrix::kSmpte240},
        {1.772, 0, YuvMatrix::kBt601},
        {1.8558, 0, YuvMatrix::kBt601},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(yuvMatrixForBlueCoefficient(c.coefficient, c.blackLevel), c.matrix) << c.coefficient;
    }
}

class VideoPlaneBands : public bitmaptest::WorkerPoolTest {};

TEST_F(VideoPlaneBands, ZeroOneAndThreeWorkersGiveTheSamePixels) {
    // Both managers share this lock; being declared first, it is destroyed after them.
    platform::SpinLock reservations;
    BackgroundThreadManager two(reservations, 2);
    BackgroundThreadManager four(reservations, 4);
    const YuvPicture picture(97, 203);
    const YuvCoefficients coefficients = yuvCoefficients(yuvDecodingMatrix(YuvMatrix::kBt709, false));
    const size_t size = static_cast<size_t>(picture.width * picture.height);
    // The conversion without a pool, which must report 0 bands, is the reference for every banded
    // run.
    std::vector<uint32_t> alone(size, 0);
    ASSERT_EQ(VideoPlaneRows::convert(nullptr, picture.planes(), coefficients,
                                      {reinterpret_cast<uint8_t*>(alone.data()), picture.width * 4}, 0, picture.height),
              0);
    // The expected band count depends on the rows left after clipping. From row 10, 63 rows use no
    // worker and 64 use three; 64 rows from row 200 clip to 3 and use none. A start at the
    // picture's end or a negative start converts nothing.
    struct Case {
        BackgroundThreadManager* pool;
        int32_t firstRow;
        int32_t rowCount;
        int32_t bands;
    } cases[] = {
        {&two, 0, picture.height, 1},  {&four, 0, picture.height, 3},  {&four, 0, 1000, 3},
        {&four, 10, 63, 0},            {&four, 10, 64, 3},             {&four, 200, 64, 0},
        {&four, 203, 64, 0},           {&four, -1, 64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowCount);
        // Zero marks an untouched pixel, so a write outside the requested rows shows up.
        std::vector<uint32_t> banded(size, 0);
        EXPECT_EQ(VideoPlaneRows::convert(c.pool, picture.planes(), coefficients,
                                          {reinterpret_cast<uint8_t*>(banded.data()), picture.width * 4}, c.firstRow,
                                          c.rowCount),
                  c.bands);
        // The rows asked for (clipped to the picture) are converted exactly as alone; no other row is touched.
        for (int32_t row = 0; row < picture.height; ++row) {
            // The first test matters for the start of -1: without it rows 0 to 62 would count as
            // requested. A count of 1000 needs no clipping here, since the loop stops at the
            // picture's height.
            const bool inside = c.firstRow >= 0 && row >= c.firstRow && row < c.firstRow + c.rowCount;
            for (int32_t x = 0; x < picture.width; ++x) {
                // The destination address is that of the picture's row 0, whatever the first row:
                // a run from row 10 begins writing at index 970.
                const size_t i = static_cast<size_t>(row * picture.width + x);
                ASSERT_EQ(banded[i], inside ? alone[i] : 0u) << row << "," << x;
            }
        }
    }
    // Every worker went back to the pool.
    EXPECT_EQ(four.acquireWorkers(15, nullptr, false), 3);
}

}  // namespace
}  // namespace lumio
