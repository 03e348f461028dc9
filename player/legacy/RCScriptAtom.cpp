/*
 * Keeps reference counts in step with the words stored in holders and in fields of collected
 * objects. The setters for strings, numbers, integers, booleans and null release the old value and
 * then write the word plainly, because those tags are not counted. Object values go through
 * assign, and fields of collected objects through storeWithBarrier.
 */
#include "player/legacy/RCScriptAtom.h"

#include "platform/gc/GC.h"
#include "platform/gc/RCObject.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

void RCScriptAtom::countTarget(ScriptAtom value) {
    // The payload test skips a null pointer under tag 6 or 7, whose word is just 6 or 7.
    if (value.isCounted() && value.hasPayload()) static_cast<pelgc::RCObject*>(value.untagged())->incrementRef();
}

void RCScriptAtom::uncountTarget(ScriptAtom value) {
    if (value.isCounted() && value.hasPayload())
        pelgc::RCObject::decrementRef(static_cast<pelgc::RCObject*>(value.untagged()));
}

void RCScriptAtom::release() {
    const ScriptAtom old = *this;
    // The holder is emptied before the count drops, so code run by a reap cannot find the old
    // pointer here.
    static_cast<ScriptAtom&>(*this) = undefined();
    uncountTarget(old);
}

void RCScriptAtom::assign(const ScriptAtom& value) {
    if (value == *this) return;
    // Count the new value before the old one loses its count: the old one may be what keeps it alive.
    countTarget(value);
    release();
    static_cast<ScriptAtom&>(*this) = value;
}

void RCScriptAtom::setStringRep(const StringRep16* string) {
    release();
    static_cast<ScriptAtom&>(*this) = tagged(string, kStringTag);
}

void RCScriptAtom::setString(LegacyRuntime& runtime, const LumioString& text, int32_t lmvVersion) {
    release();
    makeStringFromLumioString(runtime, text, lmvVersion);
}

void RCScriptAtom::setCString(LegacyRuntime& runtime, const char* text, int32_t lmvVersion) {
    release();
    makeString(runtime, text, lmvVersion);
}

void RCScriptAtom::setNumber(LegacyRuntime& runtime, double value) {
    release();
    makeNumber(runtime, value);
}

void RCScriptAtom::setInt(int32_t value, LegacyRuntime& runtime) {
    release();
    makeInt(value, runtime);
}

void RCScriptAtom::setBoolean(bool value) {
    release();
    makeBoolean(value);
}

void RCScriptAtom::setNull() {
    release();
    static_cast<ScriptAtom&>(*this) = null();
}

void RCScriptAtom::setObject(ScriptObject* object) {
    // Through assign: a release can reap at once, so the old value lets go only once the new one is counted.
    ScriptAtom value;
    value.makeObject(object);
    assign(value);
}

void RCScriptAtom::newObject(LegacyRuntime& runtime) { setObject(runtime.newPlainObject()); }

void RCScriptAtom::newArray(LegacyRuntime& runtime) { setObject(runtime.newArrayObject()); }

void RCScriptAtom::storeWithBarrier(pelgc::GC* gc, const void* container, ScriptAtom* slot, ScriptAtom value) {
    const ScriptAtom old = *slot;
    countTarget(value);
    // Strings, names and boxed numbers need the barrier although they are not counted, since the
    // marker follows their pointers too. The integer 5, word 40, has tag 0 and skips both.
    if (value.carriesPointer() && gc->watchesStores()) gc->writeBarrierTrapAddress(container);
    *slot = value;
    uncountTarget(old);
}

}  // namespace lumio
