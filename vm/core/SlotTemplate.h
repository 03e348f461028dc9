#pragma once

// The prepared image of the initial values a type declares for its slots (Traits::initializeSlots):
// made once from the trait list, then stored into every new instance, so that a construction reads
// no bytecode and looks up no name.

#include <cstdint>
#include <vector>

#include "vm/core/Atom.h"

namespace vexcore {

class ScriptObject;
class Traits;
class VmCore;

class SlotTemplate {
public:
    // Records the initial value of the slot with this descriptor (offset and storage) and type.
    // The value is a constant of the type's pool (or an immediate), which lives as long as the type.
    // A value of an int, uint, Boolean or Number slot is converted here, once (a constant converts
    // without running code): its bytes are what the slot writer would store.
    void add(VmCore& core, uint32_t descriptor, Traits* slotType, Atom value);
    [[nodiscard]] bool empty() const { return values_.empty() && natives_.empty(); }
    // Stores every recorded value into object, an instance of the type or of a subtype: the native
    // bytes in place, the references through the object's slot writer (coercion to the slot's
    // storage, the collector's barrier and counts).
    void apply(ScriptObject* object) const;

private:
    struct SlotValue {
        uint32_t descriptor;
        Traits* slotType;
        Atom value;
    };
    // The bytes of a native slot: width 4 (int, uint, Boolean) or 8 (Number) at offset.
    struct NativeValue {
        uint32_t offset;
        uint32_t width;
        uint64_t bytes;
    };
    std::vector<SlotValue> values_;
    std::vector<NativeValue> natives_;
};

}  // namespace vexcore
