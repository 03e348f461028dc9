#pragma once

#include <cstdint>

#include "platform/gc/GCObject.h"
#include "player/legacy/ScriptVariable.h"

namespace lumio {

// The slot storage of a legacy object: a header and `capacity` slots, each starting empty (undefined,
// no name). The collector traces 250 slots per step of incremental marking. The header's element
// destructor runs over the elements when the array dies; slot arrays have none, as their object
// releases the values itself.
class ScriptVariableArray : public pelgc::GCObject {
public:
    static constexpr uint32_t kMaxCapacity = 178956969;
    static constexpr uint32_t kSlotsPerTraceStep = 250;
    using ElementDestructor = void (*)(ScriptVariable* elements, uint32_t count);

    // A request above kMaxCapacity aborts as too large.
    [[nodiscard]] static ScriptVariableArray* create(pelgc::GC* gc, uint32_t capacity);
    ~ScriptVariableArray() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] uint32_t capacity() const { return capacity_; }
    [[nodiscard]] ScriptVariable* slots() { return reinterpret_cast<ScriptVariable*>(this + 1); }
    [[nodiscard]] ScriptVariable& operator[](uint32_t index) { return slots()[index]; }

private:
    explicit ScriptVariableArray(uint32_t capacity);

    uint32_t capacity_;
    ElementDestructor elementDestructor_ = nullptr;
};

static_assert(sizeof(ScriptVariableArray) % 8 == 0, "the slots follow the header word-aligned");

}  // namespace lumio
