// Declared slots: reads that box by storage kind and writes that coerce to the slot's type.
#include <cstring>

#include "platform/gc/GC.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/Namespace.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/ScriptObjectToplevel.h"
#include "vm/core/SlotFields.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// The bytes are copied rather than read through a cast pointer, which keeps strict aliasing and
// alignment rules out of play. T must have the width the slot was written with: 4 bytes for int,
// uint and Boolean slots, 8 for Number.
template <typename T>
[[nodiscard]] T readField(const void* address) {
    T value;
    std::memcpy(&value, address, sizeof(T));
    return value;
}

template <typename T>
void writeField(void* address, T value) {
    std::memcpy(address, &value, sizeof(T));
}


}  // namespace

Atom ScriptObject::getSlotAtom(uint32_t slot) { return getSlotAtomAt(traits()->slotDescriptorOf(slot)); }

// The descriptor carries both offset and storage, so a caller that already holds one skips the
// traits lookup. Neither part is checked against the object here.
Atom ScriptObject::getSlotAtomAt(uint32_t descriptor) {
    const void* field = fieldAddress(slotDescriptorOffset(descriptor));
    switch (slotDescriptorStorage(descriptor)) {
        case SlotStorage::kAtom:
            return readField<Atom>(field);
        case SlotStorage::kString:
        case SlotStorage::kNamespace:
        case SlotStorage::kObject:
            // The field holds a bare pointer and the read adds the tag, so an empty String slot
            // gives the String tag alone, a null that still tells its kind.
            return readPointerSlotField(field, slotDescriptorStorage(descriptor));
        case SlotStorage::kInt:
            return VmCore::intToAtom(readField<int32_t>(field));
        case SlotStorage::kUint:
            return VmCore::uintToAtom(readField<uint32_t>(field));
        case SlotStorage::kBoolean:
            return atomFromBool(readField<int32_t>(field) != 0);
        case SlotStorage::kNumber:
            return core()->doubleToAtom(readField<double>(field));
    }
    // Reached only when the storage matches none of the cases above.
    return kUndefinedAtom;
}

// Reads without boxing. Null can mean an empty slot, an Atom slot holding something other than an
// object, or a slot of another storage kind, so callers cannot tell these apart from the result.
ScriptObject* ScriptObject::getSlotObject(uint32_t slot) {
    const TraitsBindings* bindings = traits()->getTraitsBindings();
    const void* field = fieldAddress(bindings->slotOffset(slot));
    switch (bindings->slotStorage(slot)) {
        case SlotStorage::kObject:
            return readField<ScriptObject*>(field);
        case SlotStorage::kAtom: {
            const Atom value = readField<Atom>(field);
            return isObjectAtom(value) ? atomObject(value) : nullptr;
        }
        default:
            return nullptr;
    }
}

// Packs the slot's offset and storage into the descriptor form, so both setters share one set of
// coercion rules.
void ScriptObject::setSlotAtom(uint32_t slot, Atom value) {
    TraitsBindings* bindings = traits()->getTraitsBindings();
    setSlotAtomAt(makeSlotDescriptor(bindings->slotOffset(slot), bindings->slotStorage(slot)), bindings->slotType(slot),
                  value);
}

void ScriptObject::setSlotAtomAt(uint32_t descriptor, Traits* slotType, Atom value) {
    void* field = fieldAddress(slotDescriptorOffset(descriptor));
    VmCore* vm = core();
    pelgc::GC* heap = gc();
    // Runs before the barrier stores in the cases below, so a throw leaves the old field value in
    // place. An untyped slot has no class name to report and passes null.
    const auto coercionFailed = [&]() {
        toplevel().typeErrorClass().throwError(ErrorId::TypeCoercionFailed, describeValue(value),
                                               slotType != nullptr ? slotType->formatClassName() : nullptr);
    };
    switch (slotDescriptorStorage(descriptor)) {
        case SlotStorage::kAtom:
            // A non-null slotType marks the slot as typed, which turns undefined into null before
            // the store.
            writeAtomSlotField(heap, this, field, slotType != nullptr, value);
            return;
        case SlotStorage::kInt:
        case SlotStorage::kUint:
            // One conversion serves both kinds because only the 32 bits matter: -1 is stored as
            // 0xFFFFFFFF, which the getter reads back as -1 from an int slot and as 4294967295
            // from a uint slot.
            writeField<uint32_t>(field, vm->toUInt32(value));
            return;
        case SlotStorage::kBoolean:
            // Takes a full 4 bytes, matching the int32_t the getter reads.
            writeField<int32_t>(field, VmCore::atomToBoolean(value) ? 1 : 0);
            return;
        case SlotStorage::kNumber:
            writeField<double>(field, vm->atomToNumber(value));
            return;
        case SlotStorage::kString: {
            // Null and undefined become a null pointer instead of being converted to text.
            String* text = isNullOrUndefinedAtom(value) ? nullptr : vm->atomToString(value);
            // Pointer fields go through the collector's barrier and not writeField, since the
            // collector has to learn of the reference this object now holds.
            heap->writeBarrierRC(this, field, text);
            return;
        }
        case SlotStorage::kNamespace: {
            // Stays null for null and undefined, which fail both tests below and so clear the
            // slot.
            Namespace* ns = nullptr;
            if (isNamespaceAtom(value)) {
                ns = atomNamespace(value);
            } else if (!isNullOrUndefinedAtom(value)) {
                coercionFailed();
            }
            heap->writeBarrierRC(this, field, ns);
            return;
        }
        case SlotStorage::kObject: {
            ScriptObject* object = nullptr;
            if (isObjectAtom(value)) {
                object = atomObject(value);
                // An untyped object slot takes any object; a typed one its type and subtypes.
                if (slotType != nullptr && !Traits::isSubtypeOf(object->traits(), slotType)) coercionFailed();
            } else if (!isNullOrUndefinedAtom(value)) {
                // A primitive such as a number is refused even when the slot has no type.
                coercionFailed();
            }
            heap->writeBarrierRC(this, field, object);
            return;
        }
    }
}

}  // namespace vexcore
