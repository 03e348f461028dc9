#include "render/bitmap/decode/JpegDeblock.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace lumio {

namespace {

// The correction limit: small differences pass, larger ones fade out, large ones are real edges.
int32_t deblockClip(int32_t d, int32_t n) {
    const int32_t magnitude = std::abs(d);
    if (magnitude < n) return d;
    if (magnitude < 2 * n) return d < 0 ? -(2 * n - magnitude) : 2 * n - magnitude;
    return 0;
}

uint8_t clampByte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Filters the 14 pixels around one edge: in[0..13] are p6..p0 then q0..q6, read with the given step;
// out receives p3..q3 at the same positions.
void deblockEdge(const uint8_t* in, uint8_t* out, ptrdiff_t step, int32_t n) {
    const auto at = [&](int i) { return static_cast<int32_t>(in[i * step]); };
    const int32_t p6 = at(0), p5 = at(1), p4 = at(2), p3 = at(3), p2 = at(4), p1 = at(5), p0 = at(6);
    const int32_t q0 = at(7), q1 = at(8), q2 = at(9), q3 = at(10), q4 = at(11), q5 = at(12), q6 = at(13);
    const int32_t line[8] = {p3, p2, p1, p0, q0, q1, q2, q3};
    int32_t equalPairs = 0;
    for (int i = 0; i < 7; ++i) equalPairs += line[i] == line[i + 1];
    const auto put = [&](int i, int32_t v) { out[i * step] = clampByte(v); };
    if (equalPairs < 6) {
        const int32_t d = deblockClip((p1 - q1 + 3 * (q0 - p0) + 4) >> 3, n);
        put(6, p0 + d);
        put(7, q0 - d);
        return;
    }
    // A flat area: a running eight-tap average along the line.
    int32_t s = p6 + p5 + p4 + p3 + p2 + p1 + p0 + 4;
    put(3, (s + p3) >> 3);
    s += q0 - p6;
    put(4, (s + p2) >> 3);
    s += q1 - p5;
    put(5, (s + p1) >> 3);
    s += q2 - p4;
    put(6, (s + p0) >> 3);
    put(7, (s + q3 + q0 - p3) >> 3);
    s += q4 + q3 - p2 - p3;
    put(8, (s + q1) >> 3);
    s += q5 - p1;
    put(9, (s + q2) >> 3);
    put(10, (q3 + q6 + s - p0) >> 3);
}

}  // namespace

void deblockPlane(int32_t width, int32_t blockRows, int32_t blockColumns, uint8_t* source, uint8_t* destination,
                  int32_t strength) {
    const int32_t n = std::min(strength / 4, 127);
    const int32_t height = blockRows * 8;
    const size_t bytes = static_cast<size_t>(width) * height;
    // Vertical edges, source into destination.
    std::memcpy(destination, source, bytes);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t column = 1; column < blockColumns; ++column) {
            const ptrdiff_t at = static_cast<ptrdiff_t>(y) * width + column * 8 - 7;
            deblockEdge(source + at, destination + at, 1, n);
        }
    }
    // Horizontal edges, destination back into source.
    std::memcpy(source, destination, bytes);
    for (int32_t row = 1; row < blockRows; ++row) {
        for (int32_t x = 0; x < width; ++x) {
            const ptrdiff_t at = static_cast<ptrdiff_t>(row * 8 - 7) * width + x;
            deblockEdge(destination + at, source + at, width, n);
        }
    }
}

}  // namespace lumio
