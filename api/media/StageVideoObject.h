#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/geom/SRECT.h"
#include "media/video/StageVideoPlaneBackend.h"
#include "media/video/VideoFrameTarget.h"
#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"

namespace vexcore {

// The native object behind lumio.media::StageVideo: the plane's viewport in stage pixels, the part
// of the picture it shows (pan -1 to 1 about the centre, zoom 1 to 16), its order among planes and
// the colour spaces it reports, made on first read and kept, and the source attached to it. As the
// target of a decoder's frames it hands them to the plane's surfaces and sends the decoder's render
// states to its listeners as a StageVideoEvent "renderState".
class StageVideoObject final : public EventDispatcherObject, public lumio::VideoFrameTarget {
public:
    StageVideoObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The view's plane this object stands for, set by the stage that made it; null without one. The
    // size of a surface made for another plane is forgotten.
    void setPlane(lumio::StageVideoPlaneBackend* plane) {
        if (plane != plane_) surfaceSize_ = {};
        plane_ = plane;
    }
    [[nodiscard]] lumio::StageVideoPlaneBackend* plane() const { return plane_; }
    // The plane is taken by the media pipeline or given back: the view draws again on a change.
    void setInUse(bool inUse);
    [[nodiscard]] bool inUse() const { return inUse_; }
    // The viewport placed on the stage, in twips (set by the stage).
    void setPlacedRect(const lumio::SRECT& placed) { placedRect_ = placed; }
    // Before each render: the part of the picture the visible part of the placed viewport (clipped
    // by clip, which may be null) shows, handed to the platform view when the pipeline lets the
    // stage place it and kept as the crop.
    void updateCrop(const lumio::SRECT* clip);
    [[nodiscard]] const lumio::StageVideoCrop& crop() const { return crop_; }
    // Sends "renderState" with the status (2 accelerated, 1 software, other unavailable), the name of
    // the colour-space code ("Unknown" without one) and, for content that knows it, the codec text.
    void sendRenderState(int32_t status, int32_t colorSpace, const char* codecInfo);
    // The picture size the plane knows, else that of the surface last made for a decoder; 0 x 0.
    [[nodiscard]] lumio::VideoPictureSize videoSize() const;
    // The geometry changed: the plane's view draws again.
    void redraw();

    // The target of a decoder's frames: always a plane's surface, never pixels of its own.
    [[nodiscard]] bool hasStageVideoPlane() const override { return plane_ != nullptr; }
    [[nodiscard]] int64_t stagePixelCount() const override { return 0; }
    [[nodiscard]] lumio::ArgbRows preparePixels(int32_t /*width*/, int32_t /*height*/) override { return {}; }
    void pixelsChanged(int32_t /*width*/, int32_t /*height*/) override {}
    void releasePixels() override {}
    [[nodiscard]] std::unique_ptr<lumio::VideoSurface> createSurface(int32_t width, int32_t height,
                                                                     uint32_t textureFlags) override;
    void reportRenderState(lumio::VideoRenderStatus status, int32_t colorSpace) override {
        sendRenderState(static_cast<int32_t>(status), colorSpace, nullptr);
    }

    double viewX = 0;
    double viewY = 0;
    double viewRight = 0;
    double viewBottom = 0;
    double panX = 0;
    double panY = 0;
    double zoomX = 1;
    double zoomY = 1;
    int32_t depth = 0;
    pelgc::GCMember<ScriptObject> colorSpaces;
    // The Camera last attached, or null.
    pelgc::GCMember<ScriptObject> attached;

private:
    // Owned by the view, which can go before this object (the player closing, the root movie
    // reloading): the view sets it back to null first.
    lumio::StageVideoPlaneBackend* plane_ = nullptr;
    bool inUse_ = false;
    lumio::SRECT placedRect_;
    lumio::StageVideoCrop crop_;
    lumio::StageVideoCrop shownCrop_;
    lumio::SRECT shownDestination_;
    lumio::VideoPictureSize surfaceSize_;
};

}  // namespace vexcore
