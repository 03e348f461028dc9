#pragma once

#include <type_traits>

#include "platform/gc/GC.h"
#include "platform/gc/RCObject.h"

namespace pelgc {

// A pointer field of a collected object whose every assignment runs the write barrier, so that no store
// can forget it: while the collector marks, the object that holds the field turns grey again. For
// reference-counted referents the field also keeps the counts: the new referent gains one, the old one
// loses one, and the field's destructor (run when its object is reaped or finalized) drops its referent.
//
// Only for fields inside collected objects; trace it with trace(gc) from the object's trace operation.
//
// Whether the referent is counted follows from T, read where the field is used. kNever says instead that
// the field holds no count: for a field whose type is only declared where the field is used (a lower
// layer's field that refers to an upper layer's object), or one whose holder keeps its referents alive
// another way.
enum class MemberCounting { kByType, kNever };

template <typename T, MemberCounting kCounting = MemberCounting::kByType>
class GCMember {
public:
    static constexpr bool kCounted =
        std::conjunction_v<std::bool_constant<kCounting == MemberCounting::kByType>, std::is_base_of<RCObject, T>>;

    GCMember() = default;
    // Initialising a field of a new object needs no barrier while its constructor holds it on the thread
    // stack and has not published it: it is white, or black only because a slice found it there, and the
    // final mark rescans those. A store into any other object, or after publishing, takes the barrier.
    GCMember(T* value) : value_(value) {  // NOLINT: converting on purpose, like a plain pointer
        if constexpr (kCounted) {
            if (value_ != nullptr) value_->incrementSharedRefInline();
        }
    }
    GCMember(const GCMember& other) : GCMember(other.get()) {}
    ~GCMember() {
        if constexpr (kCounted) {
            if (value_ != nullptr) RCObject::decrementRefInline(value_);
        }
    }

    GCMember& operator=(T* value) {
        if constexpr (kCounted) {
            GC::writeBarrierRCNoContainer(&value_, value);
        } else {
            GC::writeBarrierNoContainer(&value_, value);
        }
        return *this;
    }
    GCMember& operator=(const GCMember& other) { return *this = other.get(); }

    [[nodiscard]] T* get() const { return value_; }
    operator T*() const { return value_; }  // NOLINT: reads like a plain pointer
    T* operator->() const { return value_; }
    // T may be void (a field of untyped collected storage), which has no dereference.
    std::add_lvalue_reference_t<T> operator*() const { return *value_; }

    // Reports the field to the marker.
    void trace(GC* gc) const { gc->traceObject(value_); }

private:
    T* value_ = nullptr;
};

// A field that always refers to an object: GCMember's barrier and counting, with null refused.
template <typename T>
class GCRef {
public:
    explicit GCRef(T& value) : member_(&value) {}
    GCRef& operator=(T& value) {
        member_ = &value;
        return *this;
    }

    [[nodiscard]] T& get() const { return *member_.get(); }
    operator T&() const { return *member_.get(); }  // NOLINT: reads like a reference
    T* operator->() const { return member_.get(); }

    void trace(GC* gc) const { member_.trace(gc); }

private:
    GCMember<T> member_;
};

}  // namespace pelgc
