/*
 * Keeps one call per name index, each new one overwriting the last.
 */
#include "vm/core/BlockEnvCallCache.h"

#include "vm/core/ScriptObject.h"

namespace vexcore {

void BlockEnvCallCache::remember(uint32_t index, ScriptObject* receiver, MethodEnv* callee) {
    BlockEnvCallCacheEntry& entry = entries()[index];
    entry.receiver = receiver;
    entry.callee = callee;
}

void BlockEnvCallCache::clear() {
    for (uint32_t i = 0; i < entryCount(); ++i) {
        BlockEnvCallCacheEntry& entry = entries()[i];
        entry.receiver = nullptr;
        // trace skips this raw pointer, so it must not outlast the receiver holding its method.
        entry.callee = nullptr;
    }
}

}  // namespace vexcore
