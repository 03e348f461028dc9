#pragma once

#include <cstdint>

namespace pelgc {

class GC;

// A reference to a collected object that does not keep it alive. Every object has at most one, made on
// demand by GC::getWeakRef and found again through the collector's weak-reference table; when the
// collector finds the target dead it clears the reference, which then answers null.
//
// The reference is a 16-byte collected object in a block without pointers, so the marker never follows
// the target through it.
class GCWeakRef {
public:
    explicit GCWeakRef(void* target) : target_(target) {}
    GCWeakRef(const GCWeakRef&) = delete;
    GCWeakRef& operator=(const GCWeakRef&) = delete;

    // The target, or null once it died. Read by a presweep observer, an unmarked target is kept alive
    // through the sweep that follows.
    [[nodiscard]] void* get() const;
    template <typename T>
    [[nodiscard]] T* get() const {
        return static_cast<T*>(get());
    }
    [[nodiscard]] bool isNull() const { return target_ == nullptr; }
    // Whether target (not null, and alive: its caller holds it) is the target, without reading the
    // target out: a comparison keeps nothing alive.
    [[nodiscard]] bool refersTo(const void* target) const { return target_ == target; }
    // An identity serial of gc's (GC::takeIdentitySerial), taken on the first call: a table keyed by
    // references hashes it, and it outlives the target, so the hash stays after the death. 0 from
    // serialIfTaken() until then.
    uint32_t serial(GC* gc);
    [[nodiscard]] uint32_t serialIfTaken() const { return serial_; }

private:
    friend class GC;
    friend class WeakRefTable;

    void* target_;
    uint32_t serial_ = 0;
};

}  // namespace pelgc
