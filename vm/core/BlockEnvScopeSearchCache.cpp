#include "vm/core/BlockEnvScopeSearchCache.h"

#include <bit>

#include "vm/core/ScopeTypeList.h"
#include "vm/core/Traits.h"

namespace vexcore {

BlockEnvScopeSearchCache* BlockEnvScopeSearchCache::create(pelgc::GC* gc, uint32_t multinameCount) {
    const uint32_t count = multinameCount >= kMostEntries ? kMostEntries : std::bit_ceil(multinameCount | 1u);
    return make(gc, count);
}

void BlockEnvScopeSearchCache::remember(uint32_t index, ScopeTypeList* outerTypes, int32_t depth,
                                        Traits* const* frameTraits) {
    Entry& entry = entries()[index & (entryCount() - 1)];
    entry.index = index;
    entry.depth = depth;
    entry.outerTypes = outerTypes;
    for (int32_t k = 0; k < Entry::kFrameScopes; ++k) entry.frameTraits[k] = k < depth ? frameTraits[k] : nullptr;
}

}  // namespace vexcore
