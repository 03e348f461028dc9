#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"

namespace vexcore {

class ScriptObject;

// The global definitions a block's code has resolved: slot c holds the global object of the script
// that defines the name of multiname c + 1, filled by the definition lookup on first use. Each slot
// holds a counted reference. Traced 250 slots per step so that big blocks do not stall marking.
class BlockEnvDefinitionCache final : public pelgc::GCObject {
public:
    static constexpr std::size_t kTraceStep = 250;

    [[nodiscard]] static BlockEnvDefinitionCache* create(pelgc::GC* gc, uint32_t count);

    [[nodiscard]] uint32_t count() const { return count_; }
    // Null while the slot is unresolved (index below count).
    [[nodiscard]] ScriptObject* get(uint32_t index) const { return slots()[index]; }
    void set(uint32_t index, ScriptObject* definition);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    ~BlockEnvDefinitionCache() override;

private:
    explicit BlockEnvDefinitionCache(uint32_t count) : count_(count) {}
    [[nodiscard]] ScriptObject** slots() const {
        return reinterpret_cast<ScriptObject**>(const_cast<BlockEnvDefinitionCache*>(this) + 1);
    }

    const uint32_t count_;
    // Followed by count_ slots.
};

}  // namespace vexcore
