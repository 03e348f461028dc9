#pragma once

#include <cstdint>
#include <mutex>

namespace lumio {

// Why the display context's lock was taken last.
enum class GPULockReason : int32_t { Surface = 0, Present = 4, Initial = 9, Capabilities = 14, ScratchTexture = 16 };

// The display context's recursive lock around every GL entry point. It records who took it last and
// why, so that present can tell whether another object left GL state behind.
class DisplayGPULock {
public:
    class Scope {
    public:
        Scope(DisplayGPULock& lock, const void* holder, GPULockReason reason);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        [[nodiscard]] const void* previousHolder() const { return previousHolder_; }
        [[nodiscard]] GPULockReason previousReason() const { return previousReason_; }

    private:
        DisplayGPULock& lock_;
        const void* previousHolder_;
        GPULockReason previousReason_;
    };

    [[nodiscard]] const void* holder() const { return holder_; }
    [[nodiscard]] GPULockReason reason() const { return reason_; }
    // Another object (a Stage3D back end, a video plane) takes the lock as itself.
    void noteHolder(const void* holder, GPULockReason reason) {
        holder_ = holder;
        reason_ = reason;
    }

private:
    std::recursive_mutex mutex_;
    const void* holder_ = nullptr;
    GPULockReason reason_ = GPULockReason::Initial;
};

}  // namespace lumio
