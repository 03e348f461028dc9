#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"
#include "vm/runtime/Binding.h"

namespace vexcore {

class Traits;

// The last binding a block's code looked up for each of its pool's multinames: entry c remembers,
// for multiname c + 1 (a name without run-time parts), the receiver traits it was looked up in and
// the binding found there. A traits record's bindings never change once made, so an entry answers
// for as long as the same traits come back; the traits it names are kept alive by the entry. Traced
// 250 entries per step.
class BlockEnvBindingCache final : public pelgc::GCObject {
public:
    static constexpr std::size_t kTraceStep = 250;

    [[nodiscard]] static BlockEnvBindingCache* create(pelgc::GC* gc, uint32_t count);

    [[nodiscard]] uint32_t count() const { return count_; }
    // The binding remembered for entry index and traits; false when another traits (or none) was
    // remembered.
    [[nodiscard]] bool find(uint32_t index, const Traits* traits, Binding& binding) const {
        const Entry& entry = entries()[index];
        if (entry.traits != traits || traits == nullptr) return false;
        binding = entry.binding;
        return true;
    }
    void remember(uint32_t index, Traits* traits, Binding binding);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    struct Entry {
        Traits* traits;
        Binding binding;
    };

    explicit BlockEnvBindingCache(uint32_t count) : count_(count) {}
    [[nodiscard]] Entry* entries() const { return reinterpret_cast<Entry*>(const_cast<BlockEnvBindingCache*>(this) + 1); }

    const uint32_t count_;
    // Followed by count_ entries.
};

}  // namespace vexcore
