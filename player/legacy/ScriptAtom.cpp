#include "player/legacy/ScriptAtom.h"

#include "platform/gc/GC.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyStringOps.h"
#include "player/legacy/ScriptNameProbe.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptBoundValue.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectHandle.h"

namespace lumio {

ScriptAtom ScriptAtom::unwrapped() const {
    if (tag() == kBoundTag && hasPayload()) return boundValue()->value();
    return *this;
}

ScriptAtom::Kind ScriptAtom::kind() const {
    // A bound value reports the kind of what it holds, read from the low half of the held word.
    const uint32_t low = static_cast<uint32_t>(unwrapped().word_);
    const uint32_t lowTag = low & kTagMask;
    return static_cast<Kind>(lowTag == kSpecialTag ? low & 0x1F : lowTag);
}

void ScriptAtom::makeNumber(LegacyRuntime& runtime, double value) { *this = runtime.boxNumber(value); }

void ScriptAtom::makeInt(int32_t value, LegacyRuntime& runtime) {
    if (fitsInteger(value)) {
        *this = ScriptAtom(static_cast<uint64_t>(static_cast<int64_t>(value)) << 3);
    } else {
        *this = runtime.boxNumber(value);
    }
}

void ScriptAtom::makeString(LegacyRuntime& runtime, const char* text, int32_t lmvVersion) {
    if (text == nullptr) {
        if (lmvVersion < 6) return;
        text = "";
    }
    makeString16(legacyStringOps().fromCText(runtime, text, lmvVersion));
}

void ScriptAtom::makeObject(ScriptObject* object) {
    *this = undefined();
    if (object == nullptr || !object->runtime().canAccessScriptObject(*object, false)) return;
    if (object->getClip() != nullptr) {
        *this = tagged(object->getHandle(), kMovieClipTag);
    } else {
        *this = tagged(object, kObjectTag);
    }
}

void ScriptAtom::makeMovieClip(LegacyRuntime& runtime, ScriptThread* timeline) {
    ScriptObject* object = timeline != nullptr ? runtime.legacyObjectOf(*timeline) : nullptr;
    *this = object != nullptr ? tagged(object->getHandle(), kMovieClipTag) : undefined();
}

void ScriptAtom::newObject(LegacyRuntime& runtime) { makeObject(runtime.newPlainObject()); }

void ScriptAtom::newArray(LegacyRuntime& runtime) { makeObject(runtime.newArrayObject()); }

bool ScriptAtom::isName() const {
    const ScriptAtom value = unwrapped();
    return value.tag() == kNameTag && value.hasPayload() && legacyStringOps().length(value.stringValue()) != 0;
}

ScriptAtom ScriptAtom::boundName() const {
    return tag() == kBoundTag && hasPayload() ? boundValue()->name() : undefined();
}

ScriptThread* ScriptAtom::toScriptThread() const {
    const ScriptAtom value = unwrapped();
    if (!value.hasPayload()) return nullptr;
    ScriptObject* object = nullptr;
    if (value.tag() == kMovieClipTag) {
        object = value.handleValue()->resolve(0);
    } else if (value.tag() == kObjectTag) {
        object = value.objectValue();
    }
    return object != nullptr ? object->getClip() : nullptr;
}

char* ScriptAtom::toCString() const {
    const ScriptAtom value = unwrapped();
    char* text = value.hasPayload() ? legacyStringOps().toCString(value.stringValue()) : nullptr;
    return text != nullptr ? text : newEmptyCText();
}

char* ScriptAtom::toUTF8() const {
    const ScriptAtom value = unwrapped();
    char* text = value.hasPayload() ? legacyStringOps().toUTF8(value.stringValue()) : nullptr;
    return text != nullptr ? text : newEmptyCText();
}

bool ScriptAtom::namesEqual(ScriptAtom a, ScriptAtom b, bool caseSensitive) {
    if (a == b) return true;
    if (caseSensitive || !a.hasPayload() || !b.hasPayload()) return false;
    return nameKeyMatches(a.stringValue(), b.stringValue(), false);
}

void ScriptAtom::assignInObject(pelgc::GC* gc, ScriptAtom* slot, ScriptAtom value) {
    if (slot->unwrapped() == value.unwrapped()) return;
    RCScriptAtom::storeWithBarrier(gc, gc->findBeginning(slot), slot, value);
}

void ScriptAtom::setIntWithBarrier(LegacyRuntime& runtime, ScriptAtom* slot, int32_t value) {
    ScriptAtom made;
    made.makeInt(value, runtime);
    assignInObject(&runtime.gc(), slot, made);
}

void ScriptAtom::setNumberWithBarrier(LegacyRuntime& runtime, ScriptAtom* slot, double value) {
    ScriptAtom made;
    made.makeNumber(runtime, value);
    assignInObject(&runtime.gc(), slot, made);
}

void ScriptAtom::setStringRepWithBarrier(pelgc::GC* gc, ScriptAtom* slot, const StringRep16* string) {
    ScriptAtom made;
    made.makeString16(string);
    assignInObject(gc, slot, made);
}

void ScriptAtom::setStringWithBarrier(LegacyRuntime& runtime, ScriptAtom* slot, const char* text,
                                      int32_t lmvVersion) {
    ScriptAtom made = *slot;
    made.makeString(runtime, text, lmvVersion);
    assignInObject(&runtime.gc(), slot, made);
}

void ScriptAtom::setObjectWithBarrier(pelgc::GC* gc, ScriptAtom* slot, ScriptObject* object) {
    ScriptAtom made;
    made.makeObject(object);
    assignInObject(gc, slot, made);
}

void ScriptAtom::bindName(pelgc::GC* gc, ScriptAtom* slot, ScriptAtom name) {
    ScriptBoundValue* holder = ScriptBoundValue::create(gc, name, slot->unwrapped());
    RCScriptAtom::storeWithBarrier(gc, gc->findBeginning(slot), slot, tagged(holder, kBoundTag));
}

namespace {

// The object an object or movie-clip value stands for, or null.
ScriptObject* objectBehindAtom(ScriptAtom value) {
    if (!value.hasPayload()) return nullptr;
    if (value.tag() == ScriptAtom::kObjectTag) return value.objectValue();
    if (value.tag() == ScriptAtom::kMovieClipTag) return value.handleValue()->object();
    return nullptr;
}

}  // namespace

bool compareScriptAtomTargets(ScriptAtom a, ScriptAtom b, bool identityOnly) {
    const ScriptAtom left = a.unwrapped();
    const ScriptAtom right = b.unwrapped();
    if (left == right) return true;
    if (identityOnly) return false;
    ScriptObject* object = objectBehindAtom(left);
    return object != nullptr && object == objectBehindAtom(right);
}

void ScriptAtom::trace(pelgc::GC* gc) const {
    if (carriesPointer() && hasPayload()) gc->traceObject(untagged());
}

}  // namespace lumio
