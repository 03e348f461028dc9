/*
 * Sets a new object's count word first, because listing it passes that word.
 */
#include "platform/gc/RCObject.h"

namespace pelgc {

RCObject::RCObject() : composite_(gc()->referenceCountingEnabled() ? 1 : 0) {
    if (composite_ != 0) gc()->zeroRefTable().add(this, composite_);
}

}  // namespace pelgc
