#include "vm/core/BlockEnvBindingCache.h"

#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"

namespace vexcore {

const BlockEnvBindingCache::Entry* BlockEnvBindingCache::findInherited(uint32_t index, Traits* traits) const {
    const Entry* pair = entries() + 2 * std::size_t{index};
    for (const Entry* entry = pair; entry != pair + 2; ++entry) {
        if (Traits* declarer = entry->declarer; declarer != nullptr && Traits::isSubtypeOf(traits, declarer)) {
            return entry;
        }
    }
    return nullptr;
}

const BlockEnvBindingCache::Entry* BlockEnvBindingCache::remember(uint32_t index, Traits* traits, Binding binding,
                                                                   Traits* declarer) {
    Entry* pair = entries() + 2 * std::size_t{index};
    // The newer entry moves to the older place unless it is the traits being remembered again.
    if (pair[0].traits != nullptr && pair[0].traits != traits) pair[1] = pair[0];
    fill(pair[0], traits, binding, declarer);
    return &pair[0];
}

const BlockEnvBindingCache::Entry* BlockEnvBindingCache::rememberInherited(uint32_t index, Traits* traits,
                                                                            const Entry* inherited) {
    Entry* pair = entries() + 2 * std::size_t{index};
    if (pair[1].traits == nullptr) return remember(index, traits, inherited->binding, inherited->declarer);
    // The older entry is taken when it holds the same base's binding; else inherited is the newer
    // (findInherited tries it first), which is taken.
    Entry& place = pair[1].declarer == inherited->declarer ? pair[1] : pair[0];
    // Every class extending the declarer has the binding with the same slot place and type, so they
    // are copied rather than read from the traits' bindings.
    store(place, traits, inherited->binding, inherited->slotType, inherited->slotDescriptor, inherited->declarer);
    return &place;
}

void BlockEnvBindingCache::fill(Entry& entry, Traits* traits, Binding binding, Traits* declarer) {
    Traits* slotType = nullptr;
    uint32_t slotDescriptor = 0;
    if (isSlotBinding(binding)) {
        const TraitsBindings* bindings = traits->getTraitsBindings();
        const uint32_t slot = bindingIndex(binding);
        slotType = bindings->slotType(slot);
        slotDescriptor = makeSlotDescriptor(bindings->slotOffset(slot), bindings->slotStorage(slot));
    }
    store(entry, traits, binding, slotType, slotDescriptor, declarer);
}

void BlockEnvBindingCache::store(Entry& entry, Traits* traits, Binding binding, Traits* slotType,
                                 uint32_t slotDescriptor, Traits* declarer) {
    // A reference field is stored only when it changes: each store runs the write barrier, which
    // while the collector marks looks up the cache object the field lies in (an entry refilled for
    // another subclass of the same base changes its traits alone).
    const auto storeChanged = [](pelgc::GCMember<Traits>& field, Traits* value) {
        if (field.get() != value) field = value;
    };
    storeChanged(entry.traits, traits);
    storeChanged(entry.slotType, slotType);
    entry.binding = binding;
    entry.slotDescriptor = slotDescriptor;
    storeChanged(entry.declarer, declarer);
}

}  // namespace vexcore
