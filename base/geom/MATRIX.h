#pragma once

#include <cstdint>

#include "base/geom/ContentQueries.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"

namespace lumio {

// The 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty. The linear part is held either
// in 16.16 fixed point or in single-precision floats, in one union; form says which. The
// translation is always an integer in twips. Content of version 8 and later gets float matrices,
// older content fixed ones; every operation keeps both arithmetics with their exact rounding.
struct MATRIX {
    static constexpr uint32_t kFixedForm = 0;
    static constexpr uint32_t kFloatForm = 1;

    struct FixedLinear {
        int32_t a, b, c, d;
    };
    struct FloatLinear {
        float a, b, c, d;
    };

    // The two members share storage; code reads the integer words to test raw bit patterns.
    union {
        FixedLinear fixed;
        FloatLinear real;
    };
    int32_t tx = 0;
    int32_t ty = 0;
    uint32_t form = kFixedForm;

    // The fixed identity.
    constexpr MATRIX() : fixed{0x10000, 0, 0, 0x10000} {}

    [[nodiscard]] bool isFloat() const { return (form & 1) != 0; }
    // b and c are both zero bit patterns (a float -0.0 does not count).
    [[nodiscard]] bool crossTermsAreZeroWords() const { return fixed.b == 0 && fixed.c == 0; }

    // Construction and access.
    void setIdentity(const ContentVersionQuery* player);
    void setTranslation(int32_t x, int32_t y, const ContentVersionQuery* player);
    void setScale(int32_t sx, int32_t sy);
    void setScaleFloat(float sx, float sy);
    void setRotation(int32_t angle16);
    void setRotationFloat(float degrees);
    void setValues(int32_t x, int32_t y, double a, double b, double c, double d);
    [[nodiscard]] double getA() const;
    [[nodiscard]] double getB() const;
    [[nodiscard]] double getC() const;
    [[nodiscard]] double getD() const;
    void setA(double v);
    void setB(double v);
    void setC(double v);
    void setD(double v);
    void toFloat();
    void toFixed();
    // The linear part as floats, whatever the form (fixed elements times 2^-16).
    [[nodiscard]] FloatLinear linearAsFloat() const;
    void setRectMapping(const SRECT& src, const SRECT& dst, const ContentVersionQuery* player);
    void setTriangleMapping(const SPOINT src[3], const SPOINT dst[3]);

    // Transforms and tests.
    [[nodiscard]] SPOINT transformPoint(const SPOINT& in) const;
    [[nodiscard]] SPOINT deltaTransformPoint(const SPOINT& in) const;
    void transformPointFloat(const float in[2], float out[2]) const;
    [[nodiscard]] SRECT transformRect(const SRECT& in) const;
    void transformRectCorners(const SRECT& r, SPOINT& p1, SPOINT& p2, SPOINT& p3) const;
    [[nodiscard]] int32_t transformStrokeWidth(int32_t width) const;
    [[nodiscard]] bool isIdentity() const;
    [[nodiscard]] bool isUprightScale() const;
    [[nodiscard]] bool isNearUnitScale() const;
    [[nodiscard]] bool isNonRectilinear() const;

    // out = m1 followed by m2; may convert m1 and m2 to float in place. out may be m1 or m2.
    static void concat(MATRIX& m1, MATRIX& m2, MATRIX& out);
    // out = m1 followed by m2 in float, the operands unchanged.
    static void concatFloat(const MATRIX& m1, const MATRIX& m2, MATRIX& out, bool roundHalfUp);
    // On a singular matrix out becomes the content's identity and the result is false.
    [[nodiscard]] static bool invert(const MATRIX& m, MATRIX& out, const ContentVersionQuery* player);
    [[nodiscard]] static bool equalsWithin(const MATRIX& m1, const MATRIX& m2, int32_t tolerance);
    [[nodiscard]] static bool equalsWithinFloat(const MATRIX& m1, const MATRIX& m2, float tolerance);
    // Brings m2 to m1's form in place, then compares within tolerance16 (16.16 units).
    [[nodiscard]] static bool nearEquals(const MATRIX& m1, MATRIX& m2, int32_t tolerance16);
    // Compares the linear parts in the content's form, converting both in place.
    [[nodiscard]] static bool equals2x2(MATRIX& m1, MATRIX& m2, const ContentVersionQuery* player);
    // Scale lengths and rotation (16.16 degrees); skewed (when asked) tells a skew or mirror image.
    static void decompose(const MATRIX& m, int32_t scale[2], int32_t& angle16, bool* skewed, int32_t version);
};

}  // namespace lumio
