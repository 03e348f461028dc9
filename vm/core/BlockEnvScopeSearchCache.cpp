/*
 * Sizes the table from the pool's name count and files each new search at the front of its name's
 * pair.
 */
#include "vm/core/BlockEnvScopeSearchCache.h"

#include <bit>

#include "vm/core/ScopeTypeList.h"
#include "vm/core/Traits.h"

namespace vexcore {

BlockEnvScopeSearchCache* BlockEnvScopeSearchCache::create(pelgc::GC* gc, uint32_t multinameCount) {
    // The low bit turns a count of 0 into one pair; 100 names give 101 and so 128 pairs, or 256
    // entries.
    const uint32_t pairs = multinameCount >= kMostPairs ? kMostPairs : std::bit_ceil(multinameCount | 1u);
    return make(gc, 2 * pairs);
}

void BlockEnvScopeSearchCache::remember(uint32_t index, ScopeTypeList* outerTypes, int32_t depth,
                                        Traits* const* frameTraits, ScopePlace found) {
    // With 128 pairs, names 5 and 133 share the pair that starts at entry 10.
    Entry* pair = entries() + 2 * (index & (entryCount() / 2 - 1));
    // The newer entry moves to the older place.
    if (pair[0].index != 0) pair[1] = pair[0];
    Entry& entry = pair[0];
    entry.index = index;
    entry.depth = depth;
    entry.found = found;
    entry.outerTypes = outerTypes;
    for (int32_t k = 0; k < Entry::kFrameScopes; ++k) entry.frameTraits[k] = k < depth ? frameTraits[k] : nullptr;
}

}  // namespace vexcore
