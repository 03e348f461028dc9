/*
 * Builds, reads, compares and stores tagged words. The make methods write a plain word without
 * counting it; the barrier setters build such a word in a local and hand it to assignInObject,
 * which passes real changes on to RCScriptAtom::storeWithBarrier for counting and marking. Readers
 * unwrap a bound value first, so a slot mirrored by a text field behaves like the value it holds.
 */
#include "player/legacy/ScriptAtom.h"

#include "platform/gc/GC.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/ByteOutputBuffer.h"
#include "base/text/LumioString.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptBoundValue.h"
#include "player/legacy/ScriptNameProbe.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/legacy/text/LumioString16.h"

namespace lumio {

namespace {

// The string layer answers null for the empty string; callers here always get a text to free.
char* ownedText(char* text) {
    if (text != nullptr) return text;
    // The empty text comes from systemAlloc so that callers can free either result with
    // systemFree.
    auto* empty = static_cast<char*>(pelgc::systemAlloc(1));
    empty[0] = '\0';
    return empty;
}

}  // namespace

ScriptAtom ScriptAtom::unwrapped() const {
    // One step is enough, because a holder's value is itself unwrapped before it is stored.
    if (tag() == kBoundTag && hasPayload()) return boundValue()->value();
    return *this;
}

ScriptAtom::Kind ScriptAtom::kind() const {
    // A bound value reports the kind of what it holds, read from the low half of the held word.
    const uint32_t low = static_cast<uint32_t>(unwrapped().word_);
    const uint32_t lowTag = low & kTagMask;
    // Five bits drop the truth bit: true, 0x32, and false, 0x12, both give 18, kBoolean, while
    // null, 0x0a, gives 10.
    return static_cast<Kind>(lowTag == kSpecialTag ? low & 0x1F : lowTag);
}

void ScriptAtom::makeNumber(LegacyRuntime& runtime, double value) { *this = runtime.boxNumber(value); }

void ScriptAtom::makeInt(int32_t value, LegacyRuntime& runtime) {
    // 268435455 still fits and 268435456 is boxed. Widening to 64 bits before the shift keeps the
    // sign: -1 becomes a word ending in 0xf8, which integerValue shifts back to -1.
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
    makeString16(LumioString16(&runtime.player(), text, lmvVersion));
}

void ScriptAtom::makeStringFromLumioString(LegacyRuntime& runtime, const LumioString& text, int32_t lmvVersion) {
    makeString(runtime, text.c_str(), lmvVersion);
}

// The word keeps the address of the representation, not of the wrapper, so it does not refer to
// the temporary that makeString passes in.
void ScriptAtom::makeString16(const LumioString16& string) { *this = tagged(&string.rep(), kStringTag); }

void ScriptAtom::makeObject(ScriptObject* object) {
    *this = undefined();
    // The word is already undefined here, so a refused object leaves no stale value behind. The
    // null test must come first, as the access check goes through the object.
    if (object == nullptr || !object->runtime().canAccessScriptObject(*object, false)) return;
    // An object that stands for a timeline is stored through its handle, so its value has tag 3
    // rather than 6.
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
    // A plain string with tag 4 does not qualify even when its text equals a name. The payload
    // test keeps a null name, word 5, from being dereferenced.
    return value.tag() == kNameTag && value.hasPayload() && value.stringValue()->length() != 0;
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
        // An object value can also lead to a timeline; getClip then decides, giving null for an
        // ordinary object.
        object = value.objectValue();
    }
    return object != nullptr ? object->getClip() : nullptr;
}

char* ScriptAtom::toCString() const {
    const ScriptAtom value = unwrapped();
    return ownedText(value.hasPayload() ? value.stringValue()->toCString() : nullptr);
}

char* ScriptAtom::toUTF8() const {
    const ScriptAtom value = unwrapped();
    return ownedText(value.hasPayload() ? value.stringValue()->toUTF8() : nullptr);
}

bool ScriptAtom::namesEqual(ScriptAtom a, ScriptAtom b, bool caseSensitive) {
    if (a == b) return true;
    // With case sensitivity only identical words match, so equal text in two separate
    // representations does not. The payload tests come before both pointers are read.
    if (caseSensitive || !a.hasPayload() || !b.hasPayload()) return false;
    return nameKeyMatches(a.stringValue(), b.stringValue(), false);
}

void ScriptAtom::assignInObject(pelgc::GC* gc, ScriptAtom* slot, ScriptAtom value) {
    // Storing the value a bound slot already holds keeps its holder and binding. A different value
    // replaces the holder itself.
    if (slot->unwrapped() == value.unwrapped()) return;
    // The slot must lie inside a collected object: the barrier needs the start of the container,
    // which is looked up from the slot's address.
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
    assignInObject(gc, slot, tagged(string, kStringTag));
}

void ScriptAtom::setStringWithBarrier(LegacyRuntime& runtime, ScriptAtom* slot, const char* text, int32_t lmvVersion) {
    // Starting from the current word matters for null text below version 6: makeString leaves it
    // alone, and assignInObject then sees no change and stores nothing.
    ScriptAtom made = *slot;
    made.makeString(runtime, text, lmvVersion);
    assignInObject(&runtime.gc(), slot, made);
}

void ScriptAtom::setLumioStringWithBarrier(LegacyRuntime& runtime, ScriptAtom* slot, const LumioString& text,
                                           int32_t lmvVersion) {
    setStringWithBarrier(runtime, slot, text.c_str(), lmvVersion);
}

void ScriptAtom::setObjectWithBarrier(pelgc::GC* gc, ScriptAtom* slot, ScriptObject* object) {
    ScriptAtom made;
    made.makeObject(object);
    assignInObject(gc, slot, made);
}

void ScriptAtom::bindName(pelgc::GC* gc, ScriptAtom* slot, ScriptAtom name) {
    ScriptBoundValue* holder = ScriptBoundValue::create(gc, name, slot->unwrapped());
    // This bypasses assignInObject, which would unwrap the new holder, find the value equal to the
    // one in the slot and skip the store. A previous holder loses its count here.
    RCScriptAtom::storeWithBarrier(gc, gc->findBeginning(slot), slot, tagged(holder, kBoundTag));
}

namespace {

// The object an object or movie-clip value stands for, or null.
ScriptObject* objectBehindAtom(ScriptAtom value) {
    // The null word, 0x0a, passes this test, so the tag checks below are what turn it away.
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
    // Tag 6 and tag 3 words of one object match here. Two boxed numbers in different blocks stay
    // unequal even when their doubles agree, as neither has an object behind it.
    return object != nullptr && object == objectBehindAtom(right);
}

void putScriptAtomText(ByteOutputBuffer& buffer, ScriptAtom value) {
    const ScriptAtom::Kind kind = value.kind();
    // Other kinds must stop here, because toUTF8 would read their payload as a string.
    if (kind != ScriptAtom::Kind::kString && kind != ScriptAtom::Kind::kName) {
        buffer.putU8(0);
        return;
    }
    char* text = value.toUTF8();
    buffer.putCString(text);
    pelgc::systemFree(text);
}

void ScriptAtom::trace(pelgc::GC* gc) const {
    // The holder of a bound value is reported, not the value inside; the holder's own trace
    // reports that.
    if (carriesPointer() && hasPayload()) gc->traceObject(untagged());
}

}  // namespace lumio
