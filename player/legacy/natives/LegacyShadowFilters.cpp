/*
 * Connects the script classes for drop shadow, glow, bevel and blur filters to their native filter
 * records. For the first three, a constant table describes each class and one dispatcher serves
 * them: method 0 constructs, odd methods read and even ones write the property found by position
 * in the class's list. Arguments are converted before the receiving object is looked up, and a
 * property call reaches a record only if it is of the class's own kind. Blur follows the same
 * numbering but goes through the shared runFilterCall with its own getter and setter.
 */
#include "player/legacy/natives/LegacyShadowFilters.h"

#include <array>
#include <memory>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyFilterCallArguments.h"
#include "player/legacy/natives/LegacyFilterObjects.h"
#include "render/filters/NativeBlurFilter.h"
#include "render/filters/ShadowKinds.h"

namespace lumio {

namespace {

using P = ShadowProperty;

// The properties of each class by method index pair (1/2, 3/4, ...).
constexpr std::array kDropShadowProperties{P::kDistance, P::kAngle,    P::kColor, P::kAlpha,    P::kQuality,   P::kInner,
                                           P::kKnockout, P::kBlurX,    P::kBlurY, P::kStrength, P::kHideObject};
// The order is what script calls rely on: kQuality at position 2 answers to methods 5 and 6,
// kStrength at position 7 to 15 and 16. Moving an entry would make existing calls reach another
// property.
constexpr std::array kGlowProperties{P::kColor,    P::kAlpha, P::kQuality, P::kInner,
                                     P::kKnockout, P::kBlurX, P::kBlurY,   P::kStrength};
// With twelve entries the methods run from 1 to 24, and kType, the last, has 23 and 24.
constexpr std::array kBevelProperties{P::kDistance,    P::kAngle,    P::kColor,    P::kAlpha,
                                      P::kShadowColor, P::kShadowAlpha, P::kQuality, P::kStrength,
                                      P::kKnockout,    P::kBlurX,    P::kBlurY,    P::kType};

// 0 is even too, so callers must rule out the constructor first.
bool isSetter(int64_t methodIndex) { return methodIndex % 2 == 0; }

// One shadow-family class: its kind, its properties, how many leading constructor arguments are
// numbers and where its type argument stands (-1: none).
struct ShadowClass {
    ScriptObjectKind kind;
    // A view of one of the constant arrays above, which exist for the whole run of the program.
    std::span<const ShadowProperty> properties;
    int32_t numericArguments;
    int32_t typeArgument;
    std::unique_ptr<NativeBitmapFilter> (*make)(const LegacyFilterArguments& arguments);
};

// The address of a constructor cannot be taken, so this wrapper gives each filter type a plain
// function to store in its ShadowClass.
template <typename Filter>
std::unique_ptr<NativeBitmapFilter> makeFilter(const LegacyFilterArguments& arguments) {
    return std::make_unique<Filter>(arguments);
}

constexpr ShadowClass kDropShadowClass{ScriptObjectKind::kDropShadowFilter, kDropShadowProperties, 8, -1,
                                       &makeFilter<NativeDropShadowFilter>};
constexpr ShadowClass kGlowClass{ScriptObjectKind::kGlowFilter, kGlowProperties, 6, -1, &makeFilter<NativeGlowFilter>};
// The ten numbers are arguments 0 to 9, so the type text follows at index 10.
constexpr ShadowClass kBevelClass{ScriptObjectKind::kBevelFilter, kBevelProperties, 10, 10,
                                  &makeFilter<NativeBevelFilter>};

void dispatchShadowClass(NativeCallRecord& call, const ShadowClass& shadowClass) {
    // Arguments are converted before this is looked at.
    ShadowProperty property{};
    const bool isProperty = shadowPropertyOf(shadowClass.properties, call.methodIndex, property);
    if (call.methodIndex == 0) {
        convertNumberArguments(call, 0, shadowClass.numericArguments);
        convertStringArgument(call, shadowClass.typeArgument);
    } else if (isProperty && isSetter(call.methodIndex)) {
        convertShadowSetterArgument(call, property);
    }
    ScriptObject* self = call.thisObject();
    if (self == nullptr) return;
    if (call.methodIndex == 0) {
        // Without a construction target no record is made, and this keeps whatever it had.
        if (filterConstructionTarget(call) != nullptr) {
            // The argument reader is a temporary that ends with this statement, so a filter must
            // copy its values while it is being built.
            attachFilterRecord(*call.runtime, *self, shadowClass.make(LegacyFilterCallArguments(call)));
        }
        return;
    }
    // The cast has no check of its own; it relies on the kind test and on the glow and bevel
    // filters deriving from NativeDropShadowFilter. Another object, or a filter of another kind,
    // gives null and the call does nothing.
    auto* filter = static_cast<NativeDropShadowFilter*>(filterRecordOfKind(*self, shadowClass.kind));
    if (filter != nullptr && isProperty) accessShadowProperty(call, *filter, property);
}

enum class BlurProperty : int64_t { kBlurX = 1, kBlurY = 2, kQuality = 3 };
// Must match the number of BlurProperty values; three properties take methods 1 to 6.
constexpr int64_t kBlurProperties = 3;

void getBlurProperty(NativeCallRecord& call, const NativeBlurFilter& filter, BlurProperty property) {
    const double value = property == BlurProperty::kBlurX   ? filter.blurX()
                         : property == BlurProperty::kBlurY ? filter.blurY()
                                                            : filter.quality();
    call.result.makeNumber(*call.runtime, value);
}

void setBlurProperty(NativeCallRecord& call, NativeBlurFilter& filter, BlurProperty property) {
    // A setter called without an argument keeps the old value.
    if (call.argc < 1) return;
    LegacyRuntime& runtime = *call.runtime;
    switch (property) {
        case BlurProperty::kBlurX: filter.setBlurX(atomToNumber(runtime, call.args[0])); return;
        case BlurProperty::kBlurY: filter.setBlurY(atomToNumber(runtime, call.args[0])); return;
        case BlurProperty::kQuality: filter.setQuality(atomToInt(runtime, call.args[0])); return;
    }
}

}  // namespace

bool shadowPropertyOf(std::span<const ShadowProperty> properties, int64_t methodIndex, ShadowProperty& property) {
    // Needed for method 0: (0 - 1) / 2 truncates to 0 in C++, so the constructor would otherwise
    // pass for the first property.
    if (methodIndex < 1) return false;
    // Each pair shares a slot: methods 5 and 6 give 4 / 2 and 5 / 2, both 2. For the glow list of
    // eight, 16 gives slot 7 and is the last one accepted; 17 gives slot 8 and is refused. On
    // refusal, property is left unchanged.
    const auto slot = static_cast<size_t>((methodIndex - 1) / 2);
    if (slot >= properties.size()) return false;
    property = properties[slot];
    return true;
}

void convertShadowSetterArgument(NativeCallRecord& call, ShadowProperty property) {
    switch (property) {
        case P::kInner:
        case P::kKnockout:
        // Truth values need no early conversion, as accessShadowProperty reads them with
        // toBoolean.
        case P::kHideObject: return;
        case P::kType: convertStringArgument(call, 0); return;
        default: convertNumberArguments(call, 0, 1); return;
    }
}

// Expects the property that shadowPropertyOf found for this same method index; here the index
// serves only to tell reading from writing.
void accessShadowProperty(NativeCallRecord& call, NativeDropShadowFilter& filter, ShadowProperty property) {
    LegacyRuntime& runtime = *call.runtime;
    const ShadowRecord& record = filter.record();
    if (!isSetter(call.methodIndex)) {
        ScriptAtom& out = call.result;
        switch (property) {
            case P::kDistance: out.makeNumber(runtime, record.distance); return;
            // Angle, alpha and strength go through the filter's accessors in both directions
            // rather than straight to the record, so script gets back the units it sets, such as
            // degrees.
            case P::kAngle: out.makeNumber(runtime, filter.angleDegrees()); return;
            // Drops the top eight bits, so a stored 0xff336699 is answered as 0x336699, or
            // 3368601.
            case P::kColor: out.makeNumber(runtime, record.color & 0xffffffu); return;
            case P::kAlpha: out.makeNumber(runtime, filter.alpha()); return;
            case P::kShadowColor: out.makeNumber(runtime, record.color2 & 0xffffffu); return;
            case P::kShadowAlpha: out.makeNumber(runtime, filter.alpha2()); return;
            case P::kBlurX: out.makeNumber(runtime, record.blurX); return;
            case P::kBlurY: out.makeNumber(runtime, record.blurY); return;
            case P::kQuality: out.makeNumber(runtime, record.quality); return;
            case P::kStrength: out.makeNumber(runtime, filter.strength()); return;
            case P::kInner: out.makeBoolean(record.inner); return;
            case P::kKnockout: out.makeBoolean(record.knockout); return;
            // The record keeps the opposite sense, so the value is negated: a source that is not
            // composited reads as hidden.
            case P::kHideObject: out.makeBoolean(!record.compositeSource); return;
            case P::kType: out.makeString(runtime, filter.type(), runtime.contentVersion()); return;
        }
        return;
    }
    if (call.argc < 1) return;
    const ScriptAtom value = call.args[0];
    switch (property) {
        case P::kDistance: filter.setDistance(atomToNumber(runtime, value)); return;
        case P::kAngle: filter.setAngleDegrees(atomToNumber(runtime, value)); return;
        // The signed integer is reinterpreted as unsigned, so -1 is passed on as 0xffffffff.
        case P::kColor: filter.setColor(static_cast<uint32_t>(atomToInt(runtime, value))); return;
        case P::kAlpha: filter.setAlpha(atomToNumber(runtime, value)); return;
        case P::kShadowColor: filter.setColor2(static_cast<uint32_t>(atomToInt(runtime, value))); return;
        case P::kShadowAlpha: filter.setAlpha2(atomToNumber(runtime, value)); return;
        case P::kBlurX: filter.setBlurX(atomToNumber(runtime, value)); return;
        case P::kBlurY: filter.setBlurY(atomToNumber(runtime, value)); return;
        case P::kQuality: filter.setQuality(atomToInt(runtime, value)); return;
        case P::kStrength: filter.setStrength(atomToNumber(runtime, value)); return;
        case P::kInner: filter.setInner(value.toBoolean(runtime)); return;
        case P::kKnockout: filter.setKnockout(value.toBoolean(runtime)); return;
        case P::kHideObject: filter.setHideObject(value.toBoolean(runtime)); return;
        case P::kType: {
            // The text is owned here and freed right after setType, which must not keep the
            // pointer.
            char* text = atomToString(runtime, value);
            filter.setType(text);
            pelgc::systemFree(text);
            return;
        }
    }
}

void legacyDropShadowFilterNative(NativeCallRecord* call) { dispatchShadowClass(*call, kDropShadowClass); }
void legacyGlowFilterNative(NativeCallRecord* call) { dispatchShadowClass(*call, kGlowClass); }
void legacyBevelFilterNative(NativeCallRecord* call) { dispatchShadowClass(*call, kBevelClass); }

void legacyBlurFilterNative(NativeCallRecord* call) {
    // Every argument of the class is a number: blurX, blurY, quality.
    if (call->methodIndex == 0) {
        convertNumberArguments(*call, 0, 3);
    } else if (call->methodIndex >= 1 && call->methodIndex <= 2 * kBlurProperties && isSetter(call->methodIndex)) {
        // Reached by the setters 2, 4 and 6. Getters have no argument to convert, and an index
        // above 6 converts nothing.
        convertNumberArguments(*call, 0, 1);
    }
    runFilterCall<NativeBlurFilter, BlurProperty>(*call, ScriptObjectKind::kBlurFilter, kBlurProperties, &getBlurProperty,
                                                  &setBlurProperty);
}

}  // namespace lumio
