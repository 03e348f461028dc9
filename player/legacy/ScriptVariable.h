#pragma once

#include <cstdint>

#include "platform/gc/GCObject.h"
#include "player/legacy/RCScriptAtom.h"

namespace lumio {

class ScriptObject;

// Attribute bits of a legacy property slot.
enum ScriptVariableFlags : uint16_t {
    kDontEnum = 0x0001,            // skipped by enumeration
    kDontDelete = 0x0002,          // deletion refused
    kReadOnly = 0x0004,            // assignment refused unless forced
    kActivationVariable = 0x0020,  // stored into a function's variables object
    kForce = 0x0040,               // an assignment argument only: ignore kReadOnly; never stored
    kFromVersion6 = 0x0080,        // hidden from content below LMV 6
    kSystemSet = 0x0100,           // set by the system, not yet assigned by a script
    kNoProtoWalk = 0x0200,         // an assignment argument (also stored): no inherited setter
    kFromVersion7 = 0x0400,        // hidden from content below LMV 7
    kHasAccessorRecord = 0x0800,   // the object's accessor table has a record for the name
    kFromVersion8 = 0x1000,        // hidden from content below LMV 8
    kFromVersion9 = 0x2000,        // hidden from content below LMV 9
    kFromVersion10 = 0x4000,       // hidden from content below LMV 10
};

// The record a slot gets the first time it needs an attribute above bit 1 or a shared-object mark: it
// holds the name and those attributes, and the slot's name word points at it instead of the name.
class ScriptNameRecord : public pelgc::GCObject {
public:
    explicit ScriptNameRecord(const StringRep16* name) : name(name) {}
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    const StringRep16* name;
    uint8_t sharedObjectMarks = 0;  // bits 0 and 1 belong to the shared-object change tracking
    uint16_t attributes = 0;        // attribute bits above bit 1
};

// One property slot: the value, the debugger's two ids and the name word. The name word is the
// interned name's pointer whose low bits carry kDontEnum and kDontDelete, or, with bit 2 set, a
// ScriptNameRecord. A slot without a name (word 0, or a record without a name) is free or deleted.
struct ScriptVariable {
    static constexpr uintptr_t kLowFlagMask = 3;
    static constexpr uintptr_t kRecordBit = 4;
    static constexpr uintptr_t kPointerMask = ~uintptr_t{7};

    RCScriptAtom value;
    uint16_t debuggerIds[2] = {0, 0};
    uintptr_t nameWord = 0;

    [[nodiscard]] bool hasRecord() const { return (nameWord & kRecordBit) != 0; }
    [[nodiscard]] ScriptNameRecord* record() const {
        return hasRecord() ? reinterpret_cast<ScriptNameRecord*>(nameWord & kPointerMask) : nullptr;
    }
    // The name's representation, or null for a free slot.
    [[nodiscard]] const StringRep16* name() const {
        if (ScriptNameRecord* nameRecord = record()) return nameRecord->name;
        return reinterpret_cast<const StringRep16*>(nameWord & kPointerMask);
    }
    [[nodiscard]] bool hasName() const { return name() != nullptr; }
    // The name as a name value, undefined for a free slot.
    [[nodiscard]] ScriptAtom getNameAtom() const;

    [[nodiscard]] uint16_t getFlags() const;
    // Bits 0-1 go into the name word, the rest into the record (made when needed).
    void addFlags(pelgc::GC* gc, uint16_t flags);
    // Clears the bits in both places; makes no record.
    void clearFlags(uint16_t flags);

    // Stores the name through the write barrier on the slot array, keeping the low attribute bits.
    void setName(ScriptObject& object, ScriptAtom name);
    // Stores the name without a barrier: for slots of an object that the collector cannot reach yet.
    void setNameRaw(ScriptAtom name);
    // Releases the value, frees the record and empties the name word.
    void clear(pelgc::GC* gc);

    [[nodiscard]] uint8_t getSharedObjectMarks() const;
    void setSharedObjectMarks(pelgc::GC* gc, uint8_t marks);
    [[nodiscard]] bool isSharedObjectMark0() const { return (getSharedObjectMarks() & 1) != 0; }
    [[nodiscard]] bool isSharedObjectMark1() const { return (getSharedObjectMarks() & 2) != 0; }
    void setSharedObjectMark0(pelgc::GC* gc) { setSharedObjectMarks(gc, getSharedObjectMarks() | 1); }
    // Replaces the name pointer by a record holding it; false when the record could not be made.
    bool ensureNameRecord(pelgc::GC* gc);

    // Reports the value and the name (or record) to the marker.
    void trace(pelgc::GC* gc) const;
};

static_assert(sizeof(ScriptVariable) == 24, "slots are packed three words each");

}  // namespace lumio
