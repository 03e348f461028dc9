#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"

namespace vexcore {

class ScriptObject;

// The global definitions a block's code has resolved: slot c holds the global object of the script
// that defines the name of multiname c + 1, filled by the definition lookup on first use. Each slot
// holds a counted reference. Traced 250 slots per step so that big blocks do not stall marking.
//
// A slot only answers while its answer is still the lookup's: the slots are dropped when the core's
// definition generation moved on since they were filled (a block was parsed or entered into a domain,
// so a name may now be defined elsewhere or twice), and a global object whose script initialiser threw
// afterwards (its script no longer holds it) is not answered.
class BlockEnvDefinitionCache final : public pelgc::GCObject {
public:
    static constexpr std::size_t kTraceStep = 250;

    // generation: the counter the slots are checked against (ExecutionHooks::definitionGeneration);
    // it outlives the cache.
    [[nodiscard]] static BlockEnvDefinitionCache* create(pelgc::GC* gc, uint32_t count, const uint64_t* generation);

    [[nodiscard]] uint32_t count() const { return count_; }
    // Null while the slot is unresolved or no longer valid (index below count). A global object given
    // up after its initialiser threw changes the generation, so a filled slot is always current.
    [[nodiscard]] ScriptObject* get(uint32_t index) {
        if (filledUnder_ != *generation_) dropAll();
        return slots()[index];
    }
    void set(uint32_t index, ScriptObject* definition);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    ~BlockEnvDefinitionCache() override;

private:
    BlockEnvDefinitionCache(uint32_t count, const uint64_t* generation);
    [[nodiscard]] pelgc::GCMember<ScriptObject>* slots() const {
        return reinterpret_cast<pelgc::GCMember<ScriptObject>*>(const_cast<BlockEnvDefinitionCache*>(this) + 1);
    }
    void dropAll();

    const uint32_t count_;
    const uint64_t* generation_;
    uint64_t filledUnder_;
    // Followed by count_ slots.
};

}  // namespace vexcore
