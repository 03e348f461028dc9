#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "vm/core/Atom.h"
#include "vm/core/Binding.h"
#include "vm/core/NumericTypeTest.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

// A Number slot's value as an int atom when it is a whole number in the int range other than -0 (what
// isInt32WholeNumber answers), in the fewest steps the machine offers: the truncating conversion
// answers the int minimum for NaN and every value out of range, which then compares unequal unless
// the value is that minimum itself.
[[nodiscard]] inline bool readWholeNumberSlot(double value, int32_t& whole) {
#ifdef __SSE2__
    whole = _mm_cvttsd_si32(_mm_set_sd(value));
    return static_cast<double>(whole) == value && (whole != 0 || !std::signbit(value));
#else
    return isInt32WholeNumber(value, whole);
#endif
}

// The cached property reads and writes of placed slots (a descriptor of the object's traits, see
// Binding.h) with the common storages inline: Atom, int and whole Number values read, numbers
// written into int, uint and Number slots. Every other case goes through the object's own
// accessors, which also coerce and run the write barrier.
[[nodiscard]] inline Atom readPlacedSlot(ScriptObject* object, uint32_t descriptor) {
    const char* field = reinterpret_cast<const char*>(object) + slotDescriptorOffset(descriptor);
    switch (slotDescriptorStorage(descriptor)) {
        case SlotStorage::kAtom: {
            Atom value;
            std::memcpy(&value, field, sizeof value);
            return value;
        }
        case SlotStorage::kInt: {
            int32_t value;
            std::memcpy(&value, field, sizeof value);
            return integerAtom(value);
        }
        case SlotStorage::kNumber: {
            double value;
            std::memcpy(&value, field, sizeof value);
            if (int32_t whole; readWholeNumberSlot(value, whole)) return integerAtom(whole);
            break;
        }
        default: break;
    }
    return object->getSlotAtomAt(descriptor);
}

inline void writePlacedSlot(ScriptObject* object, uint32_t descriptor, Traits* slotType, Atom value) {
    char* field = reinterpret_cast<char*>(object) + slotDescriptorOffset(descriptor);
    switch (slotDescriptorStorage(descriptor)) {
        case SlotStorage::kInt:
        case SlotStorage::kUint:
            if (isIntegerAtom(value)) {
                const auto bits = static_cast<uint32_t>(atomIntegerValue(value));
                std::memcpy(field, &bits, sizeof bits);
                return;
            }
            break;
        case SlotStorage::kNumber:
            if (isNumericAtom(value)) {
                const double number = numericAtomValue(value);
                std::memcpy(field, &number, sizeof number);
                return;
            }
            break;
        default: break;
    }
    object->setSlotAtomAt(descriptor, slotType, value);
}

}  // namespace vexcore
