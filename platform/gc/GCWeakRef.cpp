/*
 * Reading a live target also reports it to its collector; serials are taken once.
 */
#include "platform/gc/GCWeakRef.h"

#include "platform/gc/GC.h"

namespace pelgc {

void* GCWeakRef::get() const {
    // A cleared target has no header to find the collector through.
    if (target_ != nullptr) GC::headerOf(target_)->gc->keepAliveForPresweep(target_);
    return target_;
}

uint32_t GCWeakRef::serial(GC* gc) {
    if (serial_ == 0) serial_ = gc->takeIdentitySerial();
    return serial_;
}

}  // namespace pelgc
