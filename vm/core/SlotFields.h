#pragma once

#include <cstdint>
#include <cstring>

#include "vm/core/Atom.h"
#include "vm/core/Binding.h"
#include "vm/core/VmCore.h"

namespace vexcore {

// How declared slots keep their values in an object's fields, for the slot accessors and for
// compiled code that reads and writes fields at their offsets.

// The tag of a String, Namespace or object slot's values.
[[nodiscard]] constexpr Atom slotPointerTag(SlotStorage storage) {
    return storage == SlotStorage::kString      ? kStringTag
           : storage == SlotStorage::kNamespace ? kNamespaceTag
                                                : kObjectTag;
}

// The Field (an int, a double, a pointer word) kept offset bytes into an object's fields.
template <typename Field>
[[nodiscard, gnu::always_inline]] inline Field readSlotField(const void* object, uint32_t offset) {
    Field field;
    std::memcpy(&field, static_cast<const char*>(object) + offset, sizeof field);
    return field;
}

// A String, Namespace or object slot holds the untagged pointer, null as 0: its Atom adds the tag.
[[nodiscard]] inline Atom readPointerSlotField(const void* field, SlotStorage storage) {
    Atom pointer;
    std::memcpy(&pointer, field, sizeof pointer);
    return pointer | slotPointerTag(storage);
}

// An Atom slot holds the Atom itself; a typed one (Object) holds null where an untyped one keeps
// undefined.
inline void writeAtomSlotField(pelgc::GC* heap, const void* container, void* field, bool typed, Atom value) {
    if (typed && value == kUndefinedAtom) value = kNullObjectAtom;
    VmCore::atomWriteBarrier(heap, container, static_cast<Atom*>(field), value);
}

}  // namespace vexcore
