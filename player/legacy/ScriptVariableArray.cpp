/*
 * Allocates a legacy object's slots in one block with their header, and lets the collector mark
 * them in bounded steps.
 */
#include "player/legacy/ScriptVariableArray.h"

#include <new>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"

namespace lumio {

ScriptVariableArray* ScriptVariableArray::create(pelgc::GC* gc, uint32_t capacity) {
    // At the limit the slots take 178956969 * 24 = 4294967256 bytes, just under 2^32.
    if (capacity > kMaxCapacity) pelgc::GCHeap::abortObjectTooLarge();
    void* memory = gc->allocExtra(sizeof(ScriptVariableArray), std::size_t{capacity} * sizeof(ScriptVariable),
                                  pelgc::GCObject::kDefaultFlags);
    return ::new (memory) ScriptVariableArray(capacity);
}

ScriptVariableArray::ScriptVariableArray(uint32_t capacity) : capacity_(capacity) {
    for (uint32_t i = 0; i < capacity; ++i) ::new (&slots()[i]) ScriptVariable();
}

ScriptVariableArray::~ScriptVariableArray() {
    if (elementDestructor_ != nullptr) elementDestructor_(slots(), capacity_);
}

// The cursor counts steps, and true asks for another. With 600 slots, cursors 0, 1 and 2 cover
// 0-249, 250-499 and 500-599, and the last returns false. With exactly 500, cursor 1 already
// returns false.
bool ScriptVariableArray::trace(pelgc::GC* gc, std::size_t cursor) {
    const std::size_t first = cursor * kSlotsPerTraceStep;
    const std::size_t end = first + kSlotsPerTraceStep < capacity_ ? first + kSlotsPerTraceStep : capacity_;
    for (std::size_t i = first; i < end; ++i) slots()[i].trace(gc);
    return end < capacity_;
}

}  // namespace lumio
