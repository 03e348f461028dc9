#include "media/video/SoftwareStageVideoPlane.h"

#include <iterator>
#include <utility>

#include "render/bitmap/SoftwareVideoSurface.h"

namespace lumio {

namespace {

// The colour spaces a software plane converts with, by their render-state codes: BT.601 and BT.709,
// each in video and full range.
constexpr int32_t kSoftwareColorSpaces[] = {0, 1, 16, 17};

// A decoder's surface over the plane's frame surface: the rows written between lockRows and
// unlockRows are the surface's store, and unlocking after a written frame presents it.
class SoftwarePlaneVideoSurface final : public VideoSurface {
public:
    SoftwarePlaneVideoSurface(SoftwareStageVideoPlane& owner, SoftwareVideoSurface& surface)
        : owner_(owner), surface_(surface) {}

    [[nodiscard]] int32_t width() const override { return surface_.width(); }
    [[nodiscard]] int32_t height() const override { return surface_.height(); }
    // The decoder converts into ARGB rows itself: the plane keeps no matrix for them.
    void setColorMatrix(const VideoColorMatrix& /*matrix*/) override {}
    [[nodiscard]] ArgbRows lockRows() override {
        int32_t rowBytes = 0;
        uint8_t* first = surface_.lockForWriting(0, 0, rowBytes);
        written_ = first != nullptr;
        if (!written_) return {};
        return {first, rowBytes};
    }
    // A frame written into the store is presented, and the view draws again to show it; a lock that
    // gave no rows changes nothing.
    void unlockRows() override {
        if (!written_) return;
        written_ = false;
        surface_.markWritten();
        SoftwarePlane& plane = owner_.plane();
        (void)plane.selectSurface(&surface_);
        plane.presentCurrentSurface();
        owner_.framePresented();
    }

private:
    SoftwareStageVideoPlane& owner_;
    SoftwareVideoSurface& surface_;
    // Whether the last lockRows gave rows to write.
    bool written_ = false;
};

}  // namespace

SoftwareStageVideoPlane::SoftwareStageVideoPlane(std::unique_ptr<SoftwarePlane> plane, std::function<void()> redraw)
    : plane_(std::move(plane)), redraw_(std::move(redraw)) {}

bool SoftwareStageVideoPlane::colorSpaceAt(int32_t index, int32_t& code) const {
    if (index < 0 || index >= static_cast<int32_t>(std::size(kSoftwareColorSpaces))) return false;
    code = kSoftwareColorSpaces[index];
    return true;
}

std::unique_ptr<VideoSurface> SoftwareStageVideoPlane::createSurface(int32_t width, int32_t height,
                                                                     uint32_t /*textureFlags*/) {
    if (width <= 0 || height <= 0) return nullptr;
    SoftwareVideoSurface* surface = plane_->surfaceFor(kFrameSurface, width, height);
    if (surface == nullptr) return nullptr;
    return std::make_unique<SoftwarePlaneVideoSurface>(*this, *surface);
}

}  // namespace lumio
