#include "base/containers/RefCountedBlock.h"

#include "platform/gc/SystemAlloc.h"

#include <new>

namespace lumio {

RefCountedBlock* RefCountedBlock::create(void* target) {
    return new (pelgc::systemAlloc(sizeof(RefCountedBlock))) RefCountedBlock(target);
}

void RefCountedBlock::release() {
    if (--count_ <= 0) pelgc::systemFree(this);
}

}  // namespace lumio
