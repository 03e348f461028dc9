#pragma once

#include <memory>
#include <vector>

#include "render/filters/NativeBitmapFilter.h"

namespace lumio {

class FilterRecordStream;
class LegacyFilterArguments;

// Each pixel as a weighted sum of its neighbours under a matrix of up to 15 x 15 weights, divided,
// biased, with the edges clamped or read as a default colour, optionally keeping the source alpha.
class NativeConvolutionFilter final : public NativeBitmapFilter {
public:
    NativeConvolutionFilter() : NativeBitmapFilter(FilterKind::Convolution) {}
    // Arguments matrixX, matrixY, matrix, divisor (the weights' sum when absent), bias, preserveAlpha,
    // clamp, color, alpha.
    explicit NativeConvolutionFilter(const LegacyFilterArguments& arguments);
    // The movie record: sizes, divisor, bias, weights, default colour and flags.
    explicit NativeConvolutionFilter(FilterRecordStream& record);

    [[nodiscard]] int32_t matrixX() const { return matrixX_; }
    [[nodiscard]] int32_t matrixY() const { return matrixY_; }
    [[nodiscard]] int32_t capacity() const { return static_cast<int32_t>(weights_.size()); }
    // The first `capacity` weights, row-major.
    [[nodiscard]] const std::vector<float>& weights() const { return weights_; }
    [[nodiscard]] float divisor() const { return divisor_; }
    [[nodiscard]] float bias() const { return bias_; }
    [[nodiscard]] bool preserveAlpha() const { return preserveAlpha_; }
    [[nodiscard]] bool clamp() const { return clamp_; }
    [[nodiscard]] uint32_t color() const { return color_; }

    // trunc(value) within [0, 15], the other size kept; ignored while busy.
    void setMatrixX(double value);
    void setMatrixY(double value);
    // Sets the sizes; the weights grow (zeroed) when x * y exceeds the capacity, else stay.
    void resize(int32_t x, int32_t y);
    // Fills `capacity` weights from the values (missing ones 0).
    void setMatrix(const std::vector<double>& values);
    // The legacy classes' form: the values become the stored weights, as many as given, then grown
    // (zeroed) to matrixX * matrixY.
    void replaceMatrix(std::vector<float> values);
    void setDivisor(double value) { divisor_ = static_cast<float>(value); }
    void setBias(double value) { bias_ = static_cast<float>(value); }
    void setPreserveAlpha(bool value) { preserveAlpha_ = value; }
    void setClamp(bool value) { clamp_ = value; }
    void setColor(uint32_t rgb) { color_ = (color_ & 0xff000000u) | (rgb & 0xffffffu); }
    void setAlpha(double alpha);
    [[nodiscard]] bool busy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }

    [[nodiscard]] bool computeBounds(const SRECT& sourceBounds, const SRECT& changed, SRECT& out, int32_t unit,
                                     FilterScale scale) const override;
    [[nodiscard]] bool applyFilter(const FilterApply& call) const override;
    [[nodiscard]] std::unique_ptr<NativeBitmapFilter> clone() const override;
    [[nodiscard]] bool equals(const NativeBitmapFilter& other) const override;

private:
    struct Band;
    static void runBand(void* band, int32_t firstRow, int32_t endRow);

    int32_t matrixX_ = 0;
    int32_t matrixY_ = 0;
    std::vector<float> weights_;
    float divisor_ = 1.0f;
    float bias_ = 0.0f;
    bool preserveAlpha_ = true;
    bool clamp_ = true;
    uint32_t color_ = 0;
    bool busy_ = false;
};

// An alpha byte of a script value: trunc(clamp(a, 0, 1) * 255), NaN giving 0.
[[nodiscard]] uint32_t clampedAlphaByteOf(double alpha);

}  // namespace lumio
