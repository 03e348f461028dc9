// Fill preparation: the device-to-fill matrices of gradient and bitmap fills, computed once while the
// styles are read so that painting only looks them up. Translations are pre-scaled before the products
// (x 256 for gradients) so that sub-pixel placement survives the inversion.

#include "display/drawing/DrawingEdges.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SaturatingConversion.h"
#include "player/movie/shapes/ShapeParser.h"
#include "render/software/BitmapFill.h"
#include "render/software/GradientFill.h"
#include "render/software/RColor.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// Versions from which the supersampling factor is divided out after the product, not before.
constexpr int32_t kFactorAfterProductVersion = 7;
constexpr uint32_t kPreparedMatrixForm = 2;

// Divides a matrix by the rasteriser's supersampling factor.
void divideFillMatrixByFactor(MATRIX& matrix, int32_t factor) {
    if (factor <= 1) return;
    if (matrix.isFloat()) {
        const float scale = 1.0f / static_cast<float>(factor);
        matrix.real.a *= scale;
        matrix.real.b *= scale;
        matrix.real.c *= scale;
        matrix.real.d *= scale;
    } else {
        matrix.fixed.a /= factor;
        matrix.fixed.b /= factor;
        matrix.fixed.c /= factor;
        matrix.fixed.d /= factor;
    }
    matrix.tx /= factor;
    matrix.ty /= factor;
}

// Saturates: a damaged shape's translation may be past the range once scaled.
void scaleFillTranslation(MATRIX& matrix, int32_t scale) {
    matrix.tx = saturatingRound(static_cast<double>(matrix.tx) * scale);
    matrix.ty = saturatingRound(static_cast<double>(matrix.ty) * scale);
}

}  // namespace

void ShapeParser::prepareFill(RColor& fill, bool prepare, const MATRIX* regionMatrix, bool regionAfter) {
    if (rasterizer == nullptr) return;
    const int32_t version = lmvVersion();
    const int32_t factor = rasterizer->factor();
    if (fill.kind == FillKind::Gradient) {
        auto& gradient = fill.data<GradientFill>();
        MATRIX g = gradient.matrix;
        if (regionMatrix != nullptr && !regionAfter) {
            MATRIX region = *regionMatrix;
            MATRIX::concat(g, region, g);
        }
        MATRIX s = matrix_;
        if (version < kFactorAfterProductVersion) divideFillMatrixByFactor(s, factor);
        scaleFillTranslation(s, 256);
        const bool padded = (gradient.spreadInterp >> 2) == 0;
        scaleFillTranslation(g, padded ? 256 : 255);
        MATRIX product;
        MATRIX::concat(g, s, product);
        if (regionMatrix != nullptr && regionAfter) {
            MATRIX region = *regionMatrix;
            scaleFillTranslation(region, padded ? 256 : 255);
            MATRIX::concat(product, region, product);
        }
        if (version >= kFactorAfterProductVersion) divideFillMatrixByFactor(product, factor);
        (void)MATRIX::invert(product, gradient.inverse, content);
        if (gradient.inverse.isFloat()) gradient.inverse.toFixed();
        gradient.inverse.form = kPreparedMatrixForm;
    } else if (fill.kind == FillKind::Bitmap) {
        auto& bitmap = fill.data<BitmapFill>();
        if (!bitmap.bitmap) {
            // A bitmap without pixels falls back to the opaque red preset.
            fill.setSolid(nullptr, 255, 0, 0, 255);
        } else {
            // Device pixels to bitmap pixels: the fill matrix, then the shape's (a scale-9 region's
            // matrix before or after them), with the supersampling factor divided out.
            MATRIX b = bitmap.matrix;
            MATRIX s = matrix_;
            if (regionMatrix != nullptr) {
                MATRIX region = *regionMatrix;
                if (regionAfter) {
                    MATRIX::concat(s, region, s);
                } else {
                    MATRIX::concat(b, region, b);
                }
            }
            bitmap.inverse = bitmapFillInverse(b, s, factor);
        }
    }
    if (prepare) fill.prepare(rasterizer);
}

}  // namespace lumio
