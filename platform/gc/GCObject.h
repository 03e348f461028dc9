#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCPageHeader.h"

namespace pelgc {

class GC;

// A collected object with a virtual table. Made with `new (gc, flags) T(...)`; the default flags make it
// exactly traced and finalizable, so the marker calls trace() and its destructor runs when it dies.
// `delete` frees it explicitly through its collector.
class GCObject {
public:
    static constexpr uint32_t kDefaultFlags = 0x17;  // zero, contains pointers, finalize, exactly traced

    GCObject() = default;
    GCObject(const GCObject&) = delete;
    GCObject& operator=(const GCObject&) = delete;
    virtual ~GCObject() = default;

    // Reports this object's collected pointers to the collector, one part per cursor value starting at
    // 0; true while parts remain.
    virtual bool trace(GC* gc, std::size_t cursor);

    static void* operator new(std::size_t bytes, GC* gc, uint32_t flags = kDefaultFlags);
    // Called when the constructor throws.
    static void operator delete(void* memory, GC* gc, uint32_t flags);
    static void operator delete(void* memory);

    // The collector whose heap holds the object.
    [[nodiscard]] GC* gc() const { return GCPageHeader::of(this)->gc; }
};

}  // namespace pelgc
