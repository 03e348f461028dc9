#pragma once

#include <cstdint>
#include <optional>

#include "platform/gc/ScratchStack.h"
#include "platform/gc/StackMemory.h"
#include "player/legacy/ScriptAtom.h"

namespace lumio {

// A stack of legacy values for call arguments and results. Its storage lies outside the collected heap
// and is a root scanned conservatively: a value survives collection while it is on the stack. Values on
// the stack are not counted, so the storage is also a scratch range of the collector, which the
// zero-count reaps scan like a thread stack: an object whose only reference is on this stack is not
// reaped. Positions at top and above hold undefined. A stack goes before its collector.
//
// It starts empty, grows to 128 values at the first push and never shrinks.
class LumioScriptStack : public pelgc::StackMemory {
public:
    static constexpr uint32_t kFirstCapacity = 128;
    static constexpr uint64_t kMaxCapacity = 0x1fffffff;

    explicit LumioScriptStack(pelgc::GC* gc);
    ~LumioScriptStack() override;

    // Makes room for n more values; beyond kMaxCapacity the player stops (too-large abort).
    void ensureSpace(uint32_t n);
    void push(ScriptAtom value) {
        ensureSpace(1);
        items_[top_++] = value;
    }
    // The top value, which leaves the stack; an empty stack gives undefined.
    ScriptAtom pop() {
        if (top_ == 0) return ScriptAtom::undefined();
        const ScriptAtom value = items_[--top_];
        items_[top_] = ScriptAtom::undefined();
        return value;
    }
    // Drops the values above newTop.
    void truncate(uint32_t newTop);

    [[nodiscard]] uint32_t top() const { return top_; }
    [[nodiscard]] uint32_t capacity() const { return capacity_; }
    [[nodiscard]] ScriptAtom& at(uint32_t index) { return items_[index]; }

private:
    // The storage block: element size and capacity, then the values.
    struct BlockHeader {
        uint64_t elementSize;
        uint64_t capacity;
    };

    std::optional<pelgc::ScratchRoot> reapRoot_;
    uint32_t top_ = 0;
    uint32_t capacity_ = 0;
    ScriptAtom* items_ = nullptr;
};

}  // namespace lumio
