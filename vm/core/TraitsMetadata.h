#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gc/GCObject.h"

namespace vexcore {

class PoolObject;
class Traits;

// Where the metadata of each slot and method of a type lies in its block: a cache the traits holds
// weakly and regenerates on demand.
class TraitsMetadata final : public pelgc::GCObject {
public:
    // The block offset of the metadata list of a slot or method index, looking through the bases;
    // 0 (and a null pool) when none.
    [[nodiscard]] uint32_t slotMetadataPos(uint32_t slotIndex, PoolObject*& pool) const;
    [[nodiscard]] uint32_t methodMetadataPos(uint32_t methodIndex, PoolObject*& pool) const;
    [[nodiscard]] uint32_t classMetadataPos() const { return classMetadataPos_; }
    [[nodiscard]] TraitsMetadata* base() const { return base_; }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    friend class Traits;
    TraitsMetadata(TraitsMetadata* base, PoolObject* pool, uint32_t slotCount, uint32_t methodCount,
                   uint32_t classMetadataPos)
        : base_(base), pool_(pool), classMetadataPos_(classMetadataPos), slots_(slotCount, 0), methods_(methodCount, 0) {}

    TraitsMetadata* base_;
    PoolObject* pool_;
    uint32_t classMetadataPos_;
    std::vector<uint32_t> slots_;
    std::vector<uint32_t> methods_;
};

}  // namespace vexcore
