/*
 * Builds its 256-entry lookup tables together on first use and blends glyph colour lanes through
 * them. Over an opaque pixel, both lanes pass through the 1.8 power table, mix there by coverage
 * and return through the inverse table. Over a translucent pixel only the coverage is remapped, by
 * the luminance class's table, before the plain blend.
 */
#include "text/classic/GlyphGamma.h"

#include <algorithm>
#include <cmath>

#include "render/software/RPixel.h"

namespace lumio::classic {

namespace {

template <typename Curve>
GammaTable gammaTableOf(Curve curve) {
    GammaTable table{};
    for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(std::lround(255 * curve(v / 255.0)));
    return table;
}

// Classes 1-3 lift the complement (thinner), 4-7 the coverage itself (thicker).
constexpr double kClassExponents[7] = {1.8, 1.6, 1.1, 1.1, 1.22, 1.36, 1.525};

struct GammaTables {
    GammaTable in = gammaTableOf([](double x) { return std::pow(x, 1.8); });
    GammaTable out = gammaTableOf([](double x) { return std::pow(x, 1 / 1.8); });
    std::array<GammaTable, 7> classes;
    GammaTables() {
        for (int k = 0; k < 7; ++k) {
            const double e = 1 / kClassExponents[k];
            // Coverage 128 becomes 82 in class 1 and 162 in class 7.
            classes[k] = k < 3 ? gammaTableOf([e](double x) { return 1 - std::pow(1 - x, e); })
                               : gammaTableOf([e](double x) { return std::pow(x, e); });
        }
    }
};

const GammaTables& gammaTables() {
    static const GammaTables tables;
    return tables;
}

}  // namespace

const GammaTable& gammaIn() { return gammaTables().in; }
const GammaTable& gammaOut() { return gammaTables().out; }

const GammaTable& luminanceClassTable(int32_t luminanceClass) {
    return gammaTables().classes[std::clamp(luminanceClass, 1, 7) - 1];
}

int32_t glyphLuminanceClass(uint32_t argb) {
    const uint32_t l = 3 * ((argb >> 16) & 0xFF) + 6 * ((argb >> 8) & 0xFF) + (argb & 0xFF);
    // The sum runs from 0 to 2550, and one equal to a limit takes the class above: pure red, 765,
    // is class 3.
    constexpr uint32_t kClassLimits[6] = {255, 765, 1275, 1530, 1785, 2040};
    return 1 + static_cast<int32_t>(std::upper_bound(std::begin(kClassLimits), std::end(kClassLimits), l) -
                                    std::begin(kClassLimits));
}

uint16_t blendGammaOpaqueLane(uint32_t d, uint32_t s, uint32_t alpha, uint32_t coverage) {
    const GammaTables& tables = gammaTables();
    const int32_t din = tables.in[d & 0xFF];
    // A translucent colour is first laid over d in stored values: s 64 at alpha 128 over d 200
    // gives 164.
    const int32_t source = alpha >= 255 ? tables.in[s & 0xFF] : tables.in[(s + (((256 - alpha) * d) >> 8)) & 0xFF];
    // Full coverage lands on the source itself (the blend's >> 8 would stop a step short of it).
    if (coverage >= 255) return tables.out[source];
    // Signed, because a source darker than the pixel makes the difference negative; the index
    // stays between din and source.
    return tables.out[((static_cast<int32_t>(coverage) * (source - din)) >> 8) + din];
}

uint16_t blendGammaClassLane(uint32_t d, uint32_t s, uint32_t alpha, uint32_t coverage, int32_t luminanceClass) {
    return blendGlyphLane(d, s, alpha, luminanceClassTable(luminanceClass)[coverage & 0xFF]);
}

}  // namespace lumio::classic
