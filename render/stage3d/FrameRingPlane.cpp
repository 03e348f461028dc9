#include "render/stage3d/FrameRingPlane.h"

namespace lumio {

VideoFrameSurface* FrameRingPlane::prepareSlot(int32_t slot, int32_t width, int32_t height) {
    VideoFrameSurface*& frame = frames_[static_cast<std::size_t>(slot)];
    frame = frame != nullptr ? refreshFrame(slot, width, height) : createFrame(slot, width, height);
    return frame;
}

VideoFrameSurface* FrameRingPlane::acquireFrame(int32_t width, int32_t height) {
    // The first free slot from the one after the last shown; the ring grows when all are taken.
    const int32_t start = slotAfterLast();
    int32_t slot = -1;
    for (int32_t step = 0; step < slotCount_; ++step) {
        const int32_t candidate = (start + step) % slotCount_;
        if (!inUse_[static_cast<std::size_t>(candidate)]) {
            slot = candidate;
            break;
        }
    }
    if (slot < 0) {
        if (slotCount_ == kMaximumSlots) return nullptr;
        slot = slotCount_++;
    }
    VideoFrameSurface* frame = prepareSlot(slot, width, height);
    inUse_[static_cast<std::size_t>(slot)] = true;
    return frame;
}

void FrameRingPlane::releaseUnusedFrames() {
    for (int32_t slot = 0; slot < kMaximumSlots; ++slot) {
        if (inUse_[static_cast<std::size_t>(slot)]) continue;
        destroyFrame(slot);
        frames_[static_cast<std::size_t>(slot)] = nullptr;
    }
}

VideoFrameSurface* FrameRingPlane::frameAt(int32_t index) const {
    if (index == -1) index = slotAfterLast();
    if (index < 0 || index >= slotCount_) return nullptr;
    return frames_[static_cast<std::size_t>(index)];
}

bool FrameRingPlane::resizeFrames(int32_t width, int32_t height) {
    for (int32_t slot = 0; slot < slotCount_; ++slot) prepareSlot(slot, width, height);
    setContentSize(width, height);
    lastSlot_ = -1;
    return true;
}

}  // namespace lumio
