/*
 * Computes the darkening offset from a piecewise curve over the stem's pixel size, whose pieces
 * meet closely at their limits so that similar widths get similar offsets.
 */
#include "text/fonts/FixedPoint.h"
#include "text/fonts/cff/CffHintMap.h"

namespace lumio::fonts {

int32_t darkeningAmount(int32_t emRatio, int32_t ppem, int32_t stemWidth, int32_t boldExtra, bool enabled) {
    if (emRatio <= 654 || (!enabled && boldExtra == 0)) return 0;
    if (!enabled) return boldExtra / 2;
    // The stem width in units of a 1000-unit em, and its size in pixels times 1000.
    const int32_t w = fixedMultiply(stemWidth + boldExtra, emRatio);
    const int32_t x = fixedMultiply(w, ppem);
    int32_t amount;
    if (x < (500 << 16)) {
        amount = fixedDivide(400 << 16, ppem);
    } else if (x < (1000 << 16)) {
        amount = fixedDivide(525 << 16, ppem) - fixedMultiply(w, 0x4000);
    } else if (x < (1667 << 16)) {
        amount = fixedDivide(275 << 16, ppem);
    } else if (x < (2333 << 16)) {
        amount = fixedDivide(963 << 16, ppem) - fixedMultiply(w, 27066);
    } else {
        amount = 0;
    }
    // Dividing by emRatio takes the amount back out of 1000-unit em space. With emRatio 1.0 and
    // ppem 10, w 40 gives x 400, amount 40 and a result of 20 plus half of boldExtra.
    return fixedDivide(amount, 2 * emRatio) + boldExtra / 2;
}

}  // namespace lumio::fonts
