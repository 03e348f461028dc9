/*
 * Keeps a flat list of entries that each method reads or changes under one mutex. Lookups compare
 * addresses only, so an entry has to go before its pool or core is freed; otherwise a new object
 * at the same address could match it.
 */
#include "vm/core/CompiledBlockRecordPools.h"

#include <algorithm>
#include <mutex>

namespace vexcore {

CompiledBlockRecordPools& CompiledBlockRecordPools::instance() {
    static CompiledBlockRecordPools pools;
    return pools;
}

PoolObject* CompiledBlockRecordPools::find(const CompiledBlockRecord* record, const VmCore* core) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const Entry& entry : entries_) {
        // With pools in several domains, the one added earliest wins.
        if (entry.record == record && entry.core == core) return entry.pool;
    }
    return nullptr;
}

PoolObject* CompiledBlockRecordPools::findInDomain(const CompiledBlockRecord* record, const VmCore* core,
                                                   const BlockDomain* domain) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const Entry& entry : entries_) {
        if (entry.record == record && entry.core == core && entry.domain == domain) return entry.pool;
    }
    return nullptr;
}

void CompiledBlockRecordPools::add(const CompiledBlockRecord* record, const VmCore* core, const BlockDomain* domain,
                                   PoolObject* pool) {
    std::lock_guard<std::mutex> guard(lock_);
    // Duplicates are not checked for: a second entry with the same keys stays hidden behind the
    // first.
    entries_.push_back({record, core, domain, pool});
}

void CompiledBlockRecordPools::forgetPool(const PoolObject* pool) {
    std::lock_guard<std::mutex> guard(lock_);
    // Removes every entry naming the pool, and does nothing for a pool that was never added.
    std::erase_if(entries_, [pool](const Entry& entry) { return entry.pool == pool; });
}

void CompiledBlockRecordPools::forgetCore(const VmCore* core) {
    std::lock_guard<std::mutex> guard(lock_);
    std::erase_if(entries_, [core](const Entry& entry) { return entry.core == core; });
}

std::size_t CompiledBlockRecordPools::size() {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_.size();
}

}  // namespace vexcore
