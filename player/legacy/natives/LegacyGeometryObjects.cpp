/*
 * Turns engine geometry, colour transforms and bitmaps into script objects, and script objects
 * back into engine values. Most makers reduce to an array of doubles that constructGeometryObject
 * hands to a script-side class over the action stack; bitmaps and number arrays are built
 * directly, with no constructor call. The readers go through readNumberProperties, which can run
 * script getters, so they fill a local array first and store an answer only once the properties
 * were all read. Matrix translations and scaling grids are twips in the engine and pixels in
 * scripts, while the rectangles and points read for bitmap work stay in pixels.
 */
#include "player/legacy/natives/LegacyGeometryObjects.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "base/geom/SaturatingConversion.h"
#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "display/walk/Scale9Context.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LegacyVariables.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyBitmapHold.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

namespace {

constexpr double kGeometryTwipsPerPixel = 20.0;
// The integer form keeps the division in getScaleGridAsRectangle in whole numbers.
constexpr auto kGeometryTwipsPerWholePixel = static_cast<int64_t>(kGeometryTwipsPerPixel);
// A colour multiplier of 256 stands for 1.0, so 128 reaches a script as 0.5.
constexpr double kGeometryUnitMultiplier = 256.0;

// The numbers of the named properties of an object (getters run, values converted); false when the
// value is no object or one of them is missing.
bool readNumberProperties(LegacyRuntime& runtime, ScriptAtom value, const char* const* names, int32_t count,
                          double* out) {
    ScriptObject* object = NativeCallRecord::objectOfValue(value);
    if (object == nullptr) return false;
    // The loop stops at the first missing name with the entries before it already written, so out
    // has a meaning only when the answer is true.
    for (int32_t i = 0; i < count; ++i) {
        ScopedRCScriptAtom property;
        if (!getMemberByMovieCase(runtime, *object, runtime.internName(names[i]), property, 0, nullptr)) return false;
        out[i] = atomToNumber(runtime, property.unwrapped());
    }
    return true;
}

// A matrix element the float form can hold (NaN stays NaN).
double withinFloatRange(double value) {
    // An infinite or huge element becomes the largest finite float of its sign: 1e300 turns into
    // about 3.4e38.
    constexpr double kLargest = std::numeric_limits<float>::max();
    return std::isnan(value) ? value : std::clamp(value, -kLargest, kLargest);
}

}  // namespace

bool findLumioClass(LegacyRuntime& runtime, const char* package, const char* className, ScriptObject** classOut,
                    ScriptAtom* prototypeOut) {
    ScriptObject* at = runtime.getGlobalObject(true);
    // A step that is missing or no object leaves at null, and the remaining passes carry that null
    // along, so one test after the loop covers the whole path.
    for (const char* name : {"lumio", package, className}) {
        ScriptVariable* slot = at != nullptr ? at->findVariable(name) : nullptr;
        at = slot != nullptr ? NativeCallRecord::objectOfValue(slot->value) : nullptr;
    }
    if (at == nullptr) return false;
    ScriptVariable* prototype = at->findSlot(runtime.internName("prototype"));
    if (prototype == nullptr || NativeCallRecord::objectOfValue(prototype->value) == nullptr) return false;
    *classOut = at;
    *prototypeOut = prototype->value.unwrapped();
    return true;
}

// Only the two links are set and no constructor runs, so native data has to be attached by the
// caller, as makeBitmapDataObject does.
void makeInstanceOfClass(LegacyRuntime& runtime, ScriptObject& object, ScriptObject& classObject, ScriptAtom prototype) {
    (void)object.setVariable(runtime.internName("constructor"), objectAtom(&classObject), kHiddenPermanentName);
    (void)object.setPrototype(prototype, 0);
}

namespace {

// The class at the global path constructed with count arguments that push puts on the stack, last
// first; the new object becomes the result.
template <typename Push>
void constructGlobalClass(NativeCallRecord& call, const char* classPath, int32_t count, Push push) {
    LegacyRuntime& runtime = *call.runtime;
    LumioScriptStack* stack = runtime.actionStack();
    if (stack == nullptr) return;
    RCScriptAtom classValue;
    // The whole dotted path is resolved in one lookup. The returns up to here come before anything
    // is pushed, so they leave the stack as it was.
    if (!findVariable(runtime, call.thread, runtime.internName(classPath), classValue, nullptr, 0)) return;
    ScriptObject* classObject = NativeCallRecord::objectOfValue(classValue);
    if (classObject == nullptr) return;
    // The level before the arguments marks both where the result is read and where the stack is
    // cut back to. With a base of 10, four arguments fill entries 10 to 13 and the result is then
    // read from entry 10.
    const uint32_t base = stack->top();
    push(*stack);
    const LegacyCallOutcome outcome = callLegacyFunction(runtime, nullptr, call.thread, ScriptAtom::undefined(), count,
                                                         true, classObject, 0, LegacyCallKind::kPlain);
    if (outcome == LegacyCallOutcome::kQueued) runtime.handleScriptAbort(true);
    // An aborted call and a clip gone while constructed leave the arguments, which are no result.
    const bool pushedResult = outcome != LegacyCallOutcome::kAborted && outcome != LegacyCallOutcome::kClipGone;
    if (pushedResult && stack->top() > base) call.result = stack->at(base).unwrapped();
    // The cut is made for every outcome, so that arguments or results left by the call do not pile
    // up under the caller's own values.
    stack->truncate(base);
}

}  // namespace

void constructGeometryObject(NativeCallRecord& call, const char* classPath, const double* arguments, int32_t count) {
    LegacyRuntime& runtime = *call.runtime;
    // The arguments go on the stack last first, each boxed just before the stack holds it.
    constructGlobalClass(call, classPath, count, [&](LumioScriptStack& stack) {
        // Counting down leaves arguments[0] on top of the stack; a count of 0 pushes nothing.
        for (int32_t i = count - 1; i >= 0; --i) {
            ScriptAtom number;
            number.makeNumber(runtime, arguments[i]);
            stack.push(number);
        }
    });
}

void constructGlobalObject(NativeCallRecord& call, const char* classPath, ScriptAtom argument) {
    constructGlobalClass(call, classPath, 1, [&](LumioScriptStack& stack) { stack.push(argument); });
}

void makeRectangleObject(NativeCallRecord& call, int32_t x, int32_t y, int32_t width, int32_t height) {
    const double values[] = {double(x), double(y), double(width), double(height)};
    constructGeometryObject(call, kRectangleClassPath, values, 4);
}

void makeMatrixObject(NativeCallRecord& call, const MATRIX& matrix) {
    // The four scale and skew elements pass unchanged; the translation keeps its fraction, so 50
    // twips become 2.5 pixels.
    const double values[] = {matrix.getA(), matrix.getB(), matrix.getC(), matrix.getD(), matrix.tx / kGeometryTwipsPerPixel,
                             matrix.ty / kGeometryTwipsPerPixel};
    constructGeometryObject(call, kMatrixClassPath, values, 6);
}

void makeColorTransformObject(NativeCallRecord& call, const ColorTransform& transform) {
    ColorTransform copy = transform;
    // The multipliers are divided by 256, while the offsets go over as the plain channel numbers
    // they are.
    const auto& c = copy.channels;
    const double values[] = {c.red.multiply / kGeometryUnitMultiplier, c.green.multiply / kGeometryUnitMultiplier,
                             c.blue.multiply / kGeometryUnitMultiplier, c.alpha.multiply / kGeometryUnitMultiplier,
                             double(c.red.add), double(c.green.add), double(c.blue.add), double(c.alpha.add)};
    constructGeometryObject(call, kColorTransformClassPath, values, 8);
}

void makeBitmapDataObject(NativeCallRecord& call, std::shared_ptr<NativeBitmapData> bitmap) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* classObject = nullptr;
    ScriptAtom prototype;
    // Both the bitmap and the class are checked before an object is made, so a failure leaves the
    // result alone instead of answering a half-built object.
    if (bitmap == nullptr || !findLumioClass(runtime, "display", "BitmapData", &classObject, &prototype)) return;
    ScriptObject* object = runtime.newLegacyObject(0);
    if (object == nullptr) return;
    call.result = objectAtom(object);
    // The share of the bitmap held by this call moves on to the object; bitmap must not be used
    // after this.
    attachLegacyBitmap(*object, std::move(bitmap));
    makeInstanceOfClass(runtime, *object, *classObject, prototype);
}

void numberArrayFromFloats(NativeCallRecord& call, const float* values, int32_t count) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* array = runtime.newArrayObject();
    if (array == nullptr) return;
    call.result = objectAtom(array);
    // The elements are added in order to the array already stored as the result; a count of 0
    // answers an empty array.
    for (int32_t i = 0; i < count; ++i) {
        ScriptAtom number;
        number.makeNumber(runtime, values[i]);
        array->push(number, 0);
    }
}

bool readMatrixValue(LegacyRuntime& runtime, ScriptAtom value, MATRIX* out) {
    static constexpr const char* kNames[] = {"a", "b", "c", "d", "tx", "ty"};
    // Entries 0 to 3 are the elements a to d and entries 4 and 5 the translation, in the order of
    // kNames.
    double v[std::size(kNames)];
    if (!readNumberProperties(runtime, value, kNames, std::size(kNames), v)) return false;
    MATRIX matrix;
    // The form is switched before setValues, so that the values go into a matrix that is already
    // in float form.
    if (runtime.contentVersion() >= 8) matrix.toFloat();
    // The scaling comes before the truncation, which keeps parts of a pixel: a tx of 1.99 gives
    // 39.8 and is stored as 39 twips.
    matrix.setValues(saturatingTruncate(v[4] * kGeometryTwipsPerPixel), saturatingTruncate(v[5] * kGeometryTwipsPerPixel),
                     withinFloatRange(v[0]), withinFloatRange(v[1]), withinFloatRange(v[2]), withinFloatRange(v[3]));
    *out = matrix;
    return true;
}

bool readRectangleValue(LegacyRuntime& runtime, ScriptAtom value, SRECT* out) {
    static constexpr const char* kRectangleNames[] = {"x", "y", "width", "height"};
    // The far edges are summed as doubles and only then truncated. An x of 0.6 with a width of 0.6
    // gives the edges 0 and 1, where truncating both first would give an empty width. SRECT takes
    // both x edges before both y edges, and a negative width is stored as it comes.
    double r[4];
    if (!readNumberProperties(runtime, value, kRectangleNames, 4, r)) return false;
    *out = SRECT{saturatingTruncate(r[0]), saturatingTruncate(r[0] + r[2]), saturatingTruncate(r[1]),
                 saturatingTruncate(r[1] + r[3])};
    return true;
}

bool readPointValue(LegacyRuntime& runtime, ScriptAtom value, SPOINT* out) {
    static constexpr const char* kPointNames[] = {"x", "y"};
    double p[2];
    if (!readNumberProperties(runtime, value, kPointNames, 2, p)) return false;
    *out = SPOINT{saturatingTruncate(p[0]), saturatingTruncate(p[1])};
    return true;
}

BitmapRegionStatus readBitmapRegionArguments(NativeCallRecord& call, std::shared_ptr<NativeBitmapData>* bitmap,
                                             SRECT* rectangle, SPOINT* point) {
    // This share keeps the bitmap alive while the getters below run script code. The three outputs
    // are written only when the answer is kOk.
    std::shared_ptr<NativeBitmapData> found = resolveBitmapArg(call, call.arg(0), false);
    if (found == nullptr) return BitmapRegionStatus::kNoBitmap;
    if (!found->isValid()) return BitmapRegionStatus::kNoContent;
    SRECT area;
    if (!readRectangleValue(*call.runtime, call.arg(1), &area)) return BitmapRegionStatus::kNoRectangle;
    SPOINT at{0, 0};
    if (!readPointValue(*call.runtime, call.arg(2), &at)) at = SPOINT{0, 0};
    // The getters may have disposed the bitmap.
    if (!found->isValid()) return BitmapRegionStatus::kNoContent;
    *bitmap = std::move(found);
    *rectangle = area;
    *point = at;
    return BitmapRegionStatus::kOk;
}

bool setScaleGridFromArgument(SObject& node, NativeCallRecord& call) {
    static constexpr const char* kRectangleNames[] = {"x", "y", "width", "height"};
    double r[4];
    SRECT grid;
    // The order matters: r holds numbers only after the read succeeded. A NaN width or height
    // fails its comparison too and so leads to the empty grid.
    if (call.argc == 1 && readNumberProperties(*call.runtime, call.args[0], kRectangleNames, 4, r) && r[2] >= 0 &&
        r[3] >= 0) {
        const auto twips = [](double pixels) { return saturatingTruncate(pixels * kGeometryTwipsPerPixel); };
        // Each edge is scaled on its own, so an x of 10 with a width of 30 gives 200 and 800
        // twips.
        grid = SRECT{twips(r[0]), twips(r[0] + r[2]), twips(r[1]), twips(r[1] + r[3])};
    }
    node.setScale9Grid(grid);
    const bool applied = hasScale9Grid(node);
    // The node is marked even when the grid was just emptied, as that changes its drawing as well.
    markScriptChanged(node);
    return applied;
}

void getScaleGridAsRectangle(NativeCallRecord& call, const SObject& node) {
    if (!hasScale9Grid(node)) return;
    const SRECT& grid = node.auxiliary().scale9Grid;
    // A grid from 30 to 70 twips answers an x of 1 and a width of 2. The difference of two 32-bit
    // edges can need 33 bits, but divided by 20 it fits an int32_t again.
    const auto pixels = [](int64_t twips) { return static_cast<int32_t>(twips / kGeometryTwipsPerWholePixel); };
    makeRectangleObject(call, pixels(grid.xmin), pixels(grid.ymin), pixels(int64_t{grid.xmax} - grid.xmin),
                        pixels(int64_t{grid.ymax} - grid.ymin));
}

void markScriptChanged(SObject& node) {
    node.invalidate(bits(SObjectFlag::Dirty));
    // The version asked here is the node's own, not the content version of the runtime that
    // readMatrixValue goes by.
    if (node.lmvVersion() > 8) node.set(SObjectFlag::ScriptControlled);
}

}  // namespace lumio
