/*
 * Implements the legacy ColorTransform object on a record of eight doubles kept as the script
 * object's native data. The constructor allocates the record, attaches it and then marks the
 * object's kind; later calls reach the record through colorTransformRecordOf, which checks that
 * kind. Object arguments are converted to numbers before the method is chosen. Properties are
 * served by index arithmetic: from 101 to 118 odd indexes read and even ones write.
 */
#include "player/legacy/natives/LegacyColorTransform.h"

#include <algorithm>
#include <iterator>

#include "base/geom/SaturatingConversion.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyObjectNatives.h"

namespace lumio {

namespace {

using ColorTransformMethod = LegacyColorTransformMethod;

// The field of a property's getter (odd index) and its setter (the index after it), in the order of
// the method table; null for rgb.
double* propertyField(LegacyColorTransformRecord& record, int32_t index) {
    double* const fields[] = {&record.alphaMultiplier, &record.redMultiplier, &record.greenMultiplier,
                              &record.blueMultiplier,  &record.alphaOffset,   &record.redOffset,
                              &record.greenOffset,     &record.blueOffset};
    // A getter and its setter share one slot: 109 and 110 both give 4, the alpha offset, and 117
    // and 118 give 8, past the table, which means rgb. There is no lower bound here, so the caller
    // must have ruled out indexes below 101.
    const int32_t property = (index - static_cast<int32_t>(ColorTransformMethod::kGetAlphaMultiplier)) / 2;
    return property < static_cast<int32_t>(std::size(fields)) ? fields[property] : nullptr;
}

LegacyColorTransformRecord recordFromArguments(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    if (call.argc >= 8) {
        double values[8];
        for (int i = 0; i < 8; ++i) values[i] = atomToNumber(runtime, call.args[i]);
        // The arguments list four multipliers and then four offsets, while the record pairs them
        // by channel. So values[4], the red offset, comes second.
        return {values[0], values[4], values[1], values[5], values[2], values[6], values[3], values[7]};
    }
    if (call.argc == 1) {
        if (const LegacyColorTransformRecord* copied =
                colorTransformRecordOf(NativeCallRecord::objectOfValue(call.args[0]))) {
            // Copied by value, so the two objects don't share a record afterwards.
            return *copied;
        }
    }
    return {};
}

void constructColorTransform(NativeCallRecord& call) {
    ScriptObject* self = call.thisObject();
    if (!call.constructing || self == nullptr || !self->isPlainGenericObject()) return;
    const LegacyColorTransformRecord values = recordFromArguments(call);
    auto* record = static_cast<LegacyColorTransformRecord*>(pelgc::systemAlloc(sizeof(LegacyColorTransformRecord)));
    *record = values;
    self->setNativeData(record);
    // From here the block goes with the object, which frees it through this destructor.
    self->setNativeDataDestructor(&freeNativeDataBlock);
    // The kind is what lets colorTransformRecordOf cast the native data, so it is set only once
    // the record is in place.
    self->setKind(static_cast<uint8_t>(ScriptObjectKind::kColorTransform));
    call.runtime->nativeInstanceCreated(*self);
}

// Each channel applies this one after second: offsets first (they use the old multiplier), then the
// multipliers.
void concatColorTransforms(LegacyColorTransformRecord& self, const LegacyColorTransformRecord& second) {
    const auto channel = [](double& multiplier, double& offset, double secondMultiplier, double secondOffset) {
        // With 0.5 and 10 here and 2 and 20 in second, the offset becomes 10 + 0.5 * 20 = 20 and
        // the multiplier 1. The second pair is passed by value, so a record can be concatenated
        // with itself.
        offset += multiplier * secondOffset;
        multiplier *= secondMultiplier;
    };
    channel(self.redMultiplier, self.redOffset, second.redMultiplier, second.redOffset);
    channel(self.greenMultiplier, self.greenOffset, second.greenMultiplier, second.greenOffset);
    channel(self.blueMultiplier, self.blueOffset, second.blueMultiplier, second.blueOffset);
    channel(self.alphaMultiplier, self.alphaOffset, second.alphaMultiplier, second.alphaOffset);
}

// The offsets as whole numbers packed as 0xRRGGBB; wider offsets are not masked.
double rgbOf(const LegacyColorTransformRecord& record) {
    // Going through unsigned keeps the shifts of negative offsets well defined. Offsets 255, 128
    // and 0 give 0xFF8000, and a red offset of 256 reaches bit 24.
    const auto part = [](double offset) { return static_cast<uint32_t>(saturatingTruncate(offset)); };
    return static_cast<int32_t>((part(record.redOffset) << 16) | (part(record.greenOffset) << 8) |
                                part(record.blueOffset));
}

void setRgb(LegacyColorTransformRecord& record, int32_t colour) {
    const auto rgb = static_cast<uint32_t>(colour);
    record.redOffset = (rgb >> 16) & 255;
    record.greenOffset = (rgb >> 8) & 255;
    record.blueOffset = rgb & 255;
    // With these at 0 the offsets alone decide the colour; alpha's multiplier and offset stay as
    // they were.
    record.redMultiplier = record.greenMultiplier = record.blueMultiplier = 0;
}

// Object arguments become numbers before anything else is looked at (their valueOf runs even when
// the call then does nothing): all of the constructor's first eight when it has eight, a setter's one.
void convertColorTransformArguments(NativeCallRecord& call) {
    const auto index = static_cast<int32_t>(call.methodIndex);
    int32_t count = 0;
    if (index == static_cast<int32_t>(ColorTransformMethod::kConstructor)) {
        // With fewer than eight arguments nothing is converted, so a single ColorTransform
        // argument is still an object when recordFromArguments looks for one to copy.
        count = call.argc >= 8 ? 8 : 0;
    } else if (index > static_cast<int32_t>(ColorTransformMethod::kGetAlphaMultiplier) &&
               index <= static_cast<int32_t>(ColorTransformMethod::kSetRgb) && (index & 1) == 0) {
        count = std::min(call.argc, 1);
    }
    for (int32_t i = 0; i < count; ++i) coerceObjectArgToNumber(*call.runtime, &call.args[i]);
}

}  // namespace

LegacyColorTransformRecord* colorTransformRecordOf(const ScriptObject* object) {
    if (object == nullptr || object->kind() != ScriptObjectKind::kColorTransform) return nullptr;
    return static_cast<LegacyColorTransformRecord*>(object->getNativeData());
}

void legacyColorTransformNative(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    const auto method = static_cast<ColorTransformMethod>(call->methodIndex);
    convertColorTransformArguments(*call);
    if (method == ColorTransformMethod::kConstructor) {
        constructColorTransform(*call);
        return;
    }
    LegacyColorTransformRecord* record = colorTransformRecordOf(call->thisObject());
    if (record == nullptr) return;
    if (method == ColorTransformMethod::kConcat) {
        const LegacyColorTransformRecord* second =
            colorTransformRecordOf(NativeCallRecord::objectOfValue(call->arg(0)));
        if (second != nullptr) concatColorTransforms(*record, *second);
        return;
    }
    const auto index = static_cast<int32_t>(method);
    // Rules out the gap between concat and the first getter, where propertyField would compute a
    // negative slot, and everything past the last setter.
    if (index < static_cast<int32_t>(ColorTransformMethod::kGetAlphaMultiplier) || index > static_cast<int32_t>(ColorTransformMethod::kSetRgb)) return;
    double* field = propertyField(*record, index);
    if ((index & 1) != 0) {
        // A null field means the rgb property, which is computed from the three colour offsets.
        call->result.makeNumber(runtime, field != nullptr ? *field : rgbOf(*record));
        return;
    }
    // A setter called without an argument leaves the record unchanged.
    if (call->argc < 1) return;
    if (field != nullptr) {
        *field = atomToNumber(runtime, call->args[0]);
    } else {
        setRgb(*record, atomToInt(runtime, call->args[0]));
    }
}

}  // namespace lumio
