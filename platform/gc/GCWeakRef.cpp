#include "platform/gc/GCWeakRef.h"

#include "platform/gc/GC.h"

namespace pelgc {

void* GCWeakRef::get() const {
    if (target_ != nullptr) GC::headerOf(target_)->gc->keepAliveForPresweep(target_);
    return target_;
}

}  // namespace pelgc
