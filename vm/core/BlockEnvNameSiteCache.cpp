/*
 * Sizes the per-instruction table from the block's length and overwrites the single entry an
 * instruction's address maps to, whatever that entry held.
 */
#include "vm/core/BlockEnvNameSiteCache.h"

#include <algorithm>
#include <bit>

#include "vm/core/ScopeTypeList.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"

namespace vexcore {

BlockEnvNameSiteCache* BlockEnvNameSiteCache::create(pelgc::GC* gc, uint64_t blockLength) {
    // A block of 5000 bytes wants 78 entries and gets 128; slotOf needs the power of two to mask
    // an address.
    const uint64_t wanted = std::clamp<uint64_t>(blockLength / 64, kFewestEntries, kMostEntries);
    return make(gc, static_cast<uint32_t>(std::bit_ceil(wanted)));
}

void BlockEnvNameSiteCache::remember(const uint8_t* site, ScopeTypeList* outerTypes, bool firstScopeDeclared, int32_t depth,
                                     Traits* const* frameTraits, ScriptObject* definition, uint32_t slotDescriptor) {
    Entry& entry = entries()[slotOf(site)];
    entry.site = site;
    entry.depth = depth;
    entry.firstScopeDeclared = firstScopeDeclared;
    entry.receiverScopeOnly = firstScopeDeclared && depth == 1;
    entry.slotDescriptor = slotDescriptor;
    entry.outerTypes = outerTypes;
    entry.definition = definition;
    // Places from depth on are nulled, so an overwritten entry keeps none of its predecessor's
    // traits alive.
    for (int32_t k = 0; k < Entry::kFrameScopes; ++k) entry.frameTraits[k] = k < depth ? frameTraits[k] : nullptr;
}

}  // namespace vexcore
