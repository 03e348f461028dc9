/*
 * Carries out property writes on a script object: assigning, deleting, watching, and installing
 * getter/setter pairs. The typed setters funnel into setVariable, which picks a slot, runs the
 * watch and the setter, stores the value and then updates the flags, event mask and prototype link
 * that special names affect. Accessor state lives in two places that have to agree: the
 * kHasAccessorRecord flag on a slot and a record under the same name in the object's accessor
 * table. Callbacks run script that may destroy the object or replace its slot array, so
 * setVariable checks for both before it goes on using its pointers.
 */
#include <cstring>
#include <string_view>

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyBoundVariables.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptAccessorRecord.h"
#include "player/legacy/ScriptNameHashTable.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectElements.h"
#include "player/legacy/ScriptSlotIndex.h"
#include "player/legacy/ScriptVariableArray.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/legacy/text/StringRep16.h"

namespace lumio {

namespace {

// Prototype chains are followed this far at most.
constexpr int kAssignMaxPrototypeLinks = 256;
// The clip event indices that have a bit in an object's event mask.
constexpr int kAssignLastMaskedEvent = 18;
// Index 17 lies inside the range but gets no bit, so the mask uses bits 0 to 16 and bit 18.
constexpr int kAssignUnmaskedEvent = 17;

// A counted value that lets go of its count when the assignment ends.
struct AssignedValueHolder {
    RCScriptAtom atom;
    AssignedValueHolder() = default;
    // The destructor lets go of one count, so a copied holder would bring a second release for the
    // same value.
    AssignedValueHolder(const AssignedValueHolder&) = delete;
    AssignedValueHolder& operator=(const AssignedValueHolder&) = delete;
    ~AssignedValueHolder() { atom.release(); }
};

// Only A to Z change, by adding 32: 'Q' (81) becomes 'q' (113). Units outside that range, accented
// letters included, come back as they are.
char16_t assignFoldAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

// Whether the name's characters are the text (ASCII case ignored unless caseSensitive).
bool assignNameIs(ScriptAtom name, std::string_view text, bool caseSensitive) {
    StringRep16* rep = name.unwrapped().stringValue();
    if (rep == nullptr || rep->length() != text.size()) return false;
    const char16_t* units = rep->getBuffer();
    if (units == nullptr) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The step through unsigned char keeps a byte above 127 from being sign-extended into a
        // different 16-bit unit.
        const auto wanted = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
        if (units[i] == wanted) continue;
        if (caseSensitive || assignFoldAscii(units[i]) != assignFoldAscii(wanted)) return false;
    }
    return true;
}

// A second unit of 0 means that only the first one is tested, so a one-character name is then long
// enough; otherwise the name needs at least two.
bool assignNameStartsWith(ScriptAtom name, char16_t first, char16_t second) {
    StringRep16* rep = name.unwrapped().stringValue();
    if (rep == nullptr || rep->length() < (second != 0 ? 2u : 1u)) return false;
    const char16_t* units = rep->getBuffer();
    return units != nullptr && units[0] == first && (second == 0 || units[1] == second);
}

// The event mask bit of a clip event handler name, or 0: the name against the runtime's kept handler
// names.
uint32_t assignEventMaskBit(const LegacyRuntime& runtime, ScriptAtom name, bool caseSensitive) {
    // The prefix test turns away ordinary names before the loop, which can cost up to 18 name
    // comparisons on each assignment or deletion.
    if (!assignNameStartsWith(name, u'o', u'n')) return 0;
    for (int index = 0; index <= kAssignLastMaskedEvent; ++index) {
        if (index == kAssignUnmaskedEvent) continue;
        const ScriptAtom handler = runtime.clipEventName(static_cast<std::size_t>(index));
        // The bit position is the event index itself, so a match at index 3 returns 8.
        if (ScriptAtom::namesEqual(name.unwrapped(), handler, caseSensitive)) return 1u << index;
    }
    return 0;
}

// The function object a value holds, or null.
ScriptObject* assignFunctionOf(ScriptAtom value) {
    // An object tag can come without a payload, so both are tested before the pointer is fetched
    // and asked whether it is a function.
    const ScriptAtom held = value.unwrapped();
    if (held.tag() != ScriptAtom::kObjectTag || !held.hasPayload()) return nullptr;
    ScriptObject* object = held.objectValue();
    return object->isFunction() ? object : nullptr;
}

bool assignHeldObject(ScriptAtom value) {
    const ScriptAtom held = value.unwrapped();
    return held.tag() == ScriptAtom::kObjectTag && held.hasPayload();
}

// Whether the slot was made visible only to content of a version above the running one.
bool assignHiddenFromVersion(uint16_t flags, int32_t version) {
    // At version 8 a slot marked kFromVersion9 is hidden, while one marked only kFromVersion8 is
    // visible.
    return ((flags & kFromVersion8) != 0 && version <= 7) || ((flags & kFromVersion9) != 0 && version <= 8) ||
           ((flags & kFromVersion10) != 0 && version <= 9);
}

// Old content writing a property makes it visible to every version it was hidden from (the bits the
// assignment itself asks for stay).
void assignRestoreVisibility(ScriptVariable& slot, int32_t version, uint16_t flags) {
    // Bits are gathered first and then masked with the caller's flags. At version 8 the bits for 9
    // and 10 are cleared, at version 5 all five are, and from version 10 on none; if flags
    // contains kFromVersion10, that bit survives.
    uint16_t cleared = 0;
    if (version <= 5) cleared |= kFromVersion6 | kFromVersion7;
    if (version < 8) cleared |= kFromVersion8;
    if (version < 9) cleared |= kFromVersion9;
    if (version < 10) cleared |= kFromVersion10;
    cleared &= static_cast<uint16_t>(~flags);
    if (cleared != 0) slot.clearFlags(cleared);
}

}  // namespace

// Returns the slot that took the value, or null when the write was refused or the object or slot
// vanished during a callback. If an inherited setter took the value, the result is the prototype's
// slot and nothing is stored here. The flags shape a slot that is newly made; an existing one
// gains no bits from them. kForce only lifts the read-only check and is stripped before a slot is
// created. Null does not prove that no script ran, since the watch or setter may have been called
// already.
ScriptVariable* ScriptObject::setVariable(ScriptAtom name, ScriptAtom value, uint16_t flags) {
    LegacyRuntime& rt = *runtime_;
    if (!name.isName() || !rt.canAccessScriptObject(*this, true)) return nullptr;
    // Callbacks may destroy the object: its weak reference tells.
    pelgc::GCWeakRef* self = gc()->getWeakRef(this);
    const auto alive = [self] { return self->get() != nullptr; };
    const int32_t version = rt.contentVersion();
    const bool caseSensitive = rt.namesCaseSensitive();
    AssignedValueHolder newValue;
    // The assignment keeps its own counted value because it has to outlast the callbacks, and
    // because callWatch may replace it with the callback's result.
    newValue.atom.assign(value);

    // An Array grows to hold the element; a new "length" cuts it.
    if (kind() == ScriptObjectKind::kArray) {
        int32_t index = 0;
        if (assignNameIs(name, "length", caseSensitive)) {
            setLength(atomToInt(rt, value), false);
        } else if (readDecimalName(name, &index) && (version <= 6 || indexName(index) == ScriptAtom(name.unwrapped()))) {
            // Newer content counts only the canonical index names. The largest index is past any
            // length: its element leaves the length as it is.
            if (index < kLargestElementLength && getLength() <= index) setLength(index + 1, true);
        }
        if (!alive()) return nullptr;
    }

    // The lookup has to follow the length handling above, since changing the length can affect the
    // slots and would leave an earlier pointer stale.
    ScriptVariable* slot = findSlotWithCase(name, caseSensitive);
    if (slot != nullptr && (slot->getFlags() & kReadOnly) != 0 && (flags & kForce) == 0) return nullptr;

    // Without an own slot, a setter inherited from a prototype may take the value.
    ScriptObject* setterOwner = nullptr;
    ScriptAccessorRecord* inheritedRecord = nullptr;
    if (slot == nullptr && (flags & kNoProtoWalk) == 0) {
        int links = 0;
        for (ScriptObject* proto = getPrototype(); proto != nullptr; proto = proto->getPrototype()) {
            // The limit also ends a chain that loops back on itself: 256 prototypes are examined,
            // and a further one is reported to the runtime and ends the search.
            if (++links > kAssignMaxPrototypeLinks) {
                rt.prototypeChainTooLong();
                break;
            }
            // addProperty sets this flag, so prototypes without getter/setter properties are
            // passed over without a slot or table lookup.
            if ((proto->flags() & kHasAccessorProperties) == 0) continue;
            ScriptVariable* protoSlot = proto->findSlotWithCase(name, caseSensitive);
            ScriptAccessorRecord* protoRecord = proto->findAccessorRecord(name);
            // A record made only by watch has no getter, so a watch placed on a prototype does not
            // capture writes to the objects that inherit from it.
            if (protoSlot == nullptr || protoRecord == nullptr || !protoRecord->hasGetter()) continue;
            if ((protoSlot->getFlags() & kFromVersion8) != 0 && version <= 7) continue;
            slot = protoSlot;
            setterOwner = proto;
            inheritedRecord = protoRecord;
            break;
        }
    }
    bool created = false;
    if (slot == nullptr) {
        // From here on slot is non-null: an own slot, a prototype's accessor slot (setterOwner is
        // set), or a fresh one (created is true).
        slot = addSlot(name, static_cast<uint16_t>(flags & ~kForce));
        if (slot == nullptr) return nullptr;
        created = true;
    }

    if ((slot->getFlags() & kHasAccessorRecord) != 0) {
        ScriptAccessorRecord* target = setterOwner != nullptr ? inheritedRecord : findAccessorRecord(name);
        if (target == nullptr) {
            // The slot says there is a record and the table has none: the heap is inconsistent.
            rt.player().requestShutdown();
            return nullptr;
        }
        // The version tested is that of the running actions, not the contentVersion used elsewhere
        // in this method; kNewestActionVersion stands in when there is none.
        if (assignHiddenFromVersion(slot->getFlags(), rt.runningActionVersion().value_or(LegacyRuntime::kNewestActionVersion))) {
            // Older content does not see the accessor: it becomes a plain property of this object.
            target->getter.clearInObject(gc());
            target->setter.clearInObject(gc());
            slot->clearFlags(kHasAccessorRecord);
            if (setterOwner != nullptr) {
                // The slot found belongs to the prototype, so the write moves to a new slot on
                // this object. Resetting setterOwner also lets the store near the end run instead
                // of returning early.
                setterOwner = nullptr;
                slot = addSlot(name, static_cast<uint16_t>(flags & ~kForce));
                if (slot == nullptr) return nullptr;
                created = true;
            }
        }
        ScriptObject* holder = setterOwner != nullptr ? setterOwner : this;
        // Both are remembered because script run below can replace the slot array or give the slot
        // another name, after which the raw slot pointer no longer stands for this property.
        ScriptVariableArray* arrayBefore = holder->slots_.get();
        const uintptr_t nameWordBefore = slot->nameWord;

        // The own watch sees the assignment first, also when an inherited setter takes the value.
        if (ScriptAccessorRecord* watchRecord = findAccessorRecord(name)) {
            const ScriptAtom stored = setterOwner == nullptr ? slot->value.unwrapped() : ScriptAtom::undefined();
            // A slot that was just created holds no earlier value, so the watch is told what a
            // read would have found on the prototypes: if one of them holds 5, the callback gets 5
            // as the old value.
            const ScriptAtom oldValue = (created || setterOwner != nullptr) && stored.isUndefined() ? inheritedValue(name) : stored;
            callWatch(watchRecord, name, oldValue, newValue.atom);
            if (!alive()) return nullptr;
        }
        // The own record is looked up again because the watch callback may have removed or
        // replaced it. Without a setter function, or when canEnter refuses, the call is skipped.
        ScriptAccessorRecord* setterRecord = setterOwner != nullptr ? inheritedRecord : findAccessorRecord(name);
        ScriptObject* setter = setterRecord != nullptr ? assignFunctionOf(setterRecord->setter) : nullptr;
        if (setter != nullptr && setterRecord->canEnter()) {
            AssignedValueHolder ignored;
            // Taken after the watch has run, so the setter receives the value the watch callback
            // returned rather than the one first assigned.
            const ScriptAtom argument = newValue.atom;
            {
                const AccessorRecordCall call(*setterRecord, version);
                (void)rt.callMethod(*this, *setter, &argument, 1, &ignored.atom);
            }
            if (!alive()) return nullptr;
        }
        // The array is compared first, so the old slot pointer is not read once its array has been
        // replaced. A property that the callbacks deleted ends the assignment with null.
        if (holder->slots_.get() != arrayBefore || slot->nameWord != nameWordBefore) {
            slot = holder->findSlotWithCase(name, caseSensitive);
            if (slot == nullptr) return nullptr;
        }
    }

    assignRestoreVisibility(*slot, version, flags);
    // An inherited setter has dealt with the value; storing it too would change the prototype for
    // every object that shares it. An own accessor goes on, so its slot keeps the value even after
    // its setter ran.
    if (setterOwner != nullptr) return slot;
    setSlotValue(*slot, newValue.atom);
    slot->clearFlags(kSystemSet);

    // The special names.
    if (assignNameStartsWith(name, u'_', 0)) {
        if (assignNameIs(name, "__proto__", caseSensitive)) {
            // Read back from the slot, since a watch may have changed the value. Anything but an
            // object gives a null link, which ends the chain here.
            const ScriptAtom stored = slot->value.unwrapped();
            ScriptObject* proto = assignHeldObject(stored) ? stored.objectValue() : nullptr;
            setPrototypeLink(proto);
            int links = 0;
            // Handlers can arrive by inheritance, so the new chain is searched for an object with
            // a nonzero event mask, and the first one found is enough. The count keeps a looping
            // chain from running forever.
            for (ScriptObject* link = proto; link != nullptr && links < kAssignMaxPrototypeLinks; link = link->getPrototype(), ++links) {
                if (link->eventMask() != 0) {
                    rt.noteClipEventHandler();
                    break;
                }
            }
        } else if (assignNameIs(name, "__resolve", caseSensitive) && assignHeldObject(slot->value)) {
            // Set only when the value is an object; deleteVariable takes the flag away again.
            addObjectFlags(kHasResolveObject);
        }
    } else if (const uint32_t bit = assignEventMaskBit(rt, name, caseSensitive)) {
        // The bit follows the name alone: assigning undefined to a handler name sets it too, and
        // deleting the variable clears it.
        rt.noteClipEventHandler();
        addEventMask(bit);
    }

    if (isActivation()) slot->addFlags(gc(), kActivationVariable);
    bindAssignedClipVariable(rt, *this, *slot);
    // Comes last and passes the slot's own value and flags, so the runtime hears of the final
    // state and not of the argument that a watch may have replaced.
    rt.variableChanged(*this, name, slot->value, slot->getFlags());
    return slot;
}

// Lets a watch callback see an assignment and change it through the value reference. The value
// stays untouched when canEnter refuses, no function is set, or the call does not succeed.
void ScriptObject::callWatch(ScriptAccessorRecord* record, ScriptAtom name, ScriptAtom oldValue, RCScriptAtom& value) {
    if (record == nullptr || !record->canEnter()) return;
    ScriptObject* callback = assignFunctionOf(record->watchCallback);
    if (callback == nullptr) return;
    LegacyRuntime& rt = *runtime_;
    // The callback gets (name, old value, new value, user data).
    const ScriptAtom arguments[4] = {name, oldValue, value, record->watchUserData};
    const int32_t version = rt.contentVersion();
    AssignedValueHolder result;
    bool called = false;
    {
        const AccessorRecordCall call(*record, version);
        called = rt.callMethod(*this, *callback, arguments, 4, &result.atom);
    }
    // The callback's result becomes the new value: if 7 is assigned and the callback returns 10,
    // then 10 goes on to the setter and the slot.
    if (called) value.assign(result.atom);
}

// The search begins at the prototype, not at this object, and returns the first slot's stored
// value without calling a getter. When no prototype has the name, or the chain is too long, the
// result is undefined.
ScriptAtom ScriptObject::inheritedValue(ScriptAtom name) {
    const bool caseSensitive = runtime_->namesCaseSensitive();
    int links = 0;
    for (ScriptObject* proto = getPrototype(); proto != nullptr; proto = proto->getPrototype()) {
        if (++links > kAssignMaxPrototypeLinks) {
            runtime_->prototypeChainTooLong();
            break;
        }
        if (ScriptVariable* found = proto->findSlotWithCase(name, caseSensitive)) return found->value.unwrapped();
    }
    return ScriptAtom::undefined();
}

// True means that the value was taken, which includes the case where an inherited setter received
// it.
bool ScriptObject::setAtomVariable(const char* name, ScriptAtom value, uint16_t flags) {
    return setVariable(runtime_->internName(name), value, flags) != nullptr;
}

bool ScriptObject::setStringVariable(const char* name, const char* text) {
    return setStringVariableAtom(runtime_->internName(name), text);
}

bool ScriptObject::setStringVariableAtom(ScriptAtom name, const char* text) {
    ScriptAtom value;
    value.makeString(*runtime_, text, runtime_->contentVersion());
    return setVariable(name, value, 0) != nullptr;
}

bool ScriptObject::setNumberVariable(const char* name, double value) {
    // The holder keeps the number's count for the length of the assignment and lets go of it on
    // return.
    AssignedValueHolder number;
    number.atom.setNumber(*runtime_, value);
    return setAtomVariable(name, number.atom, 0);
}

bool ScriptObject::setBooleanVariable(const char* name, bool value) {
    return setAtomVariable(name, ScriptAtom::boolean(value), 0);
}

// Going through setVariable keeps the visible property and the real prototype link in step. The
// two added flags matter when the slot is first made, since an existing slot keeps its own.
bool ScriptObject::setPrototype(ScriptAtom value, uint16_t flags) {
    return setAtomVariable("__proto__", value, static_cast<uint16_t>(flags | kDontEnum | kDontDelete));
}

void ScriptObject::setSlotValue(ScriptVariable& slot, ScriptAtom value) {
    // The unwrapped store below would lose the name bound to the slot's value, so the name is
    // saved first and bound again afterwards. An equal value returns early with the binding still
    // in place.
    const ScriptAtom boundName = slot.value.boundName();
    if (slot.value.unwrapped() == value.unwrapped()) return;
    ScriptAtom::assignInObject(gc(), &slot.value, value.unwrapped());
    if (!boundName.isUndefined()) bindSlot(slot, boundName);
}

void ScriptObject::bindSlot(ScriptVariable& slot, ScriptAtom name) { ScriptAtom::bindName(gc(), &slot.value, name); }

bool ScriptObject::deleteVariable(ScriptAtom name) {
    ScriptVariable* slot = findSlot(name);
    if (slot == nullptr || (slot->getFlags() & kDontDelete) != 0) return false;
    // This and the bound name have to be read before the slot is cleared, as the later steps still
    // need them.
    const bool heldObject = assignHeldObject(slot->value);
    const ScriptAtom boundName = slot->value.boundName();
    const bool caseSensitive = runtime_->namesCaseSensitive();
    // The index entry goes while the slot still has its name, because the name is what the index
    // is given to find it.
    if (ScriptSlotIndex* index = nameIndex_.get()) index->remove(*slots_.get(), slot->name(), caseSensitive);
    slot->clear(gc());

    if (const uint32_t bit = assignEventMaskBit(*runtime_, name, caseSensitive)) clearEventMask(bit);
    if (heldObject && assignNameIs(name, "__resolve", true)) clearObjectFlags(kHasResolveObject);
    runtime_->variableDeleted(*this, name);
    boundVariableDeleted(*runtime_, *this, name, boundName);
    removeAccessor(name);
    return true;
}

void ScriptObject::removeAccessor(ScriptAtom name) {
    ScriptAccessorRecord* record = findAccessorRecord(name);
    if (record == nullptr) return;
    record->getter.clearInObject(gc());
    record->setter.clearInObject(gc());
    // A watch shares the record with the accessor, so a watched name keeps its record and flag
    // with the getter and setter emptied. Otherwise flag and table entry go together: a flag left
    // without a record would make setVariable request a shutdown.
    if (record->hasWatch()) return;
    if (ScriptVariable* slot = lookUp(name, runtime_->namesCaseSensitive())) slot->clearFlags(kHasAccessorRecord);
    auxiliaryData().accessorTable.get()->table.remove(static_cast<const StringRep16*>(name.pointer()),
                                                       runtime_->namesCaseSensitive());
}

// The property need not exist yet. An existing record is reused, so a getter/setter property can
// be watched too, and a second watch on the same name replaces the callback and its user data.
bool ScriptObject::watch(ScriptAtom name, ScriptAtom callback, ScriptAtom userData, bool caseSensitive) {
    if (!name.isName() || assignFunctionOf(callback) == nullptr) return false;
    HeapScriptNameHashTable* table = ensureAccessorTable();
    const auto* rep = static_cast<const StringRep16*>(name.pointer());
    void* found = nullptr;
    auto* record = table->table.lookup(rep, &found, caseSensitive) ? static_cast<ScriptAccessorRecord*>(found) : nullptr;
    if (record == nullptr) {
        record = new (gc()) ScriptAccessorRecord();
        table->table.insert(rep, record, caseSensitive);
    }
    ScriptAtom::assignInObject(gc(), &record->watchCallback, callback.unwrapped());
    ScriptAtom::assignInObject(gc(), &record->watchUserData, userData.unwrapped());
    // The flag is what makes setVariable look for a record at all; a slot without it is written
    // directly.
    if (ScriptVariable* slot = lookUp(name, caseSensitive)) slot->addFlags(gc(), kHasAccessorRecord);
    return true;
}

// The table is made on first use and stored on the object, so later calls return the same one.
HeapScriptNameHashTable* ScriptObject::ensureAccessorTable() {
    if (HeapScriptNameHashTable* table = auxiliaryData().accessorTable.get()) return table;
    auto* table = new (gc()) HeapScriptNameHashTable(gc(), 16);
    setAccessorTable(table);
    return table;
}

// Returns false for a record that has a getter and leaves it alone, since removing it would take
// the accessor along with the watch.
bool ScriptObject::unwatch(ScriptAtom name) {
    HeapScriptNameHashTable* table = auxiliaryData().accessorTable.get();
    if (table == nullptr || !name.isName()) return false;
    ScriptAccessorRecord* record = findAccessorRecord(name);
    if (record == nullptr || record->hasGetter()) return false;
    const bool caseSensitive = runtime_->namesCaseSensitive();
    if (ScriptVariable* slot = lookUp(name, caseSensitive)) slot->clearFlags(kHasAccessorRecord);
    return table->table.remove(static_cast<const StringRep16*>(name.pointer()), caseSensitive);
}

// The getter has to be a function; the setter may be null, in which case setVariable finds nothing
// to call and just stores the value. A name that already has a record, such as a watched one,
// keeps it and gains the accessors.
bool ScriptObject::addProperty(ScriptAtom name, ScriptAtom getter, ScriptAtom setter, uint16_t flags) {
    if (!name.isName() || assignFunctionOf(getter) == nullptr) return false;
    if (!setter.unwrapped().isNull() && assignFunctionOf(setter) == nullptr) return false;
    const bool caseSensitive = runtime_->namesCaseSensitive();
    ScriptVariable* slot = findSlotWithCase(name, caseSensitive);
    if (slot == nullptr) {
        pelgc::GCWeakRef* self = gc()->getWeakRef(this);
        // kNoProtoWalk makes sure the slot is created on this object; without it an inherited
        // setter could be called with undefined and the prototype's slot returned.
        slot = setVariable(name, ScriptAtom::undefined(), kNoProtoWalk);
        if (slot == nullptr || self->get() == nullptr) return false;
    }
    slot->addFlags(gc(), static_cast<uint16_t>(flags | kHasAccessorRecord));
    HeapScriptNameHashTable* table = ensureAccessorTable();
    ScriptAccessorRecord* record = findAccessorRecord(name);
    if (record == nullptr) {
        record = new (gc()) ScriptAccessorRecord();
        table->table.insert(static_cast<const StringRep16*>(name.pointer()), record, caseSensitive);
    }
    ScriptAtom::assignInObject(gc(), &record->getter, getter.unwrapped());
    ScriptAtom::assignInObject(gc(), &record->setter, setter.unwrapped());
    // Objects that inherit from this one depend on this flag: without it their prototype walk in
    // setVariable would pass over the new setter.
    addObjectFlags(kHasAccessorProperties);
    return true;
}

bool ScriptObject::addNativeProperty(const char* name, AuxiliaryData::NativeDispatcher dispatcher,
                                     int32_t getterIndex, int32_t setterIndex, uint16_t flags) {
    ScriptAtom accessors[2];
    const int32_t indices[2] = {getterIndex, setterIndex};
    for (int i = 0; i < 2; ++i) {
        ScriptObject* function = runtime_->newPlainObject();
        if (function == nullptr) return false;
        function->setNativeDispatcher(dispatcher);
        // The index travels inside the pointer-sized native data and is not an address. It tells
        // the shared dispatcher which accessor was called, so index 4 is simply stored as the
        // value 4.
        function->setNativeData(reinterpret_cast<void*>(static_cast<intptr_t>(indices[i])));
        accessors[i].makeObject(function);
    }
    return addProperty(runtime_->internName(name), accessors[0], accessors[1], flags);
}

// The accessors go on the prototype, so all objects sharing it get them from one installation.
// Returns false when there is no prototype or they were installed before.
bool ScriptObject::addNativeProperties(const char* names, AuxiliaryData::NativeDispatcher dispatcher,
                                       int32_t firstIndex) {
    ScriptObject* prototype = getPrototype();
    if (prototype == nullptr || (prototype->flags() & kNativeAccessorsInstalled) != 0) return false;
    // The accessor functions belong to the prototype's content.
    const SecurityContextScope prototypeContent(*runtime_, prototype->getSecurityContext(), nullptr);
    int32_t index = firstIndex;
    // The names lie end to end, each closed by a zero byte, and an empty name ends the list. With
    // "x\0y\0" and a first index of 10, x gets getter 10 and setter 11, and y gets 12 and 13.
    for (const char* name = names; *name != '\0'; name += std::strlen(name) + 1, index += 2) {
        (void)prototype->addNativeProperty(name, dispatcher, index, index + 1, 0);
    }
    prototype->addObjectFlags(kNativeAccessorsInstalled);
    return true;
}

// The slot is created before the accessors are fetched, so it stays behind holding undefined if
// the runtime cannot supply them and the result is false.
bool ScriptObject::addArgumentsProperty() {
    const ScriptAtom argumentsName = runtime_->playerName(LegacyPlayerName::kArguments);
    if (setVariable(argumentsName, ScriptAtom::undefined(), 0) == nullptr) return false;
    ScriptAtom getter;
    ScriptAtom setter;
    return runtime_->argumentsAccessors(&getter, &setter) && addProperty(argumentsName, getter, setter, 0);
}

}  // namespace lumio
