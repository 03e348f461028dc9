#include "platform/gc/DeadReferenceDrops.h"

#include <cstdint>

#include "platform/gc/GC.h"
#include "platform/gc/RCObject.h"

namespace pelgc {

namespace {

constexpr uint32_t kBatch = 256;
// Each drop loads its referent's count word this many drops before it makes it.
constexpr uint32_t kAhead = 8;

struct Queue {
    RCObject* referents[kBatch];
    uint32_t count = 0;
};

thread_local Queue queue;

void loadAhead(RCObject* referent) { __builtin_prefetch(&RCObject::countWord(referent), 1); }

}  // namespace

void DeadReferenceDrops::drop(const GC& gc, RCObject* referent) {
    if (!gc.isSweeping()) {
        RCObject::decrementRef(referent);
        return;
    }
    if (gc.finalizedLaterInSweep(referent)) return;
    queue.referents[queue.count++] = referent;
    if (queue.count == kBatch) makeQueued();
}

void DeadReferenceDrops::makeQueued() {
    const uint32_t count = queue.count;
    for (uint32_t i = 0; i < count && i < kAhead; ++i) loadAhead(queue.referents[i]);
    for (uint32_t i = 0; i < count; ++i) {
        if (i + kAhead < count) loadAhead(queue.referents[i + kAhead]);
        RCObject::decrementRef(queue.referents[i]);
    }
    queue.count = 0;
}

void DeadReferenceDrops::forgetQueued() { queue.count = 0; }

}  // namespace pelgc
