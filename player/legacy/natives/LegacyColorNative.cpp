#include "player/legacy/natives/LegacyColorNative.h"

#include <cmath>

#include "display/geom/ColorTransform.h"
#include "display/geom/ColorTransformCombine.h"
#include "display/geom/SaturatingConversion.h"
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
    RCScriptAtom target;
    (void)getMemberByMovieCase(runtime, *self, runtime.internName("target"), target, 0, nullptr);
    const ScriptAtom value = target.unwrapped();
    if (value.isUndefined()) return nullptr;
    ScriptThread* clip = nullptr;
    if (value.kind() == ScriptAtom::Kind::kMovieClip) {
        clip = value.toScriptThread();
    } else {
        char* path = atomToString(runtime, value);
        clip = findClipFromNode(runtime, nullptr, path, nullptr);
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

// A member of the object as a number; false when the object has no such member.
bool numberMember(LegacyRuntime& runtime, ScriptObject& object, const char* name, double* out) {
    RCScriptAtom value;
    if (!getMemberByMovieCase(runtime, object, runtime.internName(name), value, 0, nullptr)) return false;
    *out = atomToNumber(runtime, value.unwrapped());
    return true;
}

int16_t low16(double value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(saturatingTruncate(value))));
}

// The modulo-2^32 integer conversion of a number (NaN and infinities 0).
uint32_t toUint32(double value) {
    if (!std::isfinite(value)) return 0;
    const double wrapped = std::fmod(std::trunc(value), 4294967296.0);
    return static_cast<uint32_t>(static_cast<int64_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
}

void setRGB(ColorTransform& transform, uint32_t rgb) {
    transform.channels.red = {0, static_cast<int16_t>((rgb >> 16) & 255)};
    transform.channels.green = {0, static_cast<int16_t>((rgb >> 8) & 255)};
    transform.channels.blue = {0, static_cast<int16_t>(rgb & 255)};
}

void setTransform(LegacyRuntime& runtime, ColorTransform& transform, ScriptObject& from) {
    for (int i = 0; i < 4; ++i) {
        const char multiplier[] = {kChannelLetters[i], 'a', '\0'};
        const char offset[] = {kChannelLetters[i], 'b', '\0'};
        double number = 0;
        if (numberMember(runtime, from, multiplier, &number))
            channelOf(transform, i).multiply = low16(number * 256 / 100);
        if (numberMember(runtime, from, offset, &number)) {
            channelOf(transform, i).add = static_cast<int16_t>(static_cast<uint16_t>(toUint32(number)));
        }
    }
}

ScriptObject* transformObject(LegacyRuntime& runtime, const ColorTransform& transform) {
    ScriptObject* object = runtime.newPlainObject();
    if (object == nullptr) return nullptr;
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
    if (method == LegacyColorMethod::kSetRGB && call->argc >= 1) coerceObjectArgToNumber(runtime, &call->args[0]);
    SObject* node = targetNode(*call);
    if (node == nullptr) return;
    ColorTransform transform = node->auxiliary().colorTransform;
    switch (method) {
        case LegacyColorMethod::kSetRGB:
        case LegacyColorMethod::kSetTransform: {
            if (method == LegacyColorMethod::kSetRGB) {
                if (call->argc < 1) return;
                setRGB(transform, toUint32(atomToNumber(runtime, call->args[0])));
            } else {
                ScriptObject* from = call->argc >= 1 ? NativeCallRecord::objectOfValue(call->args[0]) : nullptr;
                if (from == nullptr) return;
                setTransform(runtime, transform, *from);
            }
            refreshColorTransformFlags(transform);
            node->setColorTransform(transform);
            node->invalidate(bits(SObjectFlag::Dirty));
            node->set(SObjectFlag::ScriptControlled);
            return;
        }
        case LegacyColorMethod::kGetRGB: {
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
