#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/Binding.h"
#include "vm/core/BlockEnvCacheEntries.h"

namespace vexcore {

class Traits;

// One remembered binding: the receiver traits it was looked up in and the binding found there, with,
// for a slot, the slot's descriptor (place and storage) and type.
struct BlockEnvBindingCacheEntry {
    pelgc::GCMember<Traits> traits;
    // The slot's type (null: `*`); null for other bindings.
    pelgc::GCMember<Traits> slotType;
    Binding binding = kNoBinding;
    // 0 for other bindings.
    uint32_t slotDescriptor = 0;

    void trace(pelgc::GC* gc) const {
        traits.trace(gc);
        slotType.trace(gc);
    }
};

// The last binding a block's code looked up for each of its pool's multinames: entry c remembers,
// for multiname c + 1 (a name without run-time parts), the receiver traits it was looked up in and
// the binding found there, with, for a slot, the slot's place and type so that the slot is reached
// without the traits' bindings. A traits record's bindings never change once made (a regenerated
// table is equal), so an entry answers for as long as the same traits come back; the traits it
// names are kept alive by the entry.
class BlockEnvBindingCache final : public BlockEnvCacheEntries<BlockEnvBindingCache, BlockEnvBindingCacheEntry> {
public:
    using Entry = BlockEnvBindingCacheEntry;

    [[nodiscard]] static BlockEnvBindingCache* create(pelgc::GC* gc, uint32_t count) { return make(gc, count); }

    [[nodiscard]] uint32_t count() const { return entryCount(); }
    // The entry remembered for index and traits; null when another traits (or none) was remembered.
    [[nodiscard]] const Entry* find(uint32_t index, const Traits* traits) const {
        const Entry& entry = entries()[index];
        return entry.traits == traits && traits != nullptr ? &entry : nullptr;
    }
    // The same for the traits of an object, with one comparison and no null test. Nothing checks that
    // they are not null: the fast paths that use it rest on an empty entry (null traits, descriptor 0,
    // so no placed slot) sending a match of null traits on to the full lookup.
    [[nodiscard]] const Entry* findForObject(uint32_t index, const Traits* objectTraits) const {
        const Entry& entry = entries()[index];
        return entry.traits == objectTraits ? &entry : nullptr;
    }
    // Remembers binding for index and traits (with the slot's place and type for a slot binding);
    // answers the entry.
    const Entry* remember(uint32_t index, Traits* traits, Binding binding);

private:
    friend BlockEnvCacheEntries;
    explicit BlockEnvBindingCache(uint32_t count) : BlockEnvCacheEntries(count) {}
};

}  // namespace vexcore
