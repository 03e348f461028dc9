#pragma once

#include "render/stage3d/IVideoPlane.h"

#include <array>
#include <cstdint>

namespace lumio {

// A frame surface of a plane that shows decoded video; what it holds is the derived plane's.
class VideoFrameSurface;

// A video plane with a ring of up to 24 frame surfaces, created and refreshed by the derived class.
// The ring starts with two slots and grows by one whenever every slot is in use.
class FrameRingPlane : public IVideoPlane {
public:
    static constexpr int32_t kMaximumSlots = 24;

    // A free slot's surface, refreshed or created at the size given; none when all 24 are in use.
    VideoFrameSurface* acquireFrame(int32_t width, int32_t height);
    // Destroys the surfaces of every slot not in use.
    void releaseUnusedFrames();
    // The surface of slot `index`; -1 names the slot after the last one shown.
    [[nodiscard]] VideoFrameSurface* frameAt(int32_t index) const;
    // Refreshes every slot at a new content size.
    bool resizeFrames(int32_t width, int32_t height);

    void setInUse(int32_t slot, bool inUse) { inUse_.at(static_cast<std::size_t>(slot)) = inUse; }
    void setLastSlot(int32_t slot) { lastSlot_ = slot; }
    [[nodiscard]] int32_t slotCount() const { return slotCount_; }

protected:
    virtual VideoFrameSurface* createFrame(int32_t slot, int32_t width, int32_t height) = 0;
    virtual VideoFrameSurface* refreshFrame(int32_t slot, int32_t width, int32_t height) = 0;
    virtual void destroyFrame(int32_t slot) = 0;

private:
    [[nodiscard]] int32_t slotAfterLast() const { return lastSlot_ + 1 >= slotCount_ ? 0 : lastSlot_ + 1; }
    VideoFrameSurface* prepareSlot(int32_t slot, int32_t width, int32_t height);

    int32_t slotCount_ = 2;
    int32_t lastSlot_ = -1;
    std::array<bool, kMaximumSlots> inUse_{};
    std::array<VideoFrameSurface*, kMaximumSlots> frames_{};
};

}  // namespace lumio
