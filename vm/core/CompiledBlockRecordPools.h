#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace vexcore {

class BlockDomain;
class PoolObject;
class VmCore;
struct CompiledBlockRecord;

// Which pool each core parsed from each compiled block. The records are read-only program data
// shared by every core of the process (worker cores run on their own threads), so this list lives
// beside them, under a lock. Only a pool that parsed completely is ever entered, and an entry leaves
// the list when its pool is destroyed or its core goes away, so no lookup can hand out a dead or
// half-built pool.
class CompiledBlockRecordPools {
public:
    // The process-wide list.
    [[nodiscard]] static CompiledBlockRecordPools& instance();

    // The first pool core parsed from record, in whichever domain, or null.
    [[nodiscard]] PoolObject* find(const CompiledBlockRecord* record, const VmCore* core);
    // The pool core parsed from record into domain, or null. A load of the block into another domain
    // parses a pool of its own: its classes are other classes than those of the same names elsewhere,
    // with traits of their own, so type tests tell them apart.
    [[nodiscard]] PoolObject* findInDomain(const CompiledBlockRecord* record, const VmCore* core, const BlockDomain* domain);
    // Enters a completely parsed pool, parsed into domain.
    void add(const CompiledBlockRecord* record, const VmCore* core, const BlockDomain* domain, PoolObject* pool);
    // Drops the entry of a pool that is being destroyed.
    void forgetPool(const PoolObject* pool);
    // Drops every entry of a core that is going away.
    void forgetCore(const VmCore* core);
    [[nodiscard]] std::size_t size();

private:
    struct Entry {
        const CompiledBlockRecord* record;
        const VmCore* core;
        const BlockDomain* domain;
        PoolObject* pool;
    };
    std::mutex lock_;
    std::vector<Entry> entries_;
};

}  // namespace vexcore
