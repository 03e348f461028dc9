#include "platform/gc/RCObject.h"

#include "platform/gc/GC.h"

namespace pelgc {

// Born with a count of zero when its collector counts references, uncounted otherwise. (A new object
// enters the zero-count table here once deferred reference counting exists.)
RCObject::RCObject() : composite_(gc()->referenceCountingEnabled() ? 1 : 0) {}

}  // namespace pelgc
