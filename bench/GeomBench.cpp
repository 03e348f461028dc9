/*
 * Times three matrix operations over shared pseudo-random samples, once through the lumio
 * functions and, when glm is available, once through glm. Each sample set is built on first use
 * from a fixed seed and kept for the life of the program; the glm benchmarks copy the same floats
 * into glm types before their loops start. The loops walk the matrices by index modulo 256 and
 * hand their results to the benchmark library so that the work is not optimised away.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "base/geom/Matrix3DMath.h"

#if defined(LUMIO_HAVE_GLM)
#include <glm/glm.hpp>
#endif

// The 4x4 hot paths of the 3D script classes against glm on the same data: products, inversion
// and the array transform. Our storage read as glm's column-major matrix is the same transform
// (glm's column vectors are our rows), so both sides compute the same values.

namespace {

using lumio::Float4;
using lumio::Matrix3DValues;

constexpr std::size_t kMatrices = 256;
constexpr std::size_t kVectors = 1024;

// Rotations, scales and translations: invertible matrices of the kind the display list makes.
const std::vector<Matrix3DValues>& sampleMatrices() {
    static const std::vector<Matrix3DValues> samples = [] {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::vector<Matrix3DValues> out(kMatrices);
        for (Matrix3DValues& m : out) {
            // Each scale factor lies between 0.5 and 2.5, never near zero, which keeps the matrix
            // invertible.
            lumio::matrix3DScale(m, true, 1.5f + unit(random), 1.5f + unit(random), 1.5f + unit(random));
            Float4 axis{unit(random), unit(random), unit(random), 0.0f};
            lumio::vector3DNormalize(axis);
            lumio::matrix3DRotationAxisAngle(m, axis, false, unit(random) * 3.0);
            lumio::matrix3DTranslation(m, false, 100 * unit(random), 100 * unit(random), 100 * unit(random));
        }
        return out;
    }();
    return samples;
}

const std::vector<Float4>& sampleVectors() {
    static const std::vector<Float4> samples = [] {
        std::mt19937 random(12);
        std::uniform_real_distribution<float> unit(-500.0f, 500.0f);
        std::vector<Float4> out(kVectors);
        // With w at 1 the translation of a matrix takes part in the transform.
        for (Float4& v : out) v = {unit(random), unit(random), unit(random), 1.0f};
        return out;
    }();
    return samples;
}

void matrix3DMultiply(benchmark::State& state) {
    const auto& matrices = sampleMatrices();
    Matrix3DValues product;
    std::size_t i = 0;
    for (auto _ : state) {
        // Neighbours are multiplied and the index wraps, so the last pair is matrices 255 and 0.
        lumio::matrix3DMultiply(product, matrices[i % kMatrices], matrices[(i + 1) % kMatrices]);
        benchmark::DoNotOptimize(product);
        ++i;
    }
}
BENCHMARK(matrix3DMultiply);

void matrix3DInvert(benchmark::State& state) {
    const auto& matrices = sampleMatrices();
    Matrix3DValues m;
    std::size_t i = 0;
    for (auto _ : state) {
        // The inversion works in place, so each pass takes a fresh copy and leaves the shared
        // samples intact; the copy is part of the measured time.
        m = matrices[i++ % kMatrices];
        benchmark::DoNotOptimize(lumio::matrix3DInvert(m));
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(matrix3DInvert);

void matrix3DTransformVectors4(benchmark::State& state) {
    const auto& matrices = sampleMatrices();
    const auto& vectors = sampleVectors();
    std::vector<Float4> out(kVectors);
    std::size_t i = 0;
    for (auto _ : state) {
        lumio::matrix3DTransformVectors4(matrices[i++ % kMatrices], out, vectors);
        benchmark::DoNotOptimize(out.data());
        // Makes the writes to out count as observed, so none of them can be dropped.
        benchmark::ClobberMemory();
    }
    // One iteration transforms 1024 vectors, so the item rate is vectors per second, as in the glm
    // version.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kVectors));
}
BENCHMARK(matrix3DTransformVectors4);

#if defined(LUMIO_HAVE_GLM)

std::vector<glm::mat4> glmMatrices() {
    std::vector<glm::mat4> out(kMatrices);
    // The 16 floats are copied without a transpose: each group of four that is a row for us
    // becomes a column for glm.
    for (std::size_t i = 0; i < kMatrices; ++i) std::memcpy(&out[i][0][0], sampleMatrices()[i].data(), sizeof(float) * 16);
    return out;
}

void glmMultiply(benchmark::State& state) {
    const std::vector<glm::mat4> matrices = glmMatrices();
    glm::mat4 product;
    std::size_t i = 0;
    for (auto _ : state) {
        // Ours is a·b with row vectors: glm's b·a with column vectors.
        product = matrices[(i + 1) % kMatrices] * matrices[i % kMatrices];
        benchmark::DoNotOptimize(product);
        ++i;
    }
}
BENCHMARK(glmMultiply);

void glmInvert(benchmark::State& state) {
    const std::vector<glm::mat4> matrices = glmMatrices();
    glm::mat4 inverse;
    std::size_t i = 0;
    for (auto _ : state) {
        inverse = glm::inverse(matrices[i++ % kMatrices]);
        benchmark::DoNotOptimize(inverse);
    }
}
BENCHMARK(glmInvert);

void glmTransformVectors4(benchmark::State& state) {
    const std::vector<glm::mat4> matrices = glmMatrices();
    std::vector<glm::vec4> vectors(kVectors), out(kVectors);
    // Relies on Float4 and glm::vec4 both being four packed floats.
    std::memcpy(vectors.data(), sampleVectors().data(), sizeof(float) * 4 * kVectors);
    std::size_t i = 0;
    for (auto _ : state) {
        const glm::mat4& m = matrices[i++ % kMatrices];
        for (std::size_t k = 0; k < kVectors; ++k) out[k] = m * vectors[k];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kVectors));
}
BENCHMARK(glmTransformVectors4);

#endif

}  // namespace
