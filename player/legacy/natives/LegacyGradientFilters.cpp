/*
 * Serves the script calls of two gradient filter classes through one entry point, which sorts a
 * method index into constructor, array property or plain property. Arguments are converted first,
 * then the receiver is looked up, and only then is the native filter record created, read or
 * changed. The colour, alpha and ratio lists pass through helpers here, while the other properties
 * go through accessors shared with the shadow filters. The state lives in the record attached to
 * the script object, so a getter or setter needs an object that a constructor call has already
 * equipped.
 */
#include "player/legacy/natives/LegacyGradientFilters.h"

#include <array>
#include <memory>
#include <vector>

#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyFilterCallArguments.h"
#include "player/legacy/natives/LegacyFilterObjects.h"
#include "player/legacy/natives/LegacyShadowFilters.h"
#include "render/filters/NativeGradientFilter.h"

namespace lumio {

namespace {

// The properties by method index pair; pairs 3 to 5 (indices 5 to 10) are the gradient's arrays.
constexpr std::array kGradientProperties{
    ShadowProperty::kDistance, ShadowProperty::kAngle,  ShadowProperty::kColor,    ShadowProperty::kColor,
    ShadowProperty::kColor,    ShadowProperty::kBlurX,  ShadowProperty::kBlurY,    ShadowProperty::kQuality,
    ShadowProperty::kStrength, ShadowProperty::kKnockout, ShadowProperty::kType};
// The values equal (method index - 1) / 2, which lets gradientArrayOf cast its quotient directly;
// renumbering them would break that cast.
enum class GradientArray : int64_t { kColors = 2, kAlphas = 3, kRatios = 4 };

constexpr int32_t kColorsArgument = 2;
constexpr int32_t kAlphasArgument = 3;
constexpr int32_t kRatiosArgument = 4;
constexpr int32_t kTypeArgument = 9;

[[nodiscard]] bool isConstructor(int64_t methodIndex) {
    return methodIndex == kGradientGlowConstructor || methodIndex == kGradientBevelConstructor;
}

// The gradient array a method index reads or writes, or false for the other properties.
bool gradientArrayOf(int64_t methodIndex, GradientArray& array) {
    if (methodIndex < 5 || methodIndex > 10) return false;
    // Integer division brings a getter and its setter together: 7 gives 6 / 2 = 3 and 8 gives 7 /
    // 2 = 3, both kAlphas.
    array = static_cast<GradientArray>((methodIndex - 1) / 2);
    return true;
}

// The order matters: the colours are copied before their length is taken, and that length sets the
// size of the other two copies. With three colours and one alpha, the alphas are copied with
// length 3.
void convertConstructorArguments(NativeCallRecord& call) {
    convertNumberArguments(call, 0, 2);
    copyArrayArgument(call, kColorsArgument, kOwnLength);
    // Alphas and ratios are copied to the length of the colours, so missing entries read as undefined.
    const int32_t colorCount = objectArgumentLength(call, kColorsArgument);
    // A negative count means there are no colours to measure, so both lists keep their own length;
    // 0 counts as a real length and is passed on.
    const int32_t length = colorCount >= 0 ? colorCount : kOwnLength;
    copyArrayArgument(call, kAlphasArgument, length);
    copyArrayArgument(call, kRatiosArgument, length);
    // Covers arguments 5 to 8, ending just before the type text at 9.
    convertNumberArguments(call, 5, 4);
    convertStringArgument(call, kTypeArgument);
}

// Each element of an array argument through a conversion.
template <typename Convert>
auto convertedElements(LegacyRuntime& runtime, ScriptObject& array, Convert convert) {
    // The element type follows the conversion's result, so the colour lambda yields a vector of
    // uint32_t without a cast at the caller.
    std::vector<decltype(convert(runtime, ScriptAtom()))> values;
    // Read once, before any element is converted; a length of 0 gives an empty vector.
    const int32_t length = array.getLength();
    for (int32_t i = 0; i < length; ++i) {
        ScopedRCScriptAtom element;
        array.getElement(i, element);
        values.push_back(convert(runtime, element.unwrapped()));
    }
    return values;
}

void getArray(NativeCallRecord& call, const NativeGradientFilter& filter, GradientArray which) {
    LegacyRuntime& runtime = *call.runtime;
    switch (which) {
        case GradientArray::kColors: call.result = legacyNumberArray(runtime, filter.colors()); return;
        case GradientArray::kAlphas: call.result = legacyNumberArray(runtime, filter.alphas()); return;
        case GradientArray::kRatios: call.result = legacyNumberArray(runtime, filter.ratios()); return;
    }
}

// An array setter: an object sets the stops (null only rebuilds the ramp); other values do nothing.
void setArray(NativeCallRecord& call, NativeGradientFilter& filter, GradientArray which) {
    if (call.argc < 1) return;
    const ScriptAtom value = call.args[0].unwrapped();
    // Null is tested before the object lookup, because a failed lookup below means that the value
    // is ignored.
    if (value.isNull()) {
        // A null alphas array makes every stop opaque; null colours or ratios only rebuild the ramp.
        if (which == GradientArray::kAlphas) {
            filter.setRoundedAlphas({});
        } else {
            filter.rebuildRamp();
        }
        return;
    }
    ScriptObject* array = NativeCallRecord::objectOfValue(value);
    if (array == nullptr) return;
    LegacyRuntime& runtime = *call.runtime;
    switch (which) {
        case GradientArray::kColors: {
            const auto toColor = [](LegacyRuntime& r, ScriptAtom v) { return static_cast<uint32_t>(atomToInt(r, v)); };
            // All elements are converted before the filter is called, so it receives a complete
            // list. The cast keeps the bits of a negative number: -1 becomes 0xFFFFFFFF.
            filter.setColors(convertedElements(runtime, *array, toColor));
            return;
        }
        // An empty array hands over an empty list, which is the same call that null makes.
        case GradientArray::kAlphas: filter.setRoundedAlphas(convertedElements(runtime, *array, &atomToNumber)); return;
        case GradientArray::kRatios: filter.setRatios(convertedElements(runtime, *array, &atomToInt)); return;
    }
}

// Either kind is accepted, and the cast relies on both carrying a NativeGradientFilter, the type
// the constructor branch attaches. An object of another kind gives null.
NativeGradientFilter* gradientOf(ScriptObject& object) {
    NativeBitmapFilter* filter = filterRecordOfKind(object, ScriptObjectKind::kGradientGlowFilter);
    if (filter == nullptr) filter = filterRecordOfKind(object, ScriptObjectKind::kGradientBevelFilter);
    return static_cast<NativeGradientFilter*>(filter);
}

}  // namespace

void legacyGradientFilterNative(NativeCallRecord* call) {
    const int64_t method = call->methodIndex;
    // Arguments are converted before this is looked at.
    GradientArray array{};
    ShadowProperty property{};
    const bool isArray = gradientArrayOf(method, array);
    // Arrays are ruled out first because the table holds kColor in their places; otherwise index 6
    // would be taken for a single colour instead of the colours array.
    const bool isProperty = !isArray && shadowPropertyOf(kGradientProperties, method, property);
    if (isConstructor(method)) {
        convertConstructorArguments(*call);
    } else if (isArray && method % 2 == 0) {
        copyArrayArgument(*call, 0, kOwnLength);
    } else if (isProperty && method % 2 == 0) {
        convertShadowSetterArgument(*call, property);
    }
    ScriptObject* self = call->thisObject();
    // Tested only after the conversions, so a setter called without an object still converts its
    // argument.
    if (self == nullptr) return;
    if (isConstructor(method)) {
        if (filterConstructionTarget(*call) == nullptr) return;
        const bool bevel = method == kGradientBevelConstructor;
        // The record reads its values from the call's arguments, so they must already be in
        // converted form here.
        attachFilterRecord(*call->runtime, *self, std::make_unique<NativeGradientFilter>(bevel, LegacyFilterCallArguments(*call)));
        return;
    }
    NativeGradientFilter* filter = gradientOf(*self);
    if (filter == nullptr) return;
    if (isArray) {
        if (method % 2 != 0) {
            getArray(*call, *filter, array);
        } else {
            setArray(*call, *filter, array);
        }
    } else if (isProperty) {
        accessShadowProperty(*call, *filter, property);
    }
}

}  // namespace lumio
