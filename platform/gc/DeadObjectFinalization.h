#pragma once

#include <cstdint>

#include "platform/gc/GC.h"
#include "platform/gc/RCObject.h"

namespace pelgc {

// Inline in the sweeps of the small-object and large-object allocators: it runs once for every dead
// object, and the call around the destructor's own would cost about as much as the rest of it.
inline void GC::finalizeDead(void* object, bool referenceCounted, uint8_t& bits) {
    if (referenceCounted) zeroRefTable_.forget(object, RCObject::countWord(object));
    if ((bits & ObjectBits::kFinalizable) == 0) return;
    bits &= static_cast<uint8_t>(~ObjectBits::kFinalizable);
    runDestructor(object);
    if (referenceCounted) RCObject::countWord(object) = 0;
}

}  // namespace pelgc
