#pragma once

#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"

namespace lumio {

// A weak reference kept in memory the collector does not scan (a C++ object of the player). The
// reference object is collected like any other once its target died, so a root over the field keeps
// it; the target is not kept and reads as null once the collector took it. Not movable: the root
// covers this object's own field.
class RootedWeakRef {
public:
    // A reference to target (null for none).
    RootedWeakRef(pelgc::GC& gc, const void* target);
    RootedWeakRef(const RootedWeakRef&) = delete;
    RootedWeakRef& operator=(const RootedWeakRef&) = delete;

    template <typename T>
    [[nodiscard]] T* get() const {
        return reference_ != nullptr ? reference_->get<T>() : nullptr;
    }

private:
    pelgc::GCWeakRef* reference_;
    pelgc::GCRoot root_;
};

}  // namespace lumio
