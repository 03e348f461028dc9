// Motion compensated prediction of one 8x8 block from a reference picture: whole-sample copies, the
// two-tap and four-tap filters and the edge filter of the fetched reference area.
#include "media/video/vp6/Vp6MotionCompensation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "media/video/vp6/Vp6DecoderState.h"
#include "media/video/vp6/Vp6Tables.h"

namespace lumio {

namespace {

inline uint8_t clampSample(int32_t v) { return uint8_t(std::clamp(v, 0, 255)); }

// Integer part of a vector component, rounded toward zero.
inline int32_t wholePart(int32_t component, int32_t shift) {
    // Division truncates where a shift would take the floor: -5 with shift 2 gives -1, not -2.
    // predictBlock makes up the difference when it sets the filter origin.
    const int32_t divisor = 1 << shift;
    return component / divisor;
}

// Copies the 12x12 area whose first sample is at (x, y) of a width x height plane into fetch (row
// stride 16), taking every sample outside the plane from the nearest edge sample.
void fetchReplicatingEdges(const uint8_t* plane, ptrdiff_t stride, int32_t width, int32_t height, int32_t x,
                           int32_t y, uint8_t* fetch) {
    for (int32_t row = 0; row < 12; ++row) {
        const uint8_t* line = plane + ptrdiff_t{std::clamp(y + row, 0, height - 1)} * stride;
        for (int32_t column = 0; column < 12; ++column) {
            fetch[16 * row + column] = line[std::clamp(x + column, 0, width - 1)];
        }
    }
}

}  // namespace

int32_t vp6EdgeCorrection(int32_t v, int32_t limit) {
    const int32_t u = std::abs(v);
    int32_t f = 0;
    // The correction rises up to the limit and falls back to 0 at twice the limit, so large steps
    // stay as they are. With limit 10, 6 gives 6, 14 gives 6 and 20 gives 0.
    if (u <= limit) {
        f = u;
    } else if (u < 2 * limit) {
        f = 2 * limit - u;
    }
    return v < 0 ? -f : f;
}

// Smooths across the boundary between samples[-step] and samples[0], for `count` positions spaced
// by `along`. Each reads two samples on either side but changes only the two that touch the
// boundary.
void vp6EdgeFilter(uint8_t* samples, ptrdiff_t step, ptrdiff_t along, int32_t count, int32_t limit) {
    for (int32_t line = 0; line < count; ++line) {
        uint8_t* d = samples + line * along;
        const int32_t a = d[-2 * step];
        const int32_t b = d[-step];
        const int32_t e = d[step];
        // For 100, 100 | 108, 108 this is (-8 + 24 + 4) >> 3 = 2, so with a limit of at least 2
        // the middle pair becomes 102 and 106.
        const int32_t v = (a - e + 3 * (d[0] - b) + 4) >> 3;
        const int32_t f = vp6EdgeCorrection(v, limit);
        d[-step] = clampSample(b + f);
        d[0] = clampSample(d[0] - f);
    }
}

uint32_t vp6BlockVariance(const uint8_t* base, ptrdiff_t stride) {
    uint32_t sum = 0;
    uint32_t squares = 0;
    for (int32_t y = 0; y < 8; y += 2) {
        for (int32_t x = 0; x < 8; x += 2) {
            const uint32_t s = base[y * stride + x];
            sum += s;
            squares += s * s;
        }
    }
    // With 16 samples, this is the variance scaled to whole numbers: eight samples of 0 and eight
    // of 16 give (32768 - 16384) >> 8 = 64. The difference can't be negative, so the unsigned
    // subtraction doesn't wrap.
    return (16 * squares - sum * sum) >> 8;
}

void vp6BilinearPrediction(const uint8_t* origin, ptrdiff_t stride, int32_t fx, int32_t fy, uint8_t out[64]) {
    // Fractions are in eighths and each weight pair adds up to 128. With fx = 2 the weights are 96
    // and 32, so samples 100 and 108 give 13120 >> 7 = 102.
    const int32_t x0 = 128 - 16 * fx, x1 = 16 * fx;
    const int32_t y0 = 128 - 16 * fy, y1 = 16 * fy;
    if (fy == 0 || fx == 0) {
        const ptrdiff_t next = fy == 0 ? 1 : stride;
        const int32_t t0 = fy == 0 ? x0 : y0;
        const int32_t t1 = fy == 0 ? x1 : y1;
        for (int32_t y = 0; y < 8; ++y) {
            const uint8_t* s = origin + y * stride;
            for (int32_t x = 0; x < 8; ++x) out[8 * y + x] = uint8_t((t0 * s[x] + t1 * s[x + next] + 64) >> 7);
        }
        return;
    }
    // Nine rows, because the last output row blends with the one below it.
    int32_t first[9 * 8];
    for (int32_t y = 0; y < 9; ++y) {
        const uint8_t* s = origin + y * stride;
        for (int32_t x = 0; x < 8; ++x) first[8 * y + x] = (x0 * s[x] + x1 * s[x + 1] + 64) >> 7;
    }
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            out[8 * y + x] = uint8_t((y0 * first[8 * y + x] + y1 * first[8 * (y + 1) + x] + 64) >> 7);
        }
    }
}

void vp6FourTapPrediction(const uint8_t* origin, ptrdiff_t stride, int32_t fx, int32_t fy, int32_t filterSet,
                          uint8_t out[64]) {
    const int16_t* h = kVp6FourTapFilters[filterSet][fx];
    const int16_t* v = kVp6FourTapFilters[filterSet][fy];
    auto tap = [](const int16_t* t, int32_t a, int32_t b, int32_t c, int32_t d) {
        return clampSample((t[0] * a + t[1] * b + t[2] * c + t[3] * d + 64) >> 7);
    };
    if (fy == 0 || fx == 0) {
        const ptrdiff_t next = fy == 0 ? 1 : stride;
        const int16_t* t = fy == 0 ? h : v;
        for (int32_t y = 0; y < 8; ++y) {
            const uint8_t* s = origin + y * stride;
            for (int32_t x = 0; x < 8; ++x) out[8 * y + x] = tap(t, s[x - next], s[x], s[x + next], s[x + 2 * next]);
        }
        return;
    }
    // Eight output rows need one row above and two below, so the first pass starts at picture row
    // -1 and makes 11. Its results are clamped to bytes before the second pass.
    uint8_t first[11 * 8];
    for (int32_t y = 0; y < 11; ++y) {
        const uint8_t* s = origin + (y - 1) * stride;
        for (int32_t x = 0; x < 8; ++x) first[8 * y + x] = tap(h, s[x - 1], s[x], s[x + 1], s[x + 2]);
    }
    for (int32_t y = 0; y < 8; ++y) {
        // Row y + 1 of the first pass is picture row y, which leaves the row above at f - 8.
        const uint8_t* f = first + 8 * (y + 1);
        for (int32_t x = 0; x < 8; ++x) out[8 * y + x] = tap(v, f[x - 8], f[x], f[x + 8], f[x + 16]);
    }
}

// Splits the vector into whole samples and a fraction, chooses where to read from, then copies or
// filters into block.prediction.
void Vp6DecoderState::predictBlock(Vp6BlockRecord& block) {
    const Vp6FrameBuffer& reference = referenceOf(block.mode);
    const uint8_t* plane = block.plane == 0 ? reference.y : block.plane == 1 ? reference.u : reference.v;
    const bool luma = block.plane == 0;
    const int32_t vx = block.vector.x;
    const int32_t vy = block.vector.y;
    const int32_t ix = wholePart(vx, block.vectorShift);
    const int32_t iy = wholePart(vy, block.vectorShift);

    // Where the prediction is read: the picture, or a copy of the 12x12 area the filters can reach,
    // with its grid edges smoothed when the loop filter is on. The luma vectors are limited to the
    // border; the chroma vector of four luma vectors can reach past it, so such an area is copied
    // with the edge samples replicated.
    const uint8_t* base = plane + block.offset + ptrdiff_t{iy} * block.stride + ix;
    ptrdiff_t stride = block.stride;
    const int32_t planeWidth = luma ? reference.width : reference.chromaWidth;
    const int32_t planeHeight = luma ? reference.height : reference.chromaHeight;
    const int32_t border = luma ? reference.border : reference.border / 2;
    // The filters reach from 2 samples before the block to 2 after it, hence 2 + 8 + 2 = 12 in
    // each direction.
    const int32_t areaX = block.pixelX + ix - 2;
    const int32_t areaY = block.pixelY + iy - 2;
    const bool outside = areaX < -border || areaX + 12 > planeWidth + border || areaY < -border ||
                         areaY + 12 > planeHeight + border;
    const bool smoothed = header_.profile != 0 && header_.loopFilter != 0;
    if (outside) {
        fetchReplicatingEdges(plane, stride, planeWidth, planeHeight, areaX, areaY, block.fetch);
    } else if (smoothed) {
        // The smoothing works on a copy, so the reference picture stays unchanged for other blocks
        // that predict from it.
        const uint8_t* area = base - 2 * stride - 2;
        for (int32_t row = 0; row < 12; ++row) std::memcpy(block.fetch + 16 * row, area + row * stride, 12);
    }
    if (smoothed) {
        const int32_t limit = kVp6EdgeFilterLimits[header_.quantizer];
        // (-ix) & 7 is the distance from the block's start to the next multiple of 8: ix = 3 gives
        // 5, column 7 of the fetched area. The second call then works on samples the first may
        // have changed.
        if ((ix & 7) != 0) vp6EdgeFilter(block.fetch + 2 + ((-ix) & 7), 1, 16, 12, limit);
        if (((-iy) & 7) != 0) vp6EdgeFilter(block.fetch + 16 * (2 + ((-iy) & 7)), 16, 1, 12, limit);
    }
    if (outside || smoothed) {
        base = block.fetch + 2 * 16 + 2;
        stride = 16;
    }

    // For a negative component the mask yields the fraction above the floor. With shift 2 and mask
    // 3, -5 has whole part -1 and fraction 3; moving the origin back by one gives -2 + 3/4 = -1.25
    // samples. Luma fractions are doubled to reach the filters' eighths.
    int32_t fx = vx & block.vectorMask;
    int32_t fy = vy & block.vectorMask;
    if (luma) {
        fx *= 2;
        fy *= 2;
    }
    if (fx == 0 && fy == 0) {
        for (int32_t row = 0; row < 8; ++row) std::memcpy(block.prediction + 8 * row, base + row * stride, 8);
        return;
    }

    // The filters work from the floor of the vector.
    const uint8_t* origin = base - (vx < 0 && fx != 0 ? 1 : 0) - (vy < 0 && fy != 0 ? stride : 0);
    bool fourTap = false;
    // Chroma blocks, and luma in profile 0, stay with the two-tap filter.
    if (luma && header_.profile != 0) {
        if (header_.filterMode == 1) {
            fourTap = true;
        } else if (header_.filterMode == 2) {
            const int32_t n = header_.maxVectorExponent;
            const int32_t longest = 2 << n;
            // An exponent of 0 turns the length test off. With 3, a component beyond 16 vector
            // units in either direction selects the two-tap filter.
            if (n != 0 && (std::abs(vx) > longest || std::abs(vy) > longest)) {
                fourTap = false;
            } else {
                // A threshold of 0 accepts every block; otherwise the variance, measured at `base`
                // and not at the filter origin, must reach it.
                fourTap = header_.varianceThreshold == 0 ||
                          vp6BlockVariance(base, stride) >= uint32_t(header_.varianceThreshold);
            }
        }
    }
    if (fourTap) {
        vp6FourTapPrediction(origin, stride, fx, fy, header_.filterSelection, block.prediction);
    } else {
        vp6BilinearPrediction(origin, stride, fx, fy, block.prediction);
    }
}

}  // namespace lumio
