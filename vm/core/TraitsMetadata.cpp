/*
 * Resolves a slot's or method's metadata by walking from a type towards its bases until a level
 * has a nonzero offset.
 */
#include "vm/core/TraitsMetadata.h"

#include "platform/gc/GC.h"

namespace vexcore {

uint32_t TraitsMetadata::slotMetadataPos(uint32_t slotIndex, PoolObject*& pool) const {
    // An index past a level's table ends the walk there, without trying further bases.
    for (const TraitsMetadata* level = this; level != nullptr && slotIndex < level->slots_.size(); level = level->base_) {
        if (level->slots_[slotIndex] != 0) {
            // The pool comes from the level that recorded the offset, which may be a base's.
            pool = level->pool_;
            return level->slots_[slotIndex];
        }
    }
    pool = nullptr;
    return 0;
}

uint32_t TraitsMetadata::methodMetadataPos(uint32_t methodIndex, PoolObject*& pool) const {
    for (const TraitsMetadata* level = this; level != nullptr && methodIndex < level->methods_.size();
         level = level->base_) {
        if (level->methods_[methodIndex] != 0) {
            pool = level->pool_;
            return level->methods_[methodIndex];
        }
    }
    pool = nullptr;
    return 0;
}

bool TraitsMetadata::trace(pelgc::GC* gc, std::size_t) {
    gc->traceObject(base_);
    gc->traceObject(pool_);
    return false;
}

}  // namespace vexcore
