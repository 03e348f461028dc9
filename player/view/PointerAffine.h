#pragma once

#include <cstdint>

#include "api/events/InputRecords.h"

namespace lumio {

class SObject;
struct MATRIX;

// A 2D affine transform in doubles (x' = a·x + c·y + tx, y' = b·x + d·y + ty): the floating-point twin
// of the node matrices, used for the local coordinates of pointer events.
struct PointerAffine {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    [[nodiscard]] static PointerAffine of(const MATRIX& matrix);
    // This transform followed by outer.
    [[nodiscard]] PointerAffine then(const PointerAffine& outer) const;
    // False for a singular transform (out untouched).
    [[nodiscard]] bool invert(PointerAffine& out) const;
    void apply(double& x, double& y) const;
};

// A device point (pixels of the view) in the node's own coordinates (pixels): through the inverse of
// the device matrix (stage twips to view pixels) to a whole stage twip, then through the inverse of the
// node's matrices up to, not including, the stage root, divided by 20. A singular transform leaves the
// point as it is (before the division).
[[nodiscard]] LocalPoint localPointOf(const SObject& node, const SObject* stageRoot, const MATRIX& deviceMatrix,
                                      double x, double y);

// Pixels to twips (× 20), saturating at the int32 limits instead of overflowing.
[[nodiscard]] int32_t pixelsToTwips(int32_t pixels);
[[nodiscard]] int32_t pixelsToTwips(double pixels);

}  // namespace lumio
