#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/BlockEnvCacheEntries.h"

namespace vexcore {

class ScopeTypeList;
class ScriptObject;
class Traits;

// What one name-reading instruction of a method with captured scopes found the last time its scope
// search ended among the domain's definitions (see BlockEnvScopeSearchCache): the declared types of
// the captured chain and the traits of the frame's scopes it ran under, the global object it found
// and where the name's slot lies in that object.
struct BlockEnvNameSiteEntry {
    static constexpr int32_t kFrameScopes = 3;

    // Where the instruction's operands start in the block's bytes (which the pool keeps, and the
    // block environment keeps the pool); null while the entry is empty.
    const uint8_t* site = nullptr;
    int32_t depth = 0;
    // Whether the chain declares the type of the frame's first scope (the method's receiver), which
    // held a value: that scope is then read by the declared type, whatever value it holds, and
    // frameTraits[0] is that type. receiverScopeOnly: such a scope is the frame's only one.
    bool firstScopeDeclared = false;
    bool receiverScopeOnly = false;
    // The placed slot of the name in the definition's traits (see Binding.h), 0 when it is none.
    uint32_t slotDescriptor = 0;
    pelgc::GCMember<ScopeTypeList> outerTypes;
    pelgc::GCMember<ScriptObject> definition;
    pelgc::GCMember<Traits> frameTraits[kFrameScopes];

    void trace(pelgc::GC* gc) const {
        outerTypes.trace(gc);
        definition.trace(gc);
        for (const pelgc::GCMember<Traits>& traits : frameTraits) traits.trace(gc);
    }
};

// The scope searches of a block's name-reading instructions (getlex, findproperty, findpropstrict)
// in methods with captured scopes, one entry per instruction: a class method reading a
// package-level constant or calling a package function checks its own instruction's entry (the
// chain's types, the frame's scope traits, and that the block's remembered definition of the name is
// still the one found) instead of the name's remembered searches, and reads the slot where the entry
// says. An entry answers exactly as the remembered search it was made from (the same facts decide
// both); the definition it names is compared with the block's definition cache on every use, so a
// change of the domain's definitions sends the instruction back to the search.
//
// A direct-mapped table by the low bits of the instruction's address: a block's hot name reads are few,
// and two instructions of the same low bits take turns. The types, traits and object an entry names
// are kept alive by it, so no other one can take their place at the same address.
class BlockEnvNameSiteCache final : public BlockEnvCacheEntries<BlockEnvNameSiteCache, BlockEnvNameSiteEntry> {
public:
    using Entry = BlockEnvNameSiteEntry;
    static constexpr uint32_t kFewestEntries = 16;
    static constexpr uint32_t kMostEntries = 512;
    static_assert(sizeof(Entry) == 64, "an entry is one cache line");

    // A table for a block of blockLength bytes: a power of two of kFewestEntries to kMostEntries
    // entries, one per 64 bytes of the block.
    [[nodiscard]] static BlockEnvNameSiteCache* create(pelgc::GC* gc, uint64_t blockLength);

    // The entry that may hold site (its site field tells whether it does).
    [[nodiscard, gnu::always_inline]] const Entry& entryFor(const uint8_t* site) const { return entries()[slotOf(site)]; }
    // Remembers, for site, that the search ran under a chain of outerTypes with the frame's depth
    // scopes read as frameTraits[0 .. depth) and found definition, whose slot for the name is
    // slotDescriptor.
    void remember(const uint8_t* site, ScopeTypeList* outerTypes, bool firstScopeDeclared, int32_t depth,
                  Traits* const* frameTraits, ScriptObject* definition, uint32_t slotDescriptor);

private:
    friend BlockEnvCacheEntries;
    [[nodiscard, gnu::always_inline]] uint32_t slotOf(const uint8_t* site) const {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(site) & (entryCount() - 1));
    }
    explicit BlockEnvNameSiteCache(uint32_t count) : BlockEnvCacheEntries(count) {}
};

}  // namespace vexcore
