/*
 * Moves numbers between the Number fields of script geometry objects and the display list's
 * structures. The readers fetch doubles through numberField, which locates a field by its slot in
 * the object's traits, then scale and narrow them so that values out of range stop at a limit. No
 * state is kept between calls. Callers must pass an object whose class has Number fields at the
 * slots used.
 */
#include "api/geom/ScriptGeometryValues.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <cstring>

#include "base/geom/ColorTransformCombine.h"
#include "base/geom/SaturatingConversion.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"

namespace lumio::script_geometry {

namespace {

// The slot offset is in bytes from the start of the object, hence the char pointer.
double* numberSlotAddress(vexcore::ScriptObject* object, uint32_t slot) {
    const vexcore::TraitsBindings* bindings = object->traits()->getTraitsBindings();
    assert(bindings->slotStorage(slot) == vexcore::SlotStorage::kNumber);
    return reinterpret_cast<double*>(reinterpret_cast<char*>(object) + bindings->slotOffset(slot));
}

// A colour field: the truncated value kept within 16 bits.
int16_t colorField(double value) {
    // The clamp comes before the narrowing cast, which would otherwise wrap: a multiplier of 200
    // is scaled to 51200 and held at 32767 instead of becoming -14336.
    return static_cast<int16_t>(std::clamp(saturatingTruncate(value), int32_t{INT16_MIN}, int32_t{INT16_MAX}));
}

constexpr double kTwipsPerPixel = 20.0;

// A matrix element within the float range, so that its conversion to float is defined (NaN stays).
double withinFloatRange(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return std::isnan(value) ? value : std::clamp(value, -kLargest, kLargest);
}

}  // namespace

double numberField(vexcore::ScriptObject* object, uint32_t slot) {
    double value;
    std::memcpy(&value, numberSlotAddress(object, slot), sizeof value);
    return value;
}

void setNumberField(vexcore::ScriptObject* object, uint32_t slot, double value) {
    std::memcpy(numberSlotAddress(object, slot), &value, sizeof value);
}

// For example, 1.99 pixels is 39.8 twips and gives 39, and -1.99 gives -39.
int32_t twipsTruncated(double pixels) { return saturatingTruncate(pixels * kTwipsPerPixel); }

SPOINT pointInTwips(vexcore::ScriptObject* point) {
    return {twipsTruncated(numberField(point, 0)), twipsTruncated(numberField(point, 1))};
}

MATRIX matrixFromScript(vexcore::ScriptObject* matrix, int32_t contentVersion) {
    MATRIX m;
    // The form is chosen before the elements are set, so that they are stored in the form the
    // matrix keeps.
    if (contentVersion >= 8) m.toFloat();
    m.setA(withinFloatRange(numberField(matrix, 0)));
    m.setB(withinFloatRange(numberField(matrix, 1)));
    m.setC(withinFloatRange(numberField(matrix, 2)));
    m.setD(withinFloatRange(numberField(matrix, 3)));
    m.tx = twipsTruncated(numberField(matrix, 4));
    m.ty = twipsTruncated(numberField(matrix, 5));
    return m;
}

ColorTransform colorTransformFromScript(vexcore::ScriptObject* transform) {
    constexpr double kUnitMultiplier = 256.0;
    ColorTransform result;
    auto& c = result.channels;
    c.red.multiply = colorField(numberField(transform, 0) * kUnitMultiplier);
    c.green.multiply = colorField(numberField(transform, 1) * kUnitMultiplier);
    c.blue.multiply = colorField(numberField(transform, 2) * kUnitMultiplier);
    c.alpha.multiply = colorField(numberField(transform, 3) * kUnitMultiplier);
    c.red.add = colorField(numberField(transform, 4));
    c.green.add = colorField(numberField(transform, 5));
    c.blue.add = colorField(numberField(transform, 6));
    c.alpha.add = colorField(numberField(transform, 7));
    // The flags are derived from the channels, so this runs after all eight are filled in.
    refreshColorTransformFlags(result);
    return result;
}

SRECT rectangleToPixelRect(vexcore::ScriptObject* rectangle) {
    const double x = numberField(rectangle, 0), y = numberField(rectangle, 1);
    const double width = numberField(rectangle, 2), height = numberField(rectangle, 3);
    // Each edge within 2^30 - 1 either side, so that sums and differences of edges stay in 32 bits; NaN
    // passes the clamp and rounds to 0.
    static constexpr double kPixelEdgeLimit = 1073741823.0;
    const auto edge = [](double value) {
        return saturatingRound(std::clamp(value, -kPixelEdgeLimit, kPixelEdgeLimit));
    };
    // The far edge is rounded as a sum, not as a rounded width: x 0.4 with width 0.4 gives edges 0
    // and 1.
    return {edge(x), edge(x + width), edge(y), edge(y + height)};
}

SRECT rectangleToTwips(vexcore::ScriptObject* rectangle) {
    const double x = numberField(rectangle, 0), y = numberField(rectangle, 1);
    const double width = numberField(rectangle, 2), height = numberField(rectangle, 3);
    // Rounding edges keeps neighbouring rectangles joined: x 0.33 with width 0.33 gives 7 and 13
    // twips, and a rectangle starting at 0.66 also begins at 13.
    return {saturatingRound(x * kTwipsPerPixel), saturatingRound((x + width) * kTwipsPerPixel),
            saturatingRound(y * kTwipsPerPixel), saturatingRound((y + height) * kTwipsPerPixel)};
}

}  // namespace lumio::script_geometry
