#include "vm/core/StoredMultinameArray.h"

#include <algorithm>
#include <new>

#include "platform/gc/GC.h"

namespace vexcore {

StoredMultinameArray* StoredMultinameArray::create(pelgc::GC* gc, uint32_t count) {
    // Zeroed memory is a row of empty records.
    void* memory = gc->allocExtra(sizeof(StoredMultinameArray), std::size_t{count} * sizeof(StoredMultiname),
                                  GCObject::kDefaultFlags);
    return ::new (memory) StoredMultinameArray(count);
}

StoredMultinameArray::StoredMultinameArray(uint32_t count) : count_(count) {
    for (uint32_t i = 0; i < count; ++i) ::new (&entries()[i]) StoredMultiname();
}

void StoredMultinameArray::set(uint32_t index, const Multiname& name) { entries()[index].assign(name); }

bool StoredMultinameArray::trace(pelgc::GC* gc, std::size_t cursor) {
    const std::size_t first = cursor * kEntriesPerTraceStep;
    const std::size_t last = std::min<std::size_t>(first + kEntriesPerTraceStep, count_);
    for (std::size_t i = first; i < last; ++i) entries()[i].trace(gc);
    return last < count_;
}

StoredMultinameArray::~StoredMultinameArray() {
    // When the whole heap goes, the names go with it: there is no count to give back.
    if (gc()->isDestroying()) return;
    for (uint32_t i = 0; i < count_; ++i) entries()[i].clear();
}

}  // namespace vexcore
