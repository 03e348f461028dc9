// The twin of vertex_bench.ls in C++: 40,000 vertices of 20 bytes (two position floats, two texture
// coordinate floats, four colour bytes) copied into a second buffer with the positions through the
// same matrix, computed in doubles and stored as floats as the script's; prints the milliseconds of one
// copy (the best of the runs) and the same checksum.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kQuads = 10000;
constexpr int kVertices = kQuads * 4;
constexpr int kVertexSize = 20;
constexpr int kRuns = 40;

struct Matrix {
    double a, b, c, d, tx, ty;
};

void copyThrough(const std::vector<uint8_t>& source, std::vector<uint8_t>& target, const Matrix& m) {
    std::memcpy(target.data(), source.data(), source.size());
    for (size_t at = 0; at < target.size(); at += kVertexSize) {
        float xy[2];
        std::memcpy(xy, target.data() + at, sizeof xy);
        const double x = xy[0], y = xy[1];
        const float moved[2] = {static_cast<float>(m.a * x + m.c * y + m.tx), static_cast<float>(m.d * y + m.b * x + m.ty)};
        std::memcpy(target.data() + at, moved, sizeof moved);
    }
}

}  // namespace

int main() {
    std::vector<uint8_t> source(static_cast<size_t>(kVertices) * kVertexSize), target(source.size());
    for (int i = 0; i < kVertices; ++i) {
        const float fields[4] = {static_cast<float>(i % 100), static_cast<float>(i / 100), static_cast<float>(i & 1),
                                 static_cast<float>((i >> 1) & 1)};
        const uint8_t colour[4] = {0x33, 0x66, 0x99, 0xff};
        std::memcpy(source.data() + static_cast<size_t>(i) * kVertexSize, fields, sizeof fields);
        std::memcpy(source.data() + static_cast<size_t>(i) * kVertexSize + 16, colour, sizeof colour);
    }
    const Matrix matrix{0.5, 0.25, -0.25, 0.5, 10, 20};
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        copyThrough(source, target, matrix);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    double checksum = 0;
    for (int v = 0; v < kVertices; v += 97) {
        float x = 0;
        std::memcpy(&x, target.data() + static_cast<size_t>(v) * kVertexSize, sizeof x);
        checksum += x;
    }
    std::printf("copyTo %.3f %.17g\n", best, checksum);
    return 0;
}
