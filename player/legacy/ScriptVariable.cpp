/*
 * Packs a property slot's name, attribute bits and optional record into one word, and keeps that
 * word correct for the collector. Readers go through name() and record(), so both layouts look
 * alike to them. A slot that has gone over to a record keeps it through setName() and
 * clearFlags(), and clear() frees it.
 */
#include "player/legacy/ScriptVariable.h"

#include "platform/gc/GC.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptVariableArray.h"

namespace lumio {

bool ScriptNameRecord::trace(pelgc::GC* gc, std::size_t) {
    gc->traceObject(name);
    return false;
}

ScriptAtom ScriptVariable::getNameAtom() const {
    const StringRep16* rep = name();
    if (rep == nullptr) return ScriptAtom::undefined();
    ScriptAtom atom;
    atom.makeName(rep);
    return atom;
}

uint16_t ScriptVariable::getFlags() const {
    const uint16_t low = static_cast<uint16_t>(nameWord & kLowFlagMask);
    const ScriptNameRecord* nameRecord = record();
    return nameRecord != nullptr ? static_cast<uint16_t>(low | nameRecord->attributes) : low;
}

// Flags 0x0006 split into 2 for the name word and 4 for the record. When no record can be
// allocated, the low bits are already set and the high ones are dropped without a report.
void ScriptVariable::addFlags(pelgc::GC* gc, uint16_t flags) {
    nameWord |= flags & kLowFlagMask;
    const uint16_t high = flags & ~kLowFlagMask & 0xFFFF;
    if (high == 0) return;
    if (!hasRecord() && !ensureNameRecord(gc)) return;
    record()->attributes |= high;
}

void ScriptVariable::clearFlags(uint16_t flags) {
    nameWord &= ~(uintptr_t{flags} & kLowFlagMask);
    if (ScriptNameRecord* nameRecord = record())
        nameRecord->attributes &= static_cast<uint16_t>(~flags & ~kLowFlagMask);
}

void ScriptVariable::setName(ScriptObject& object, ScriptAtom nameValue) {
    const auto* rep = static_cast<const StringRep16*>(nameValue.pointer());
    if (ScriptNameRecord* nameRecord = record()) {
        // With a record the name pointer lives there, so the barrier covers the record. Without
        // one, the slot array holds the pointer.
        object.gc()->writeBarrier(nameRecord, &nameRecord->name, rep);
        return;
    }
    pelgc::GC* gc = object.gc();
    if (gc->watchesStores()) gc->writeBarrierTrapAddress(object.slotArray());
    nameWord = reinterpret_cast<uintptr_t>(rep) | (nameWord & kLowFlagMask);
}

// Overwrites the whole word, attribute bits and record pointer included, so flags have to be added
// after the name.
void ScriptVariable::setNameRaw(ScriptAtom nameValue) {
    nameWord = reinterpret_cast<uintptr_t>(nameValue.pointer()) & kPointerMask;
}

void ScriptVariable::clear(pelgc::GC* gc) {
    value.release();
    if (ScriptNameRecord* nameRecord = record()) gc->free(nameRecord);
    nameWord = 0;
}

uint8_t ScriptVariable::getSharedObjectMarks() const {
    const ScriptNameRecord* nameRecord = record();
    return nameRecord != nullptr ? nameRecord->sharedObjectMarks : 0;
}

void ScriptVariable::setSharedObjectMarks(pelgc::GC* gc, uint8_t marks) {
    // Without a record the marks already read as 0, so storing 0 needs no allocation.
    if (!hasRecord() && (marks == 0 || !ensureNameRecord(gc))) return;
    record()->sharedObjectMarks = marks;
}

bool ScriptVariable::ensureNameRecord(pelgc::GC* gc) {
    if (hasRecord()) return true;
    void* memory = gc->alloc(sizeof(ScriptNameRecord), pelgc::GCObject::kDefaultFlags | pelgc::GC::kCanFail);
    if (memory == nullptr) return false;
    auto* nameRecord = ::new (memory) ScriptNameRecord(name());
    // The slot array now points at a new object: while marking, the array must be looked at again.
    gc->writeBarrierTrapAddress(this);
    nameWord = reinterpret_cast<uintptr_t>(nameRecord) | kRecordBit | (nameWord & kLowFlagMask);
    return true;
}

void ScriptVariable::trace(pelgc::GC* gc) const {
    value.trace(gc);
    // A word below 8 holds only flag bits, such as 3 on a nameless slot, and no pointer to trace.
    // A record reports its name itself.
    if (nameWord >= 8) gc->traceObject(reinterpret_cast<const void*>(nameWord & kPointerMask));
}

}  // namespace lumio
