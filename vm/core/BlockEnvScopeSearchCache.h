#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/BlockEnvCacheEntries.h"
#include "vm/core/ScopePlace.h"

namespace vexcore {

class ScopeTypeList;
class Traits;

// One remembered scope search: the name it was for, the declared types of the captured chain it ran
// under, the traits it read for each of the frame's scopes (null for a scope it skipped) and where it
// found the name.
struct BlockEnvScopeSearchEntry {
    static constexpr int32_t kFrameScopes = 3;

    // The pool name index; 0 while the entry is empty.
    uint32_t index = 0;
    int32_t depth = 0;
    ScopePlace found;
    pelgc::GCMember<ScopeTypeList> outerTypes;
    pelgc::GCMember<Traits> frameTraits[kFrameScopes];

    void trace(pelgc::GC* gc) const {
        outerTypes.trace(gc);
        for (const pelgc::GCMember<Traits>& traits : frameTraits) traits.trace(gc);
    }
};

// The scope searches of a block's methods under captured scopes (a class's or a closure's method):
// the search reads the frame's scopes by their own traits and the captured chain by the types it
// declares, and traits never change their bindings, so the same types and traits lead it to the same
// place again. A search that found its name in no scope (a package-level constant, class or function)
// answers the block's remembered definition of the name (BlockEnvDefinitionCache, which drops it when
// the domain's definitions change); one that found it in a scope answers the value at the same
// position of the frame or of the chain the method runs under now (a closure's captured local, read
// from whichever activation that closure captured). Searches through `with` scopes, or a captured
// chain with an undeclared type, are never remembered.
//
// A small table of pairs of entries by the low bits of the name index: a method reads few such
// names, and an entry costs six words whatever the pool's size. Two entries to a pair, so that one
// name read from the methods of two classes (a package constant their methods share), or two names of
// the same low bits, keep both searches; the newer is first, and a third pushes out the older. The
// types and traits an entry names are kept alive by it, so no other list or traits can take their
// place at the same address.
class BlockEnvScopeSearchCache final : public BlockEnvCacheEntries<BlockEnvScopeSearchCache, BlockEnvScopeSearchEntry> {
public:
    using Entry = BlockEnvScopeSearchEntry;
    static constexpr uint32_t kMostPairs = 256;

    // A table for a pool of multinameCount names: a power of two of at most kMostPairs pairs.
    [[nodiscard]] static BlockEnvScopeSearchCache* create(pelgc::GC* gc, uint32_t multinameCount);

    // The two entries that may hold name index (their indexes tell whether they do).
    [[nodiscard]] const Entry* pairFor(uint32_t index) const { return entries() + 2 * (index & (entryCount() / 2 - 1)); }
    // Remembers that the search for name index, under a captured chain of outerTypes with a frame of
    // depth scopes read as frameTraits[0 .. depth), found the name at found (in no scope: among the
    // domain's definitions).
    void remember(uint32_t index, ScopeTypeList* outerTypes, int32_t depth, Traits* const* frameTraits,
                  ScopePlace found);

private:
    friend BlockEnvCacheEntries;
    explicit BlockEnvScopeSearchCache(uint32_t count) : BlockEnvCacheEntries(count) {}
};

}  // namespace vexcore
