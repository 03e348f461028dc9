/*
 * Reads and edits the color transform of the clip that a Color object's "target" names. Each call
 * first runs the script conversions of its arguments, then resolves the target, then works on a
 * copy of the node's transform. The setters write that copy back and mark the node as changed,
 * while the getters only turn it into a number or an object. A target that can't be resolved or
 * may not be changed ends the call with the result untouched.
 */
#include "player/legacy/natives/LegacyColorNative.h"

#include "base/geom/ColorTransform.h"
#include "base/geom/ColorTransformCombine.h"
#include "display/list/SObject.h"
#include "net/security/SecurityContext.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// The channels in the order the transform properties are named: "r", "g", "b", "a".
ColorTransform::Channel& channelOf(ColorTransform& transform, int index) {
    // Every index other than 0, 1 and 2 selects alpha, so callers keep to 0 to 3.
    switch (index) {
        case 0: return transform.channels.red;
        case 1: return transform.channels.green;
        case 2: return transform.channels.blue;
        default: return transform.channels.alpha;
    }
}

constexpr char kChannelLetters[] = {'r', 'g', 'b', 'a'};

// The display node of the clip this Color's "target" names, when the caller may change it.
SObject* targetNode(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* self = call.thisObject();
    if (self == nullptr) return nullptr;
    ScopedRCScriptAtom target;
    (void)getMemberByMovieCase(runtime, *self, runtime.internName("target"), target, 0, nullptr);
    const ScriptAtom value = target.unwrapped();
    // Undefined is turned away before the conversion below, which would otherwise make a path out
    // of it.
    if (value.isUndefined()) return nullptr;
    ScriptThread* clip = nullptr;
    // A clip value is used directly; anything else is converted to a string and resolved as a
    // target path.
    if (value.kind() == ScriptAtom::Kind::kMovieClip) {
        clip = value.toScriptThread();
    } else {
        char* path = atomToString(runtime, value);
        clip = findClipFromNode(runtime, nullptr, path, nullptr);
        // The converted path belongs to this function and is freed once the lookup is done with
        // it.
        pelgc::systemFree(path);
    }
    if (clip == nullptr) return nullptr;
    // A privileged content's clip is changed only by that content (or by a caller without a context).
    if (const ScriptObject* clipObject = runtime.legacyObjectOf(*clip)) {
        const SecurityContext* owner = clipObject->getSecurityContext();
        const SecurityContext* current = runtime.currentSecurityContext();
        if (owner != nullptr && owner->isPrivileged() && current != nullptr && current != owner) return nullptr;
    }
    return clip->rootObject();
}

// Makes the clip a flat colour: the multipliers become 0, so only the offsets count. For 0xFF8000
// the offsets are 255, 128 and 0. Alpha keeps its multiplier and offset.
void setRGB(ColorTransform& transform, uint32_t rgb) {
    transform.channels.red = {0, static_cast<int16_t>((rgb >> 16) & 255)};
    transform.channels.green = {0, static_cast<int16_t>((rgb >> 8) & 255)};
    transform.channels.blue = {0, static_cast<int16_t>(rgb & 255)};
}

// The multiplier and offset values a transform object gives per channel ("r", "g", "b", "a"), read
// (running any getters and conversions of the script) before the target clip is looked up.
struct TransformValues {
    int16_t multiply[4] = {};
    int16_t add[4] = {};
    // These flags tell a property that is absent from one that is 0: an absent one leaves the
    // clip's present value alone in setTransform.
    bool hasMultiply[4] = {};
    bool hasAdd[4] = {};
};

TransformValues readTransformValues(LegacyRuntime& runtime, ScriptObject& from) {
    TransformValues values;
    for (int i = 0; i < 4; ++i) {
        // Builds the two-letter property names, such as "ra" for the red multiplier and "rb" for
        // the red offset.
        const char multiplier[] = {kChannelLetters[i], 'a', '\0'};
        const char offset[] = {kChannelLetters[i], 'b', '\0'};
        ScopedRCScriptAtom value;
        if (getMemberByMovieCase(runtime, from, runtime.internName(multiplier), value, 0, nullptr)) {
            values.hasMultiply[i] = true;
            // Script percent becomes a multiplier in which 256 is the identity: 100 gives 256 and
            // 50 gives 128.
            values.multiply[i] = colorTransformField(atomToNumber(runtime, value.unwrapped()) * 256 / 100);
        }
        // The holder is used again for the offset, so the multiplier's value is let go first.
        value.release();
        if (getMemberByMovieCase(runtime, from, runtime.internName(offset), value, 0, nullptr)) {
            values.hasAdd[i] = true;
            // The low 16 bits are kept and read as signed: -255 stays -255, and 65537 becomes 1.
            values.add[i] = static_cast<int16_t>(static_cast<uint16_t>(atomToInt(runtime, value.unwrapped())));
        }
    }
    return values;
}

void setTransform(ColorTransform& transform, const TransformValues& values) {
    for (int i = 0; i < 4; ++i) {
        if (values.hasMultiply[i]) channelOf(transform, i).multiply = values.multiply[i];
        if (values.hasAdd[i]) channelOf(transform, i).add = values.add[i];
    }
}

// The inverse of readTransformValues: a stored multiplier of 128 is given as 50 percent, and
// offsets are given unchanged.
ScriptObject* transformObject(LegacyRuntime& runtime, const ColorTransform& transform) {
    ScriptObject* object = runtime.newPlainObject();
    if (object == nullptr) return nullptr;
    // channelOf needs a transform it may change, hence the copy of the const argument.
    ColorTransform copy = transform;
    for (int i = 0; i < 4; ++i) {
        const char multiplier[] = {kChannelLetters[i], 'a', '\0'};
        const char offset[] = {kChannelLetters[i], 'b', '\0'};
        (void)object->setNumberVariable(multiplier, channelOf(copy, i).multiply * 100.0 / 256.0);
        (void)object->setNumberVariable(offset, channelOf(copy, i).add);
    }
    return object;
}

}  // namespace

void legacyColorNative(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    const auto method = static_cast<LegacyColorMethod>(call->methodIndex);
    // The argument is replaced by its number in place, so the atomToInt below works on a plain
    // number.
    if (method == LegacyColorMethod::kSetRGB && call->argc >= 1) coerceObjectArgToNumber(runtime, &call->args[0]);
    // The script runs (getters, conversions) before the target is found and its transform read, so
    // that what it changes there is neither lost nor written into a clip it removed.
    ScriptObject* from = method == LegacyColorMethod::kSetTransform && call->argc >= 1
                             ? NativeCallRecord::objectOfValue(call->args[0])
                             : nullptr;
    if (method == LegacyColorMethod::kSetTransform && from == nullptr) return;
    if (method == LegacyColorMethod::kSetRGB && call->argc < 1) return;
    const TransformValues values = from != nullptr ? readTransformValues(runtime, *from) : TransformValues{};
    const uint32_t rgb =
        method == LegacyColorMethod::kSetRGB ? static_cast<uint32_t>(atomToInt(runtime, call->args[0])) : 0;
    SObject* node = targetNode(*call);
    if (node == nullptr) return;
    // This is a copy; edits reach the node only through setColorTransform below.
    ColorTransform transform = node->auxiliary().colorTransform;
    switch (method) {
        case LegacyColorMethod::kSetRGB:
        case LegacyColorMethod::kSetTransform: {
            if (method == LegacyColorMethod::kSetRGB) {
                setRGB(transform, rgb);
            } else {
                setTransform(transform, values);
            }
            // The flags are derived from the channel values, so they are refreshed after the edit
            // and before the node receives the transform.
            refreshColorTransformFlags(transform);
            node->setColorTransform(transform);
            node->invalidate(bits(SObjectFlag::Dirty));
            node->set(SObjectFlag::ScriptControlled);
            return;
        }
        case LegacyColorMethod::kGetRGB: {
            // Multiplying instead of shifting keeps negative offsets well defined. Offsets 255,
            // 128 and 0 give 16711680 + 32768 = 16744448, which is 0xFF8000. The multipliers play
            // no part, so after setRGB this returns the colour that was set.
            const int32_t rgb = (int32_t{transform.channels.red.add} * 65536) |
                                (int32_t{transform.channels.green.add} * 256) | int32_t{transform.channels.blue.add};
            call->result.makeNumber(runtime, rgb);
            return;
        }
        case LegacyColorMethod::kGetTransform:
            if (ScriptObject* object = transformObject(runtime, transform)) call->result = objectAtom(object);
            return;
    }
}

}  // namespace lumio
