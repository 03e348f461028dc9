#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/geom/MATRIX.h"

namespace lumio {

class GPUTextureSource;

// What a GPU fill record paints.
enum class GPUFillKind : int32_t { Solid = 0, Bitmap = 1, Gradient = 2 };

// The per-draw fill record the display list hands the GPU renderer: a solid colour (this class), a
// bitmap or a gradient, each with a morph variant that interpolates between a start and an end
// state as the ratio changes.
class GPURenderParams {
public:
    GPURenderParams() : GPURenderParams(GPUFillKind::Solid) {}
    virtual ~GPURenderParams() = default;
    // Morph records interpolate to the ratio (0..1); the others ignore it.
    virtual void setRatio(float) {}
    // ARGB; translucent when alpha is below 255.
    void setColor(uint32_t argb);

    uint8_t translucent = 0;
    GPUFillKind kind;
    uint32_t color = 0xff000000;

protected:
    explicit GPURenderParams(GPUFillKind k) : kind(k) {}
};

// The interpolation of morph records: t = ratio · 65536 and start + ((t · (end - start) + 0x8000) >> 16).
[[nodiscard]] int32_t morphValue(int32_t start, int32_t end, int32_t t);
// The same per 8-bit channel of an ARGB colour.
[[nodiscard]] uint32_t morphColor(uint32_t start, uint32_t end, int32_t t);

class GPUMorphSolidParams final : public GPURenderParams {
public:
    void setRatio(float ratio) override;

    uint32_t startColor = 0xff000000;
    uint32_t endColor = 0xff000000;
};

class GPUBitmapParams : public GPURenderParams {
public:
    GPUBitmapParams() : GPURenderParams(GPUFillKind::Bitmap) {}
    // A fixed matrix: a, b, c, d from 16.16, translation as it stands; the 2D matrix in force.
    void setMatrix(const MATRIX& m);
    void setFloatMatrix(const std::array<float, 6>& m);
    void set3DMatrix(const std::array<float, 16>& m);

    const void* bitmap = nullptr;  // the bitmap's pixel store record
    const void* secondary = nullptr;
    // What the GPU renderer samples: the bitmap's texture.
    GPUTextureSource* textureSource = nullptr;
    int32_t repeat = 0;
    int32_t smooth = 0;
    uint8_t matrixIs3D = 0;
    // matrix3D holds the texture matrix the renderer derived from `matrix` (cleared when it changes).
    uint8_t textureMatrixCached = 0;
    uint8_t uvtCoords = 0;
    std::array<float, 6> matrix{1, 0, 0, 1, 0, 0};
    std::array<float, 16> matrix3D{};
};

class GPUMorphBitmapParams final : public GPUBitmapParams {
public:
    void setRatio(float ratio) override;

    MATRIX startMatrix;
    MATRIX endMatrix;
};

class GPUGradientParams : public GPURenderParams {
public:
    static constexpr uint32_t kMaxStops = 16;

    GPUGradientParams() : GPURenderParams(GPUFillKind::Gradient) {}
    void setStops(uint32_t count, const uint32_t* colors, const uint8_t* ratios);
    void setSpread(int32_t value);
    void setInterpolation(int32_t value);
    // Clamped to ±125/128: a focal point on the circle has no gradient.
    void setFocalRatio(float value);
    // The gradient square's fixed matrix in the form the ramp shader reads.
    void setGradientMatrix(const MATRIX& m);

    int32_t gradientType = 0;   // 0 linear, 1 radial, 2 focal radial
    int32_t spread = 0;         // 0 pad, 1 repeat, 2 reflect
    int32_t interpolation = 0;  // 1 linear RGB
    float focalRatio = 0.0f;
    uint32_t stopCount = 0;
    std::array<uint8_t, kMaxStops> ratios{};
    std::array<uint32_t, kMaxStops> colors{};
    uint32_t rampKey = 0;
    std::array<float, 6> matrix{1, 0, 0, 1, 0, 0};

protected:
    void updateRampKey();
};

class GPUMorphGradientParams final : public GPUGradientParams {
public:
    void setMorphStops(uint32_t count, const uint32_t* startColors, const uint8_t* startRatios, const uint32_t* endColors,
                       const uint8_t* endRatios);
    void setRatio(float ratio) override;

    MATRIX startMatrix;
    MATRIX endMatrix;
    std::array<uint32_t, kMaxStops> startColors{}, endColors{};
    std::array<uint8_t, kMaxStops> startRatios{}, endRatios{};
    float lastRatio = -1.0f;
};

// Cap and joint styles of strokes.
enum class GPULineCap : int32_t { Round = 0, None = 1, Square = 2 };
enum class GPULineJoin : int32_t { Round = 0, Bevel = 1, Miter = 2 };

// A stroke: the fill that paints it with the width and style of the line.
class GPULineParams {
public:
    virtual ~GPULineParams() = default;
    virtual void setRatio(float ratio);
    void setFill(std::unique_ptr<GPURenderParams> f) { fill = std::move(f); }
    void setWidth(uint32_t w) { width = static_cast<float>(w); }
    // 8.8 fixed; never below 1.
    void setMiterLimit(uint32_t limit);

    std::unique_ptr<GPURenderParams> fill;
    float width = 0.0f;
    float miterLimit = 4.0f;
    GPULineCap startCap = GPULineCap::Round;
    GPULineCap endCap = GPULineCap::Round;
    GPULineJoin join = GPULineJoin::Round;
    int32_t scaleMode = 0;
};

class GPUMorphLineParams final : public GPULineParams {
public:
    void setRatio(float ratio) override;

    uint16_t startWidth = 1;
    uint16_t endWidth = 1;
};

}  // namespace lumio
