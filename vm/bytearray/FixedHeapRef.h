#pragma once

#include <utility>

namespace vexcore {

// An owning pointer to a FixedHeapCounted object (T derives from it): holding the object adds a
// reference, letting go of it releases one.
template <typename T>
class FixedHeapRef {
public:
    FixedHeapRef() = default;
    explicit FixedHeapRef(T* object) : object_(object) {
        if (object_ != nullptr) object_->addRef();
    }
    FixedHeapRef(const FixedHeapRef& other) : FixedHeapRef(other.object_) {}
    FixedHeapRef(FixedHeapRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~FixedHeapRef() { reset(); }

    FixedHeapRef& operator=(const FixedHeapRef& other) {
        assign(other.object_);
        return *this;
    }
    FixedHeapRef& operator=(FixedHeapRef&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    // Holds object (adding its reference first, so that assigning the held object is safe).
    void assign(T* object) {
        if (object != nullptr) object->addRef();
        T* previous = std::exchange(object_, object);
        if (previous != nullptr) previous->release();
    }
    void reset() { assign(nullptr); }

    [[nodiscard]] T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace vexcore
