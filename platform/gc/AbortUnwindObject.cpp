#include "platform/gc/AbortUnwindObject.h"

#include "platform/gc/EnterFrame.h"

namespace pelgc {

AbortUnwindObject::~AbortUnwindObject() {
    // An object destroyed while registered would leave a dangling entry for a later abort.
    if (frame_) frame_->removeAbortUnwindObject(this);
}

}  // namespace pelgc
