/*
 * Converts view pixels into a node's local pixels in double arithmetic, so fractions lost in whole
 * twips survive the node transforms. localPointOf inverts the device matrix to reach stage twips,
 * then inverts the product of the node's matrices, built by chaining of and then. Nodes under a 3D
 * ancestor leave that path for node_geometry.
 */
#include "player/view/PointerAffine.h"

#include <cmath>
#include <limits>

#include "base/geom/MATRIX.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/Node3DChain.h"
#include "display/list/SObject.h"
#include "player/movie/display/NodeGeometry.h"

namespace lumio {

namespace {
constexpr double kPointerTwipsPerPixel = 20.0;
}

PointerAffine PointerAffine::of(const MATRIX& matrix) {
    return PointerAffine{matrix.getA(), matrix.getB(), matrix.getC(), matrix.getD(),
                         static_cast<double>(matrix.tx), static_cast<double>(matrix.ty)};
}

PointerAffine PointerAffine::then(const PointerAffine& outer) const {
    // This transform runs first, so its translation also passes through outer's linear part;
    // swapping the operands gives a different result.
    return PointerAffine{outer.a * a + outer.c * b,   outer.b * a + outer.d * b,
                         outer.a * c + outer.c * d,   outer.b * c + outer.d * d,
                         outer.a * tx + outer.c * ty + outer.tx, outer.b * tx + outer.d * ty + outer.ty};
}

bool PointerAffine::invert(PointerAffine& out) const {
    const double determinant = a * d - b * c;
    // The finite check also rejects NaN, which compares unequal to zero.
    if (determinant == 0 || !std::isfinite(determinant)) return false;
    const double ia = d / determinant;
    const double ib = -b / determinant;
    const double ic = -c / determinant;
    const double id = a / determinant;
    // The new translation is the old one negated and sent through the inverse linear part: scale 2
    // with tx 10 inverts to scale 0.5 with tx -5.
    out = PointerAffine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    return true;
}

void PointerAffine::apply(double& x, double& y) const {
    // Both results are computed before either is stored, because y needs the old x.
    const double nx = a * x + c * y + tx;
    const double ny = b * x + d * y + ty;
    x = nx;
    y = ny;
}

LocalPoint localPointOf(const SObject& node, const SObject* stageRoot, const MATRIX& deviceMatrix, double x,
                        double y) {
    // The device point becomes a whole stage twip: the device matrix's float scale (a twentieth, as
    // near as a float holds it) must not leave a pixel a fraction of a twip short of itself.
    const LocalPoint unmoved{x / kPointerTwipsPerPixel, y / kPointerTwipsPerPixel};
    PointerAffine fromDevice;
    const bool deviceInverts = PointerAffine::of(deviceMatrix).invert(fromDevice);
    if (deviceInverts) {
        fromDevice.apply(x, y);
        // With a scale slightly above 0.05, pixel 7 comes back as about 139.999998 twips; rounding
        // restores 140.
        x = static_cast<double>(saturatingRound(x));
        y = static_cast<double>(saturatingRound(y));
    }
    if (nearest3DAncestor(node) != nullptr) {
        // Below a 3D node the point meets the plane its projected cache shows on the stage.
        const SPOINT local = node_geometry::stageToLocal(node, {saturatingRound(x), saturatingRound(y)});
        return LocalPoint{local.x / kPointerTwipsPerPixel, local.y / kPointerTwipsPerPixel};
    }
    PointerAffine toStage;
    // Goes from the node outwards, so each parent's matrix is applied after its child's.
    for (const SObject* at = &node; at != nullptr && at != stageRoot; at = at->parent()) {
        toStage = toStage.then(PointerAffine::of(at->matrix));
    }
    PointerAffine fromStage;
    if (!deviceInverts || !toStage.invert(fromStage)) return unmoved;
    fromStage.apply(x, y);
    return LocalPoint{x / kPointerTwipsPerPixel, y / kPointerTwipsPerPixel};
}

int32_t pixelsToTwips(int32_t pixels) {
    // The product is widened to 64 bits before clamping: 107374183 pixels would be 2147483660
    // twips, past the int32 maximum.
    const int64_t twips = static_cast<int64_t>(pixels) * 20;
    if (twips > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (twips < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(twips);
}

int32_t pixelsToTwips(double pixels) { return saturatingRound(pixels * kPointerTwipsPerPixel); }

}  // namespace lumio
