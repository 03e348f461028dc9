#include "api/events/ListenerTable.h"

#include "vm/core/String.h"

namespace lumio {

using vexcore::String;

bool PriorityBucket::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    lists_.gcTrace(gc);
    return false;
}

bool PriorityGroup::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    buckets_.gcTrace(gc);
    return false;
}

PriorityBucket* PriorityGroup::bucket(int32_t priority, bool create) {
    // Ascending order: the scan ends at the first greater priority, where a new bucket goes.
    uint32_t index = 0;
    for (; index < buckets_.length(); ++index) {
        PriorityBucket* bucket = buckets_.get(index);
        if (bucket->priority() == priority) return bucket;
        if (bucket->priority() > priority) break;
    }
    if (!create) return nullptr;
    auto* bucket = new (buckets_.gc()) PriorityBucket(buckets_.gc(), priority);
    buckets_.insert(index, bucket);
    ++bucketsMade_;
    return bucket;
}

bool ListenerTable::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    capture_.trace(gc);
    bubble_.trace(gc);
    return false;
}

ListenerList* ListenerTable::findList(String* type, bool capture, int32_t priority, bool create,
                                      uint32_t stamp) {
    pelgc::GCMember<PriorityGroup>& slot = capture ? capture_ : bubble_;
    if (slot == nullptr) {
        if (!create) return nullptr;
        slot = new (gc()) PriorityGroup(gc());
    }
    PriorityBucket* bucket = slot->bucket(priority, create);
    if (bucket == nullptr) return nullptr;
    ListenerList* list = listIn(*bucket, type, stamp);
    if (list == nullptr && create) {
        list = new (gc()) ListenerList(gc(), type);
        bucket->add(list);
    }
    return list;
}

std::size_t ListenerTable::bytesUsed() const {
    std::size_t bytes = 0;
    for (const PriorityGroup* group : {capture_.get(), bubble_.get()}) {
        if (group == nullptr) continue;
        bytes += 8 * static_cast<std::size_t>(group->bucketCount()) + 8;
        for (uint32_t i = 0; i < group->bucketCount(); ++i) bytes += 48 + group->bucketAt(i)->tableBytes();
    }
    return bytes;
}

}  // namespace lumio
