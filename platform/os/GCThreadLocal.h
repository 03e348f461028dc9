#pragma once

#include "platform/os/ThreadPrimitives.h"

#include <pthread.h>

#include <cstdint>
#include <type_traits>

namespace platform {

// A value of one word or less held per thread under a platform key. The key is created with the object
// and deleted with it; when the system had no key left, reads answer the zero value and writes are dropped.
template <typename T>
class GCThreadLocal {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(void*),
                  "a thread-local value is held in one pointer-sized word");

public:
    GCThreadLocal() : created_(threadLocalKeyCreate(key_)) {}
    ~GCThreadLocal() {
        if (created_) threadLocalKeyDelete(key_);
    }
    GCThreadLocal(const GCThreadLocal&) = delete;
    GCThreadLocal& operator=(const GCThreadLocal&) = delete;

    [[nodiscard]] bool isCreated() const { return created_; }

    [[nodiscard]] T get() const {
        if (!created_) return T{};
        return fromWord(reinterpret_cast<uintptr_t>(pthread_getspecific(key_)));
    }

    void set(T value) {
        if (created_) pthread_setspecific(key_, reinterpret_cast<void*>(toWord(value)));
    }

private:
    static uintptr_t toWord(T value) {
        if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<uintptr_t>(value);
        } else {
            return static_cast<uintptr_t>(value);
        }
    }
    static T fromWord(uintptr_t word) {
        if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<T>(word);
        } else {
            return static_cast<T>(word);
        }
    }

    ThreadLocalKey key_{};
    bool created_;
};

}  // namespace platform
