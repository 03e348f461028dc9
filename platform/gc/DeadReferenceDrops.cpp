#include "platform/gc/DeadReferenceDrops.h"

namespace pelgc {

namespace {

// Each drop loads its referent's count word this many drops before it makes it.
constexpr uint32_t kAhead = 8;

void loadAhead(RCObject* referent) { __builtin_prefetch(&RCObject::countWord(referent), 1); }

}  // namespace

void DeadReferenceDrops::makeQueued() {
    const uint32_t count = queue_.count;
    for (uint32_t i = 0; i < count && i < kAhead; ++i) loadAhead(queue_.referents[i]);
    for (uint32_t i = 0; i < count; ++i) {
        if (i + kAhead < count) loadAhead(queue_.referents[i + kAhead]);
        RCObject::decrementRef(queue_.referents[i]);
    }
    queue_.count = 0;
}

}  // namespace pelgc
