#pragma once

#include "base/containers/RefCountedBlock.h"

namespace lumio {

// One entry of a list of the timeline objects a device or a stream is attached to. The entry holds
// the object's shared handle with a count of its own rather than the object itself, so it never names
// a destroyed object: the handle's target is then null.
struct AttachedObjectEntry {
    AttachedObjectEntry* next = nullptr;
    RefCountedBlock* handle = nullptr;  // null before the first setTarget
    void** slot = nullptr;              // the owner's place the list clears when the entry goes

    // Points the entry at a timeline object (never null) through its handle (made by the object on
    // first request); an entry already on that object keeps its count. The answer is the handle.
    template <typename Timeline>
    RefCountedBlock* setTarget(Timeline& object) {
        if (handle != nullptr && handle->target() == static_cast<void*>(&object)) return handle;
        if (handle != nullptr) handle->release();
        handle = object.getHandle();
        handle->addRef();
        return handle;
    }
};

}  // namespace lumio
