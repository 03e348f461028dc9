/*
 * Attaches the counter to its collector and detaches it again, so the collector must outlive it.
 */
#include "platform/gc/GCAllocationCounter.h"

#include "platform/gc/GC.h"

namespace pelgc {

GCAllocationCounter::GCAllocationCounter(GC& gc) : gc_(gc) { gc_.setObjectObserver(this); }

GCAllocationCounter::~GCAllocationCounter() { gc_.setObjectObserver(nullptr); }

}  // namespace pelgc
