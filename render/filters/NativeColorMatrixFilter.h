#pragma once

#include <array>

#include "render/filters/NativeBitmapFilter.h"

namespace lumio {

class FilterRecordStream;
class LegacyFilterArguments;

// Maps each pixel's straight colour through a 4 x 5 matrix (rows R', G', B', A'; columns R, G, B, A
// and an offset, in 0 to 255 units). The path is chosen once, when the matrix is set: alpha only,
// integer (entries times 2048) or float.
class NativeColorMatrixFilter final : public NativeBitmapFilter {
public:
    using Matrix = std::array<float, 20>;

    NativeColorMatrixFilter();
    // One optional array argument: its first 20 elements (missing ones 0).
    explicit NativeColorMatrixFilter(const LegacyFilterArguments& arguments);
    // The movie record: 20 little-endian floats.
    explicit NativeColorMatrixFilter(FilterRecordStream& record);

    [[nodiscard]] const Matrix& matrix() const { return matrix_; }
    void setMatrix(const Matrix& matrix);
    [[nodiscard]] bool usesIntegerPath() const { return intPathValid_; }
    [[nodiscard]] bool usesAlphaOnlyPath() const { return alphaOnly_; }
    // Set by the script setter while it converts its argument; a nested set is then ignored.
    [[nodiscard]] bool busy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }

    [[nodiscard]] bool computeBounds(const SRECT& sourceBounds, const SRECT& changed, SRECT& out, int32_t unit,
                                     FilterScale scale) const override;
    [[nodiscard]] bool applyFilter(const FilterApply& call) const override;
    [[nodiscard]] std::unique_ptr<NativeBitmapFilter> clone() const override;
    [[nodiscard]] bool equals(const NativeBitmapFilter& other) const override;

    // One pixel through the matrix: the source pixel as stored (premultiplied when `premultipliedSource`)
    // to a target pixel (premultiplied when `premultipliedTarget`).
    [[nodiscard]] uint32_t mapPixel(uint32_t pixel, bool premultipliedSource, bool premultipliedTarget) const;

private:
    void prepareMatrix();
    struct Band;
    static void runBand(void* band, int32_t firstRow, int32_t endRow);

    Matrix matrix_{};
    bool intPathValid_ = false;
    bool alphaOnly_ = false;
    bool busy_ = false;
    std::array<int32_t, 20> intMatrix_{};
};

}  // namespace lumio
