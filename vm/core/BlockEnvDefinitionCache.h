#pragma once

#include <cstdint>
#include <memory>

#include "platform/gc/GCMember.h"
#include "vm/core/BlockEnvCacheEntries.h"

namespace vexcore {

class ScriptObject;

// The global definitions a block's code has resolved: slot c holds the global object of the script
// that defines the name of multiname c + 1, filled by the definition lookup on first use. Each slot
// holds a counted reference.
//
// A slot only answers while its answer is still the lookup's: the slots are dropped when the core's
// definition generation moved on since they were filled (a block was parsed or entered into a domain,
// so a name may now be defined elsewhere or twice), and a global object whose script initialiser threw
// afterwards (its script no longer holds it) is not answered.
//
// Beside each slot, the place of the name's slot in the global object it holds (a slot descriptor,
// see Binding.h), noted by the interpreter's first read of the name that found it there: a read by
// the name then reads the slot at once, without the binding lookup in the object's traits. A
// traits record's bindings never change, so the note holds for as long as the slot holds the same
// object; it is dropped with it.
class BlockEnvDefinitionCache final
    : public BlockEnvCacheEntries<BlockEnvDefinitionCache, pelgc::GCMember<ScriptObject>> {
public:
    // generation: the counter the slots are checked against (VmCore::definitionGeneration);
    // it outlives the cache.
    [[nodiscard]] static BlockEnvDefinitionCache* create(pelgc::GC* gc, uint32_t count, const uint64_t* generation) {
        return make(gc, count, generation);
    }

    [[nodiscard]] uint32_t count() const { return entryCount(); }
    // Null while the slot is unresolved or no longer valid (index below count). A global object given
    // up after its initialiser threw changes the generation, so a filled slot is always current.
    // Always inline: compiled code reads package variables and classes through it on every access,
    // and the C++ compiler's judgement leaves it out of line in large generated bodies.
    [[nodiscard, gnu::always_inline]] ScriptObject* get(uint32_t index) {
        if (filledUnder_ != *generation_) [[unlikely]] dropAll();
        return entries()[index];
    }
    void set(uint32_t index, ScriptObject* definition);

    // The note of slot index (valid after get(index) answered its object): a placed slot's
    // descriptor, kNoSlotNoted when the name is no slot of the object, 0 when nothing is noted.
    [[nodiscard, gnu::always_inline]] uint32_t notedSlot(uint32_t index) const { return slotNotes_[index]; }
    void noteSlot(uint32_t index, uint32_t note) { slotNotes_[index] = note; }
    static constexpr uint32_t kNoSlotNoted = 1;

private:
    friend BlockEnvCacheEntries;
    BlockEnvDefinitionCache(uint32_t count, const uint64_t* generation)
        : BlockEnvCacheEntries(count),
          generation_(generation),
          filledUnder_(*generation),
          slotNotes_(std::make_unique<uint32_t[]>(count)) {}
    [[gnu::noinline, gnu::cold]] void dropAll();

    const uint64_t* generation_;
    uint64_t filledUnder_;
    const std::unique_ptr<uint32_t[]> slotNotes_;
};

}  // namespace vexcore
