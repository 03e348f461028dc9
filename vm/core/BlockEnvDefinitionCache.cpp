/*
 * Writes to the cache's slots, first emptying all of them when the generation counter has moved,
 * so definitions resolved under different generations never share the table.
 */
#include "vm/core/BlockEnvDefinitionCache.h"

#include "vm/core/ScriptObject.h"

namespace vexcore {

void BlockEnvDefinitionCache::set(uint32_t index, ScriptObject* definition) {
    if (filledUnder_ != *generation_) dropAll();
    entries()[index] = definition;
    slotNotes_[index] = 0;
}

void BlockEnvDefinitionCache::dropAll() {
    for (uint32_t i = 0; i < entryCount(); ++i) {
        if (entries()[i] != nullptr) entries()[i] = nullptr;
        slotNotes_[i] = 0;
    }
    filledUnder_ = *generation_;
}

}  // namespace vexcore
