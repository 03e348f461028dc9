#pragma once

namespace pelgc {

// What every collected block's page header names as its allocator: the one that can release an
// object of the block on request.
class GCAllocBase {
public:
    GCAllocBase() = default;
    GCAllocBase(const GCAllocBase&) = delete;
    GCAllocBase& operator=(const GCAllocBase&) = delete;
    virtual ~GCAllocBase() = default;

    // Releases one object of this allocator; the object must be the start of a live object.
    virtual void free(void* object) = 0;
};

}  // namespace pelgc
