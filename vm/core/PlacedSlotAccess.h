#pragma once

#include <cstdint>
#include <cstring>

#include "vm/core/Atom.h"
#include "vm/core/Binding.h"
#include "vm/core/FrameNumberBoxes.h"
#include "vm/core/NumericTypeTest.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/SlotFields.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"

namespace vexcore {

// The cached property reads and writes of placed slots (a descriptor of the object's traits, see
// Binding.h) with the common storages inline: Atom, reference, int, Boolean and whole Number values
// read; numbers written into int, uint and Number slots, and (see storeReferenceSlotField) strings,
// objects of the slot's class and null into String and object slots. Every other case goes through
// the object's own accessors, which also coerce (or refuse) the value and run the write barrier.
// numberBox: where a Number slot's value is put (a frame box, see FrameNumberBoxes, whose number
// readers take a whole double as the int), called for Number slots only; null from it: an int atom
// when whole, else a new cell of the heap. Always inlined: the interpreter's numberBox refers to its
// stack pointer, which a call out of its loop would force out of a machine register.
template <typename NumberBox>
[[nodiscard, gnu::always_inline]] inline Atom readPlacedSlot(ScriptObject* object, uint32_t descriptor,
                                                            NumberBox&& numberBox) {
    const char* field = reinterpret_cast<const char*>(object) + slotDescriptorOffset(descriptor);
    switch (slotDescriptorStorage(descriptor)) {
        case SlotStorage::kAtom: {
            Atom value;
            std::memcpy(&value, field, sizeof value);
            return value;
        }
        case SlotStorage::kString:
        case SlotStorage::kNamespace:
        case SlotStorage::kObject: return readPointerSlotField(field, slotDescriptorStorage(descriptor));
        case SlotStorage::kInt: {
            int32_t value;
            std::memcpy(&value, field, sizeof value);
            return integerAtom(value);
        }
        case SlotStorage::kBoolean: {
            int32_t value;
            std::memcpy(&value, field, sizeof value);
            return atomFromBool(value != 0);
        }
        case SlotStorage::kNumber: {
            double value;
            std::memcpy(&value, field, sizeof value);
            if (Atom* box = numberBox()) return FrameNumberBoxes::boxed(box, value);
            if (int32_t whole; isInt32WholeNumber(value, whole)) return integerAtom(whole);
            break;
        }
        default: break;
    }
    return object->getSlotAtomAt(descriptor);
}
[[nodiscard]] inline Atom readPlacedSlot(ScriptObject* object, uint32_t descriptor) {
    return readPlacedSlot(object, descriptor, [] { return static_cast<Atom*>(nullptr); });
}

// A String or object slot's store of value (field: its place in object) when it needs no coercion:
// null, a string into a String slot, an object of the slot's class into an object slot; false, with
// nothing written, otherwise. A counted store (every referent in the object's own heap, as compiled
// code's stores take it). Out of line, so that writePlacedSlot stays small in the interpreter's loop
// with its Number and int stores (with this inline too, the compiler left all of it out of line).
[[gnu::noinline]] inline bool storeReferenceSlotField(ScriptObject* object, void* field, SlotStorage storage,
                                                      Traits* slotType, Atom value) {
    pelgc::RCObject* referent = nullptr;
    if (isNullOrUndefinedAtom(value)) {
        referent = nullptr;
    } else if (storage == SlotStorage::kString) {
        if (!isStringAtom(value)) return false;
        referent = atomString(value);
    } else {
        if (!isObjectAtom(value)) return false;
        ScriptObject* stored = atomObject(value);
        if (slotType != nullptr && !Traits::isSubtypeOf(stored->traits(), slotType)) return false;
        referent = stored;
    }
    pelgc::RCObject::storeCounted(object->gc(), object, field, referent);
    return true;
}

// The numeric stores that need no conversion: an int atom into an int or uint slot's field, any
// number into a Number slot's field.
[[gnu::always_inline]] inline void storeIntSlotField(void* field, Atom integer) {
    const auto bits = static_cast<uint32_t>(atomIntegerValue(integer));
    std::memcpy(field, &bits, sizeof bits);
}
[[gnu::always_inline]] inline void storeNumberSlotField(void* field, Atom numeric) {
    const double number = numericAtomValue(numeric);
    std::memcpy(field, &number, sizeof number);
}

// An object slot's store of an object of the slot's class, or null (object: the slot's holder; field:
// its place in it). Out of line, as storeReferenceSlotField.
[[gnu::noinline]] inline void storeObjectSlotField(ScriptObject* object, void* field, ScriptObject* stored) {
    pelgc::RCObject::storeCounted(object->gc(), object, field, stored);
}

[[gnu::always_inline]] inline void writePlacedSlot(ScriptObject* object, uint32_t descriptor, Traits* slotType,
                                                   Atom value) {
    char* field = reinterpret_cast<char*>(object) + slotDescriptorOffset(descriptor);
    const SlotStorage storage = slotDescriptorStorage(descriptor);
    switch (storage) {
        case SlotStorage::kInt:
        case SlotStorage::kUint:
            if (isIntegerAtom(value)) {
                storeIntSlotField(field, value);
                return;
            }
            break;
        case SlotStorage::kNumber:
            if (isNumericAtom(value)) {
                storeNumberSlotField(field, value);
                return;
            }
            break;
        case SlotStorage::kString:
        case SlotStorage::kObject:
            if (storeReferenceSlotField(object, field, storage, slotType, value)) return;
            break;
        default: break;
    }
    object->setSlotAtomAt(descriptor, slotType, value);
}

}  // namespace vexcore
