/*
 * Holds the display lock for a scope and records its new holder, keeping the previous one for
 * comparison.
 */
#include "render/gpu/gl/DisplayGPULock.h"

namespace lumio {

DisplayGPULock::Scope::Scope(DisplayGPULock& lock, const void* holder, GPULockReason reason) : lock_(lock) {
    lock_.mutex_.lock();
    // Copied under the lock, before the lines below overwrite it.
    previousHolder_ = lock_.holder_;
    previousReason_ = lock_.reason_;
    lock_.holder_ = holder;
    lock_.reason_ = reason;
}

// Holder and reason stay recorded, so the next scope sees who came last.
DisplayGPULock::Scope::~Scope() { lock_.mutex_.unlock(); }

}  // namespace lumio
