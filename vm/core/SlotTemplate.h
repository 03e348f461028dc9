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

class SlotTemplate {
public:
    // Records the initial value of the slot with this descriptor (offset and storage) and type.
    // The value is a constant of the type's pool (or an immediate), which lives as long as the type.
    void add(uint32_t descriptor, Traits* slotType, Atom value) { values_.push_back({descriptor, slotType, value}); }
    [[nodiscard]] bool empty() const { return values_.empty(); }
    // Stores every recorded value into object, an instance of the type or of a subtype, through the
    // object's slot writer (coercion to the slot's storage, the collector's barrier and counts).
    void apply(ScriptObject* object) const;

private:
    struct SlotValue {
        uint32_t descriptor;
        Traits* slotType;
        Atom value;
    };
    std::vector<SlotValue> values_;
};

}  // namespace vexcore
