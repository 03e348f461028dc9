/*
 * Caches class objects in an array with one slot per class of the pool, where null means not known
 * yet. lookupClass answers from the slot or, on a miss, asks the resolver and stores the answer;
 * setClass fills a slot ahead of any lookup. The resolver therefore runs again for an id only
 * while its slot is empty.
 */
#include "vm/core/NativeClassTable.h"

#include "platform/gc/GC.h"
#include "vm/core/BlockErrorReporter.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"

namespace vexcore {

NativeClassTable* NativeClassTable::create(pelgc::GC* gc, PoolObject* pool, void* owner, Resolver resolver) {
    return new (gc) NativeClassTable(pool, owner, resolver);
}

NativeClassTable::NativeClassTable(PoolObject* pool, void* owner, Resolver resolver)
    : pool_(pool), owner_(owner), resolver_(resolver) {
    classes_.assign(gc(), pool->classCount(), nullptr);
}

ClassClosure* NativeClassTable::lookupClass(int32_t classId) {
    // 1. Already known.
    if (classId >= 0 && static_cast<uint32_t>(classId) < classes_.size() && classes_[static_cast<uint32_t>(classId)] != nullptr) {
        return classes_[static_cast<uint32_t>(classId)];
    }
    // 2. The id must name a class of the pool the table serves.
    if (classId < 0 || static_cast<uint32_t>(classId) >= pool_->classCount()) BlockErrorReporter::stop("builtin class id out of range");
    // 3.-4. Found once through its name, then kept.
    Traits* classTraits = pool_->getClass(static_cast<uint32_t>(classId));
    ClassClosure* found = resolver_(owner_, classTraits->instanceTraits());
    if (found == nullptr) BlockErrorReporter::stop("builtin class not found");
    classes_.set(gc(), static_cast<uint32_t>(classId), found);
    return found;
}

void NativeClassTable::setClass(int32_t classId, ClassClosure* classObject) {
    if (classId < 0 || static_cast<uint32_t>(classId) >= classes_.size()) BlockErrorReporter::stop("builtin class id out of range");
    // The first object stored stays: a later call for the same id is ignored, so earlier lookups
    // and later ones agree.
    if (classes_[static_cast<uint32_t>(classId)] == nullptr) {
        classes_.set(gc(), static_cast<uint32_t>(classId), classObject);
    }
}

// owner_ is not visited here, so tracing the table does not by itself keep the owner alive,
// although a lookup that misses still passes it to the resolver.
bool NativeClassTable::trace(pelgc::GC* gc, std::size_t) {
    gc->traceObject(pool_);
    classes_.trace(gc);
    return false;
}

}  // namespace vexcore
