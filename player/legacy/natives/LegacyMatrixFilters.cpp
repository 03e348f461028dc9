/*
 * Serves the native calls of the legacy ConvolutionFilter and ColorMatrixFilter script classes.
 * Arguments that need it are converted or copied first, before the this object is looked up; then
 * the filter record attached to that object is read or changed. The convolution class hands two
 * property functions to the shared runFilterCall, while the colour matrix class, with its single
 * property, goes through the steps itself. A busy flag on the record marks a matrix replacement in
 * progress.
 */
#include "player/legacy/natives/LegacyMatrixFilters.h"

#include <memory>
#include <vector>

#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyFilterCallArguments.h"
#include "player/legacy/natives/LegacyFilterObjects.h"
#include "render/filters/FilterList.h"
#include "render/filters/NativeColorMatrixFilter.h"
#include "render/filters/NativeConvolutionFilter.h"

namespace lumio {

namespace {

// A property's value is half its setter's method index, so kDivisor, 4, is read by method 7 and
// set by method 8. The order therefore has to match the script class's method indices, and
// kConvolutionProperties has to equal the last value.
enum class ConvolutionProperty : int64_t {
    kMatrixX = 1,
    kMatrixY,
    kMatrix,
    kDivisor,
    kBias,
    kPreserveAlpha,
    kClamp,
    kColor,
    kAlpha,
};
constexpr int64_t kConvolutionProperties = 9;
constexpr int32_t kMatrixArgument = 2;
constexpr int32_t kColorMatrixSize = 20;

// The elements of an array argument as floats; none for null or any other value.
std::vector<float> elementFloats(LegacyRuntime& runtime, ScriptAtom value) {
    // The length is read once before the loop, so a conversion that resizes the array does not
    // change how many elements are read.
    std::vector<float> values;
    ScriptObject* array = NativeCallRecord::objectOfValue(value);
    if (array == nullptr) return values;
    const int32_t length = array->getLength();
    for (int32_t i = 0; i < length; ++i) {
        ScopedRCScriptAtom element;
        array->getElement(i, element);
        values.push_back(static_cast<float>(atomToNumber(runtime, element.unwrapped())));
    }
    return values;
}

// Brings the arguments into number or array form according to the method index. In the
// constructor, positions 5 and 6 are left alone: they fall where the property order has
// preserveAlpha and clamp, which the setters leave unconverted as well.
void convertConvolutionArguments(NativeCallRecord& call) {
    if (call.methodIndex == 0) {
        convertNumberArguments(call, 0, 2);
        copyArrayArgument(call, kMatrixArgument, kOwnLength);
        convertNumberArguments(call, 3, 2);
        convertNumberArguments(call, 7, 2);
        return;
    }
    // Only even indices from 2 to 18 set a property; getters, being odd, have no argument to
    // convert. Method 6, for example, passes and gives 6 / 2 = 3, the matrix.
    if (call.methodIndex < 1 || call.methodIndex > 2 * kConvolutionProperties || call.methodIndex % 2 != 0) return;
    switch (static_cast<ConvolutionProperty>(call.methodIndex / 2)) {
        case ConvolutionProperty::kMatrix: copyArrayArgument(call, 0, kOwnLength); return;
        case ConvolutionProperty::kPreserveAlpha:
        case ConvolutionProperty::kClamp: return;
        default: convertNumberArguments(call, 0, 1); return;
    }
}

void getConvolutionProperty(NativeCallRecord& call, const NativeConvolutionFilter& filter, ConvolutionProperty property) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptAtom& out = call.result;
    switch (property) {
        case ConvolutionProperty::kMatrixX: out.makeNumber(runtime, filter.matrixX()); return;
        case ConvolutionProperty::kMatrixY: out.makeNumber(runtime, filter.matrixY()); return;
        case ConvolutionProperty::kMatrix: out = legacyNumberArray(runtime, filter.weights()); return;
        case ConvolutionProperty::kDivisor: out.makeNumber(runtime, filter.divisor()); return;
        case ConvolutionProperty::kBias: out.makeNumber(runtime, filter.bias()); return;
        case ConvolutionProperty::kPreserveAlpha: out.makeBoolean(filter.preserveAlpha()); return;
        case ConvolutionProperty::kClamp: out.makeBoolean(filter.clamp()); return;
        // Colour and alpha share one 32-bit value with alpha in the top byte. For 0x80FF0000 the
        // color property reads 0xFF0000 and alpha reads 128 / 255, about 0.502.
        case ConvolutionProperty::kColor: out.makeNumber(runtime, filter.color() & 0xffffffu); return;
        case ConvolutionProperty::kAlpha: out.makeNumber(runtime, (filter.color() >> 24) / 255.0); return;
    }
}

void setConvolutionProperty(NativeCallRecord& call, NativeConvolutionFilter& filter, ConvolutionProperty property) {
    if (call.argc < 1) return;
    LegacyRuntime& runtime = *call.runtime;
    const ScriptAtom value = call.args[0];
    switch (property) {
        case ConvolutionProperty::kMatrixX: filter.setMatrixX(atomToNumber(runtime, value)); return;
        case ConvolutionProperty::kMatrixY: filter.setMatrixY(atomToNumber(runtime, value)); return;
        case ConvolutionProperty::kMatrix: {
            // The weights become the array's elements, as many as it has, then grow to the matrix size.
            filter.setBusy(true);
            // The flag stays up through both the reading of the elements and the replacement.
            filter.replaceMatrix(elementFloats(runtime, value));
            filter.setBusy(false);
            return;
        }
        case ConvolutionProperty::kDivisor: filter.setDivisor(atomToNumber(runtime, value)); return;
        case ConvolutionProperty::kBias: filter.setBias(atomToNumber(runtime, value)); return;
        case ConvolutionProperty::kPreserveAlpha: filter.setPreserveAlpha(value.toBoolean(runtime)); return;
        case ConvolutionProperty::kClamp: filter.setClamp(value.toBoolean(runtime)); return;
        case ConvolutionProperty::kColor: filter.setColor(static_cast<uint32_t>(atomToInt(runtime, value))); return;
        case ConvolutionProperty::kAlpha: filter.setAlpha(atomToNumber(runtime, value)); return;
    }
}

}  // namespace

void legacyConvolutionFilterNative(NativeCallRecord* call) {
    // Arguments are converted before this is looked at.
    convertConvolutionArguments(*call);
    runFilterCall<NativeConvolutionFilter, ConvolutionProperty>(*call, ScriptObjectKind::kConvolutionFilter,
                                                                kConvolutionProperties, &getConvolutionProperty,
                                                                &setConvolutionProperty);
}

void legacyColorMatrixFilterNative(NativeCallRecord* call) {
    const auto method = static_cast<LegacyColorMatrixMethod>(call->methodIndex);
    // The matrix argument is copied with exactly 20 elements before this is looked at.
    if (method == LegacyColorMatrixMethod::kConstructor || method == LegacyColorMatrixMethod::kSetMatrix) {
        copyArrayArgument(*call, 0, kColorMatrixSize);
    }
    ScriptObject* self = call->thisObject();
    if (self == nullptr) return;
    if (method == LegacyColorMatrixMethod::kConstructor) {
        // The new record is built from the arguments copied above, and its ownership passes on to
        // attachFilterRecord.
        if (filterConstructionTarget(*call) != nullptr) {
            attachFilterRecord(*call->runtime, *self, std::make_unique<NativeColorMatrixFilter>(LegacyFilterCallArguments(*call)));
        }
        return;
    }
    // The cast relies on the kind asked for here belonging to the same filter class.
    auto* filter = static_cast<NativeColorMatrixFilter*>(filterRecordOfKind(*self, ScriptObjectKind::kColorMatrixFilter));
    if (filter == nullptr) return;
    // Reading comes before the busy test, so the matrix can still be fetched while a set is
    // running.
    if (method == LegacyColorMatrixMethod::kGetMatrix) {
        call->result = legacyNumberArray(*call->runtime, filter->matrix());
        return;
    }
    // A matrix set while another set of the same filter runs is ignored.
    if (method != LegacyColorMatrixMethod::kSetMatrix || call->argc < 1 || filter->busy()) return;
    filter->setBusy(true);
    // The floats go into a local matrix first, so when the array cannot be turned into 20 of them
    // the filter keeps its old matrix; the flag is lowered in either case.
    NativeColorMatrixFilter::Matrix matrix{};
    if (legacyArrayToFloats(LegacyFilterCallArguments(*call), 0, matrix.data(), kColorMatrixSize)) filter->setMatrix(matrix);
    filter->setBusy(false);
}

}  // namespace lumio
