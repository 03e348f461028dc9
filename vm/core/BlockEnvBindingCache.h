#pragma once

#include <cstddef>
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
    // The base class the binding holds in for every class that extends it (a method or slot of a name
    // of one namespace: a subclass may override the method, keeping its dispatch index, but declares
    // no other binding of that name); null when the binding is for these traits only.
    pelgc::GCMember<Traits> declarer;

    void trace(pelgc::GC* gc) const {
        traits.trace(gc);
        slotType.trace(gc);
        declarer.trace(gc);
    }
};

// The last two bindings a block's code looked up for each of its pool's multinames: entries 2c and
// 2c + 1 remember, for multiname c + 1 (a name without run-time parts), the receiver traits it was
// looked up in and the binding found there, with, for a slot, the slot's place and type so that the
// slot is reached without the traits' bindings. Two, so that a name read on objects of two classes
// (a `next` field of two kinds of list nodes, a method two subclasses override) finds both; the newer
// is first, and a third traits pushes out the older. A traits record's bindings never change once
// made (a regenerated table is equal), so an entry answers for as long as the same traits come back;
// the traits it names are kept alive by the entry. A name read on objects of more classes (a method
// that many subclasses of one base override) finds the binding an entry holds for their common base.
class BlockEnvBindingCache final : public BlockEnvCacheEntries<BlockEnvBindingCache, BlockEnvBindingCacheEntry> {
public:
    using Entry = BlockEnvBindingCacheEntry;

    [[nodiscard]] static BlockEnvBindingCache* create(pelgc::GC* gc, uint32_t count) { return make(gc, 2 * count); }

    // The number of multinames it remembers bindings for.
    [[nodiscard]] uint32_t count() const { return entryCount() / 2; }
    // The entry remembered for index and traits; null when other traits (or none) were remembered.
    [[nodiscard]] const Entry* find(uint32_t index, const Traits* traits) const {
        return traits != nullptr ? findForObject(index, traits) : nullptr;
    }
    // The same for the traits of an object, with no null test. Nothing checks that they are not null:
    // the fast paths that use it rest on an empty entry (null traits, descriptor 0, so no placed slot)
    // sending a match of null traits on to the full lookup.
    [[nodiscard]] const Entry* findForObject(uint32_t index, const Traits* objectTraits) const {
        const Entry* pair = entries() + 2 * std::size_t{index};
        if (pair[0].traits == objectTraits) return &pair[0];
        return pair[1].traits == objectTraits ? &pair[1] : nullptr;
    }
    // The entry remembered for index whose binding holds for traits as a class extending its declarer;
    // null when neither does.
    [[nodiscard]] const Entry* findInherited(uint32_t index, Traits* traits) const;
    // Remembers binding for index and traits (with the slot's place and type for a slot binding, and
    // the base class it holds in, see Entry::declarer) as the newer of the name's two entries; answers
    // the entry.
    const Entry* remember(uint32_t index, Traits* traits, Binding binding, Traits* declarer = nullptr);
    // Remembers for traits the binding of inherited (an entry findInherited answered for index and
    // them): as remember does while the name's older entry is empty; otherwise in the older entry's
    // place when it holds a binding of the same base, else in inherited's. Answers the entry. So the
    // subclasses of one base taking turns (a method that four subclasses override, called on their
    // instances in turn) keep one entry and change the other alone, and never push out the binding
    // of a class of another line (a method of the same name in it).
    const Entry* rememberInherited(uint32_t index, Traits* traits, const Entry* inherited);

private:
    // entry made the binding of traits, with the slot's place and type for a slot binding.
    static void fill(Entry& entry, Traits* traits, Binding binding, Traits* declarer);
    // entry's fields set to these.
    static void store(Entry& entry, Traits* traits, Binding binding, Traits* slotType, uint32_t slotDescriptor,
                      Traits* declarer);

    friend BlockEnvCacheEntries;
    explicit BlockEnvBindingCache(uint32_t count) : BlockEnvCacheEntries(count) {}
};

}  // namespace vexcore
