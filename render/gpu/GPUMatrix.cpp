/*
 * Converts MATRIX values to float or 16.16 form and inverts the float form in place.
 */
#include "render/gpu/GPUMatrix.h"

#include "base/geom/FixedMath.h"
#include "base/geom/SaturatingConversion.h"

namespace lumio {

GPUMatrix GPUMatrix::fromMATRIX(const MATRIX& m) {
    const MATRIX::FloatLinear l = m.linearAsFloat();
    return {l.a, l.b, l.c, l.d, static_cast<float>(m.tx), static_cast<float>(m.ty)};
}

void GPUMatrix::invert() {
    const float det = a * d - b * c;
    // A pure scale takes the second branch, which divides by a and d separately, so a product a *
    // d that underflows to zero does not make it count as singular. Scales 2 and 4 with
    // translation 10, 8 invert to 0.5 and 0.25 with -5, -2.
    if ((b != 0.0f || c != 0.0f) && det != 0.0f) {
        *this = {d / det, -b / det, -c / det, a / det, -(d * tx - c * ty) / det, -(a * ty - b * tx) / det};
    } else if (b == 0.0f && c == 0.0f && a != 0.0f && d != 0.0f) {
        *this = {1.0f / a, 0.0f, 0.0f, 1.0f / d, -tx / a, -ty / d};
    } else {
        *this = GPUMatrix{};
    }
}

MATRIX toFixedCopy(const MATRIX& m) {
    if (!m.isFloat()) return m;
    MATRIX out;
    // An element of 1.5 becomes 98304; the translation below is copied unscaled.
    out.fixed = {saturatingTruncate(m.real.a * 65536.0f), saturatingTruncate(m.real.b * 65536.0f),
                 saturatingTruncate(m.real.c * 65536.0f), saturatingTruncate(m.real.d * 65536.0f)};
    out.tx = m.tx;
    out.ty = m.ty;
    out.form = MATRIX::kFixedForm;
    return out;
}

}  // namespace lumio
