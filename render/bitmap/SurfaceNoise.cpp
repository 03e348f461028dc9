/*
 * Writes seeded random pixels or Perlin noise into a locked rectangle of a surface, and copies or
 * recolours pixels in a scattered but repeatable order. Noise and Perlin tables both run on one
 * generator whose state is handed from draw to draw, so the number and order of draws decide the
 * picture. For Perlin noise the tables are built first, then each pixel's octaves are summed per
 * channel, scaled to a byte range and clamped. The dissolve has a shift register of its own and
 * answers its state, so that a transition can be spread over several calls.
 */
#include "render/bitmap/SurfaceNoise.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "base/geom/ColorTransform.h"
#include "render/bitmap/LockedSurfaceWords.h"

namespace lumio {

namespace {

// States run from 1 to kGeneratorMaxState. Both 0 and the modulus step to the modulus and stay
// there, so seeds are brought into the range before the first draw.
constexpr int32_t kGeneratorModulus = 0x7FFFFFFF;
constexpr int32_t kGeneratorMaxState = 0x7FFFFFFE;

// Galois LFSR tap masks by register length in bits (0 and 1 have none).
constexpr uint32_t kDissolveTaps[33] = {
    0,          0,          0x3,        0x6,        0xC,        0x14,       0x30,       0x60,      0xB8,
    0x110,      0x240,      0x500,      0xCA0,      0x1B00,     0x3500,     0x6000,     0xB400,    0x12000,
    0x20400,    0x72000,    0x90000,    0x140000,   0x300000,   0x420000,   0xD80000,   0x1200000, 0x3880000,
    0x7200000,  0x9000000,  0x14000000, 0x32800000, 0x48000000, 0xA3000000,
};

// Added to each lattice coordinate. It is 16 · 256, so after masking to the table size the cell is
// the same as without it.
constexpr double kPerlinOffset = 4096.0;
constexpr int32_t kPerlinSize = PerlinTables::kSize;

// Tiling state of one axis while octaves are summed.
struct PerlinStitch {
    // Lattice cells across the tile at the current octave.
    int32_t width = 0;
    // First lattice index past the tile, with kPerlinOffset included.
    int32_t wrap = 0;
};

// Moves the frequency to the nearer of the two that tile `size` exactly.
double stitchedFrequency(double frequency, int32_t size) {
    // A frequency of 0 would make both ratios below 0 / 0.
    if (frequency == 0) return frequency;
    // Nearer is meant as a ratio: size 100 and frequency 0.034 give 3.4 cells, so lo is 0.03 and
    // hi 0.04; 1.13 against 1.18 picks lo. Below one cell lo is 0, its ratio is infinite and hi is
    // taken.
    const double lo = std::floor(frequency * size) / size;
    const double hi = std::ceil(frequency * size) / size;
    return frequency / lo < hi / frequency ? lo : hi;
}

// The two lattice points around a coordinate and the signed distances from them.
struct PerlinLatticeAxis {
    int32_t b0, b1;
    double r0, r1;
};

PerlinLatticeAxis perlinAxis(double t, const PerlinStitch* stitch) {
    PerlinLatticeAxis axis;
    // Rounding t - 0.5 finds the cell: 4096.25 gives base 4096, r0 0.25 and r1 -0.75. With the
    // default rounding to even, an odd whole t such as 4097 falls in the cell below with r0 1 and
    // r1 0, which interpolates to the same lattice point.
    const long base = std::lrint(t - 0.5);
    axis.b0 = static_cast<int32_t>(base);
    axis.b1 = axis.b0 + 1;
    axis.r0 = t - static_cast<double>(base);
    axis.r1 = axis.r0 - 1.0;
    if (stitch != nullptr) {
        // The wrap comes before the mask because it compares indices that still hold the offset.
        // In the tile's last cell only b1 reaches wrap and goes back to the first lattice point,
        // which makes the opposite edges meet.
        if (axis.b0 >= stitch->wrap) axis.b0 -= stitch->width;
        if (axis.b1 >= stitch->wrap) axis.b1 -= stitch->width;
    }
    axis.b0 &= kPerlinSize - 1;
    axis.b1 &= kPerlinSize - 1;
    return axis;
}

double perlinLerp(double t, double a, double b) { return a + t * (b - a); }

// What stays the same for all pixels of one call. The tables alone take about 34 KB, so the caller
// keeps it on the heap.
struct PerlinSetup {
    PerlinTables tables;
    double fx = 0, fy = 0;
    bool stitch = false;
    PerlinStitch startX, startY;
    int32_t channelCount = 0;
    bool hasAlphaChannel = false;
};

// The sums of one pixel's octaves, one per computed channel.
void perlinPixelSums(const PerlinSetup& setup, const PerlinNoiseParams& params, int32_t x, int32_t y,
                     double sums[PerlinTables::kChannels]) {
    // Copies, because the octaves double them and the next pixel must start from the first octave
    // again.
    PerlinStitch sx = setup.startX, sy = setup.startY;
    double scale = 1.0;
    // Each octave doubles the frequency and halves the weight: 255, 127.5, 63.75 and so on. The
    // results are added to sums, so the caller must pass zeros.
    for (int32_t octave = 0; octave < params.numOctaves; ++octave, scale *= 2) {
        const double ox = params.offsetsX != nullptr ? params.offsetsX[octave] : 0.0;
        const double oy = params.offsetsY != nullptr ? params.offsetsY[octave] : 0.0;
        const PerlinLatticeAxis ax = perlinAxis((x + ox) * setup.fx * scale + kPerlinOffset, setup.stitch ? &sx : nullptr);
        const PerlinLatticeAxis ay = perlinAxis((y + oy) * setup.fy * scale + kPerlinOffset, setup.stitch ? &sy : nullptr);
        const int32_t* lattice = setup.tables.lattice;
        const int32_t i0 = lattice[ax.b0], i1 = lattice[ax.b1];
        // A lattice value plus a masked index reaches at most 255 + 255 = 510, which is why the
        // tables are repeated past 256 instead of masking again here.
        const int32_t b00 = lattice[i0 + ay.b0], b10 = lattice[i1 + ay.b0];
        const int32_t b01 = lattice[i0 + ay.b1], b11 = lattice[i1 + ay.b1];
        // Smooths the blend so that its slope is 0 at both lattice points and cell borders do not
        // show.
        const double easeX = ax.r0 * ax.r0 * (3.0 - 2.0 * ax.r0);
        const double easeY = ay.r0 * ay.r0 * (3.0 - 2.0 * ay.r0);
        const double weight = 255.0 / scale;
        for (int32_t n = 0; n < setup.channelCount; ++n) {
            const auto& g = setup.tables.gradient[n];
            const double a = perlinLerp(easeX, ax.r0 * g[b00][0] + ay.r0 * g[b00][1], ax.r1 * g[b10][0] + ay.r0 * g[b10][1]);
            const double b = perlinLerp(easeX, ax.r0 * g[b01][0] + ay.r1 * g[b01][1], ax.r1 * g[b11][0] + ay.r1 * g[b11][1]);
            const double noise = perlinLerp(easeY, a, b);
            // Fractal noise keeps the sign; turbulence folds negative values up, which creases the
            // picture where the noise crosses 0.
            sums[n] += weight * (params.fractalNoise ? noise : std::fabs(noise));
        }
        if (setup.stitch) {
            sx.width *= 2;
            // Keeps wrap equal to width + 4096 while width doubles: width 4 and wrap 4100 become 8
            // and 2 · 4100 - 4096 = 4104.
            sx.wrap = 2 * sx.wrap - static_cast<int32_t>(kPerlinOffset);
            sy.width *= 2;
            sy.wrap = 2 * sy.wrap - static_cast<int32_t>(kPerlinOffset);
        }
    }
}

// Fractal sums are centred on 0 and mapped by (sum + 255) / 2: -255 gives 0, 0 gives 127, 255
// gives 255. More octaves can pass these limits, so the caller clamps.
int32_t perlinChannelValue(double sum, bool fractalNoise) {
    return fractalNoise ? static_cast<int32_t>(std::lrint(sum + 255.0)) >> 1 : static_cast<int32_t>(std::lrint(sum));
}

// Bits needed to hold value: 99 needs 7, 0 needs 0.
int32_t dissolveBitLength(uint32_t value) { return 32 - std::countl_zero(value); }

}  // namespace

int32_t minimalStandardNext(int32_t state) {
    // The split keeps both products inside int32; the larger is at most 16807 · 127772 =
    // 2147464004. A result below 1 is lifted by the modulus: state 127773 gives 0 - 2836, so
    // 2147480811.
    const int32_t next = 16807 * (state % 127773) - 2836 * (state / 127773);
    return next < 1 ? next + kGeneratorModulus : next;
}

void surfaceNoise(BitmapSurface& surface, const SRECT& rect, int32_t seed, uint32_t low, uint32_t high,
                  uint32_t channelOptions, bool grayScale) {
    if (!surface.isValid()) return;
    LockedSurfaceWords words(surface, rect);
    if (!words.ready()) return;
    int32_t state = seed == 0 ? 1 : seed;
    // The unsigned comparison also catches negative seeds, so they all start from the same state
    // as the largest seed.
    if (static_cast<uint32_t>(state) > static_cast<uint32_t>(kGeneratorMaxState)) state = kGeneratorMaxState;
    // Both ends are included: low 10 and high 20 give a range of 11. Relies on low <= high <= 255,
    // which keeps the divisor in draw above 0 and each value within a byte.
    const uint32_t range = high - low + 1;
    auto draw = [&] {
        state = minimalStandardNext(state);
        return low + static_cast<uint32_t>(state) % range;
    };
    const bool transparent = !isOpaqueWordSurface(surface);
    for (int32_t y = rect.ymin; y < rect.ymax; ++y) {
        for (int32_t x = rect.xmin; x < rect.xmax; ++x) {
            uint32_t red = 0, green = 0, blue = 0;
            if (grayScale) {
                red = green = blue = draw();
            } else {
                // An unselected channel takes no draw, so changing the options also changes the
                // values the other channels get.
                if ((channelOptions & kNoiseRed) != 0) red = draw();
                if ((channelOptions & kNoiseGreen) != 0) green = draw();
                if ((channelOptions & kNoiseBlue) != 0) blue = draw();
            }
            const uint32_t color = kOpaqueAlphaBits | red << 16 | green << 8 | blue;
            if (!transparent) {
                words.at(x, y) = color;
                continue;
            }
            const uint32_t alpha = (channelOptions & kNoiseAlpha) != 0 ? draw() : 255;
            words.at(x, y) = argbScale(color, alpha);
        }
    }
}

void surfacePerlinNoise(BitmapSurface& surface, const SRECT& rect, const PerlinNoiseParams& params) {
    if (!surface.isValid()) return;
    LockedSurfaceWords words(surface, rect);
    if (!words.ready()) return;
    auto setup = std::make_unique<PerlinSetup>();
    // The base is the size of a lattice cell in pixels, its sign ignored. A base of 0 gives
    // frequency 0, and the noise does not vary along that axis.
    setup->fx = params.baseX == 0 ? 0.0 : 1.0 / std::fabs(params.baseX);
    setup->fy = params.baseY == 0 ? 0.0 : 1.0 / std::fabs(params.baseY);

    buildPerlinTables(setup->tables, params.seed);

    const int32_t width = rect.xmax - rect.xmin;
    const int32_t height = rect.ymax - rect.ymin;
    if (params.stitch && width > 0 && height > 0) {
        setup->stitch = true;
        // The frequency is adjusted first, so that the cell count is whole and lrint only removes
        // floating-point error. A width of 100 with base 30 has 3.33 cells: the frequency becomes
        // 0.03, width 3 and wrap 4099.
        setup->fx = stitchedFrequency(setup->fx, width);
        setup->fy = stitchedFrequency(setup->fy, height);
        setup->startX.width = static_cast<int32_t>(std::lrint(setup->fx * width));
        setup->startX.wrap = setup->startX.width + static_cast<int32_t>(kPerlinOffset);
        setup->startY.width = static_cast<int32_t>(std::lrint(setup->fy * height));
        setup->startY.wrap = setup->startY.width + static_cast<int32_t>(kPerlinOffset);
    }

    // Computed channels: the colour ones (one for grey), then alpha on a transparent surface.
    uint32_t colorBits[3] = {0, 0, 0};
    int32_t colorChannels = 0;
    if (params.grayScale) {
        colorChannels = 1;
    } else {
        for (uint32_t bit : {kNoiseRed, kNoiseGreen, kNoiseBlue})
            if ((params.channelOptions & bit) != 0) colorBits[colorChannels++] = bit;
    }
    // Alpha takes the table after the last colour in use, so its pattern depends on how many
    // colours are selected. Three colours and alpha fill the four tables exactly.
    setup->hasAlphaChannel = !isOpaqueWordSurface(surface) && (params.channelOptions & kNoiseAlpha) != 0;
    setup->channelCount = colorChannels + (setup->hasAlphaChannel ? 1 : 0);

    // Positions count from the corner of the rectangle, so the pattern moves with rect.
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            double sums[PerlinTables::kChannels] = {0, 0, 0, 0};
            perlinPixelSums(*setup, params, x, y, sums);
            int32_t values[PerlinTables::kChannels];
            for (int32_t n = 0; n < setup->channelCount; ++n) values[n] = perlinChannelValue(sums[n], params.fractalNoise);
            const int32_t alpha = setup->hasAlphaChannel ? std::clamp(values[colorChannels], 0, 255) : 255;
            int32_t red = 0, green = 0, blue = 0;
            if (params.grayScale) {
                red = green = blue = values[0];
            } else {
                for (int32_t n = 0; n < colorChannels; ++n) {
                    if (colorBits[n] == kNoiseRed) red = values[n];
                    if (colorBits[n] == kNoiseGreen) green = values[n];
                    if (colorBits[n] == kNoiseBlue) blue = values[n];
                }
            }
            // Limiting each colour to alpha keeps the pixel valid as premultiplied: alpha 100 with
            // red 180 stores 100.
            words.at(rect.xmin + x, rect.ymin + y) =
                static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(std::clamp(red, 0, alpha)) << 16 |
                static_cast<uint32_t>(std::clamp(green, 0, alpha)) << 8 | static_cast<uint32_t>(std::clamp(blue, 0, alpha));
        }
    }
}

// Gradients of unit length from pairs of draws; a zero-length pair stays (0, 0) rather than dividing
// by zero. Then the lattice is shuffled and both repeated.
void buildPerlinTables(PerlinTables& tables, int32_t seed) {
    // Zero and negative seeds map to positive states: 0 gives 1, -5 gives 6. The remainder is
    // taken before the subtraction, so INT32_MIN does not overflow. The next line then only lowers
    // 0x7FFFFFFF by one.
    int32_t state = seed > 0 ? seed : 1 - seed % kGeneratorMaxState;
    state = std::min(state, kGeneratorMaxState);
    // All four channels are drawn however many are used, so the tables depend on the seed alone.
    for (auto& channel : tables.gradient) {
        for (int32_t i = 0; i < kPerlinSize; ++i) {
            tables.lattice[i] = i;
            double g[2];
            for (double& component : g) {
                state = minimalStandardNext(state);
                // A remainder of 0..511 becomes -1 to just under 1 in steps of 1/256.
                component = static_cast<double>((state % (2 * kPerlinSize)) - kPerlinSize) / kPerlinSize;
            }
            const double length = std::sqrt(g[0] * g[0] + g[1] * g[1]);
            channel[i][0] = length == 0 ? 0.0 : g[0] / length;
            channel[i][1] = length == 0 ? 0.0 : g[1] / length;
        }
    }
    // Swapping keeps each of 0..255 in the lattice exactly once. The draws go on from the
    // gradients' state, so the shuffle must follow them.
    for (int32_t i = kPerlinSize - 1; i > 0; --i) {
        state = minimalStandardNext(state);
        std::swap(tables.lattice[i], tables.lattice[state % kPerlinSize]);
    }
    // Must run upwards: the last two steps read entries 256 and 257, which the first two wrote.
    for (int32_t i = 0; i < kPerlinSize + 2; ++i) {
        tables.lattice[kPerlinSize + i] = tables.lattice[i];
        for (auto& channel : tables.gradient) {
            channel[kPerlinSize + i][0] = channel[i][0];
            channel[kPerlinSize + i][1] = channel[i][1];
        }
    }
}


uint32_t surfacePixelDissolve(BitmapSurface& source, const SRECT& sourceRect, BitmapSurface* destination,
                              PixelPoint destPoint, uint32_t seed, uint32_t numPixels, uint32_t color) {
    // This and the other early exits answer the seed unchanged, before a destination pixel is
    // touched.
    if (destination == nullptr || !isWordSurface(*destination)) return seed;
    SRECT srcClip, dstClip;
    if (!clipCopyRects(source.width(), source.height(), destination->width(), destination->height(), sourceRect,
                       destPoint, srcClip, dstClip))
        return seed;
    const bool sameSurface = &source == destination;
    const int32_t w = srcClip.xmax - srcClip.xmin;
    const int32_t h = srcClip.ymax - srcClip.ymin;

    // A source of another format is read from a copy in the destination's format.
    std::unique_ptr<MemoryBitmapSurface> converted;
    BitmapSurface* reader = &source;
    if (source.format() != destination->format()) {
        converted = MemoryBitmapSurface::create(w, h, destination->format());
        if (!converted) return seed;
        const CopySource from = CopySource::fromSurface(source);
        (void)copyRect(from, *converted, srcClip, PixelPoint{0, 0}, nullptr, nullptr, true, nullptr, nullptr);
        reader = converted.get();
        // The copy starts at (0, 0), so the clip is rebased, but only after copyRect has used the
        // old one.
        srcClip = {0, w, 0, h};
    }
    LockedSurfaceWords target(*destination, dstClip);
    LockedSurfaceWords from(*reader, srcClip);
    if (!target.ready() || !from.ready()) return seed;

    // The register holds the column in its low bits and the row above them. A clip of 100 × 60
    // takes 7 + 6 = 13 bits.
    const int32_t columnBits = dissolveBitLength(static_cast<uint32_t>(w - 1));
    const int32_t bits = columnBits + dissolveBitLength(static_cast<uint32_t>(h - 1));
    if (w == 1 || h == 1 || bits > 32) return seed;
    if (isOpaqueWordSurface(*destination)) color |= kOpaqueAlphaBits;
    auto process = [&](int32_t x, int32_t y) {
        if (sameSurface)
            from.at(srcClip.xmin + x, srcClip.ymin + y) = color;
        else
            target.at(dstClip.xmin + x, dstClip.ymin + y) = from.at(srcClip.xmin + x, srcClip.ymin + y);
    };
    // The register never holds 0, so position (0, 0) is done apart from its sequence.
    process(0, 0);
    const uint32_t mask = kDissolveTaps[bits];
    const uint32_t columnMask = (uint32_t{1} << columnBits) - 1;
    // A register of 0 would stay 0 for good, so seed 0 starts at the mask. For 100 × 60 that is
    // 0x1B00, which gives column 0 and row 54.
    uint32_t state = seed == 0 ? mask : seed;
    for (uint32_t counted = 0; counted < numPixels;) {
        const uint32_t x = state & columnMask;
        const uint32_t y = state >> columnBits;
        // The register also visits positions outside the clip when the sides are not powers of
        // two; those are skipped without being counted.
        if (x < static_cast<uint32_t>(w) && y < static_cast<uint32_t>(h)) {
            process(static_cast<int32_t>(x), static_cast<int32_t>(y));
            ++counted;
        }
        state = (state >> 1) ^ ((state & 1) != 0 ? mask : 0);
    }
    // This state has not been processed yet, so passing it as the next seed neither repeats nor
    // drops a position, apart from (0, 0).
    return state;
}

}  // namespace lumio
