// A StageVideo with a plane: a decoder's frames go to the plane's surfaces and its render states reach
// the object's listeners; the picture size, the colour spaces, the crop handed to the platform view and
// the redraws of its use follow the plane.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "media/video/SoftwareStageVideoPlane.h"
#include "api/media/StageVideoObject.h"
#include "media/video/VideoDecoder.h"
#include "render/bitmap/SBitmapCore.h"
#include "tests/media/video/VideoDoubles.h"
#include "tests/api/events/EventModelFixture.h"

namespace lumio::testing {
namespace {

// A plane with a platform view: what it was asked to show, and its redraws.
class PlaneDouble final : public StageVideoPlaneBackend {
public:
    VideoPictureSize pictureSize() override { return picture; }
    [[nodiscard]] bool hasPlatformView() const override { return true; }
    [[nodiscard]] int32_t pipelineMode() const override { return mode; }
    void showPicture(const StageVideoCrop& crop, const SRECT& destination) override {
        shown.push_back(std::to_string(crop.left) + ".." + std::to_string(crop.right) + " at " +
                        std::to_string(destination.xmin) + ".." + std::to_string(destination.xmax));
    }
    bool colorSpaceAt(int32_t index, int32_t& code) const override {
        if (index >= static_cast<int32_t>(codes.size())) return false;
        code = codes[static_cast<size_t>(index)];
        return true;
    }
    std::unique_ptr<VideoSurface> createSurface(int32_t width, int32_t height, uint32_t flags) override {
        surfaceFlags = flags;
        return std::make_unique<SurfaceDouble>(width, height, flags);
    }
    void redraw() override { ++redraws; }

    VideoPictureSize picture;
    int32_t mode = StageVideoPlaneBackend::kPlacedByStage;
    std::vector<int32_t> codes;
    std::vector<std::string> shown;
    uint32_t surfaceFlags = 0;
    int32_t redraws = 0;
};

// A renderer whose textures count their releases: a store told of new pixels releases its texture.
struct ReleaseCountingRenderer final : BitmapTextureRenderer {
    struct Texture final : GpuBitmapTexture {
        explicit Texture(ReleaseCountingRenderer& owner) : owner(owner) {}
        bool isCurrent(BitmapTextureRenderer&) override { return true; }
        void release(BitmapTextureRenderer&, int32_t) override { ++owner.releases; }
        int32_t use(BitmapTextureRenderer&, int32_t, int32_t) override { return 1; }
        void forward(int32_t, int32_t) override {}
        void markDirty(BitmapTextureRenderer&) override {}
        bool acceptsDirty() override { return true; }
        void invalidate(BitmapTextureRenderer&) override {}
        bool allocate(BitmapTextureRenderer&, int32_t, int32_t, int32_t) override { return true; }
        bool upload(BitmapTextureRenderer&, int32_t, int32_t, int32_t, int32_t, const uint8_t*, int32_t, int32_t,
                    const uint32_t*) override {
            return true;
        }
        ReleaseCountingRenderer& owner;
    };
    std::unique_ptr<GpuBitmapTexture> createTexture(SBitmapCore&) override { return std::make_unique<Texture>(*this); }
    void registerStore(SBitmapCore&) override {}
    void forgetStore(SBitmapCore&) override {}
    uint32_t formatFlags(int32_t) override { return 0; }
    ImageDecodeHost* player() override { return nullptr; }

    int32_t releases = 0;
};

class StageVideoObjectTest : public EventModelFixture {
protected:
    static constexpr const char* kScript = R"(
import lumio.media.StageVideo;
public var video:StageVideo = new StageVideo();
public function listen():void {
  video.addEventListener("renderState", function(event:StageVideoEvent):void {
    log.push(event.status + " " + event.colorSpace + " " + event.codecInfo);
  });
}
public function spaces():String { var names:Vector.<String> = video.colorSpaces; return names.length + ":" + names.join(","); }
)";

    vexcore::StageVideoObject* stageVideo() {
        return dynamic_cast<vexcore::StageVideoObject*>(vexcore::atomObject(
            toplevel_->getPublicProperty(global_->toAtom(), core_->internConstantStringLatin1("video"))));
    }
};

TEST_F(StageVideoObjectTest, DecoderFramesGoToThePlaneAndItsStatesToListeners) {
    runModel(kScript, [&](EngineCore&, RecordingHost& host, vexcore::ScriptObject&) {
        vexcore::StageVideoObject* video = stageVideo();
        ASSERT_NE(video, nullptr);
        PlaneDouble plane;
        plane.codes = {1, 21, 17};
        video->setPlane(&plane);
        (void)call("listen", {});

        // Frames always go to a plane's surface; the first is reported, and the picture size is the
        // surface's until the plane knows one.
        const std::vector<uint8_t> luma(16 * 8, 128);
        const std::vector<uint8_t> chroma(8 * 4, 128);
        const YuvPlanes frame{luma.data(), chroma.data(), chroma.data(), 16, 8, 8, 16, 8};
        auto* decoder = new FramelessDecoder(nullptr, 0);
        EXPECT_TRUE(decoder->drawFrame(frame, 1, false, *video, nullptr));
        EXPECT_TRUE(decoder->drawFrame(frame, 1, false, *video, nullptr));
        decoder->release();
        EXPECT_EQ(plane.surfaceFlags, VideoFrameTarget::kSoftwareSurfaceFlags);
        EXPECT_EQ(logText(), "software BT.709 null");
        EXPECT_EQ(video->videoSize().width, 16);
        plane.picture = {640, 480};
        EXPECT_EQ(video->videoSize().height, 480);

        // The codec text reaches content of version 13 on; a code without a name reads "Unknown".
        host.contentVersion = 13;
        video->sendRenderState(2, 17, "h264");
        video->sendRenderState(0, 21, nullptr);
        video->sendRenderState(7, 3, nullptr);
        EXPECT_EQ(logText(), "accelerated BT.709 full range h264 unavailable Unknown null unavailable USFCC null");

        EXPECT_EQ(text(core_->atomToString(call("spaces", {}))), "2:BT.709,BT.709 full range");

        // The crop of the whole viewport at zoom 2, handed over only when it or the destination changes.
        video->setPlacedRect(SRECT{0, 6400, 0, 4800});
        video->zoomX = 2;
        video->zoomY = 2;
        const struct {
            double panX;
            int32_t mode;
            bool clip;
            int32_t left, right;
        } steps[] = {
            {0, StageVideoPlaneBackend::kPlacedByStage, false, 160, 480},
            {0, StageVideoPlaneBackend::kPlacedByStage, false, 160, 480},
            {1, StageVideoPlaneBackend::kPlacedByStage, false, 320, 640},
            {-1, StageVideoPlaneBackend::kPlacedByStage, false, 0, 320},
            // Placed by the pipeline: the visible half of the viewport shows half the picture, and
            // the platform view is not told.
            {0, 0, true, 240, 400},
        };
        for (const auto& step : steps) {
            video->panX = step.panX;
            plane.mode = step.mode;
            const SRECT clip{0, 3200, 0, 4800};
            video->updateCrop(step.clip ? &clip : nullptr);
            EXPECT_EQ(video->crop().left, step.left) << step.panX;
            EXPECT_EQ(video->crop().right, step.right) << step.panX;
        }
        EXPECT_EQ(plane.shown,
                  (std::vector<std::string>{"160..480 at 0..6400", "320..640 at 0..6400", "0..320 at 0..6400"}));

        video->setInUse(true);
        video->setInUse(true);
        video->setInUse(false);
        EXPECT_EQ(plane.redraws, 2);
        // Detached from its plane, the object knows no picture size.
        video->setPlane(nullptr);
        EXPECT_EQ(video->videoSize().width, 0);
    });
}

// A software plane: the decoder's frame is written into the plane's store, which is presented, and
// each frame asks the view to draw again; a later frame tells the presented store of its new pixels.
TEST_F(StageVideoObjectTest, OnASoftwarePlaneTheDecodersFrameIsThePresentedStore) {
    runModel(kScript, [&](EngineCore&, RecordingHost&, vexcore::ScriptObject&) {
        vexcore::StageVideoObject* video = stageVideo();
        ASSERT_NE(video, nullptr);
        int32_t redraws = 0;
        SoftwareStageVideoPlane plane(std::make_unique<SoftwarePlane>(nullptr, false), [&] { ++redraws; });
        video->setPlane(&plane);
        EXPECT_EQ(text(core_->atomToString(call("spaces", {}))), "4:BT.601,BT.709,BT.601 full range,BT.709 full range");
        EXPECT_EQ(plane.presentedStore(), nullptr);

        // Video-range BT.601: the top two rows white (luma 235), the bottom two black (luma 16).
        std::vector<uint8_t> luma(8 * 4, 235);
        std::fill(luma.begin() + 16, luma.end(), 16);
        const std::vector<uint8_t> chroma(4 * 2, 128);
        const YuvPlanes frame{luma.data(), chroma.data(), chroma.data(), 8, 4, 4, 8, 4};
        auto* decoder = new FramelessDecoder(nullptr, 0);
        EXPECT_TRUE(decoder->drawFrame(frame, 0, false, *video, nullptr));
        decoder->release();
        SBitmapCore* store = plane.presentedStore();
        ASSERT_NE(store, nullptr);
        ASSERT_NE(store->lockedBits(), nullptr);
        const auto pixel = [&](int32_t x, int32_t y) {
            const uint8_t* p = store->lockedBits() + y * store->rowBytes() + x * 4;
            return std::vector<int>{p[0], p[1], p[2], p[3]};
        };
        EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 255, 255, 255}));
        EXPECT_EQ(pixel(7, 1), (std::vector<int>{255, 255, 255, 255}));
        EXPECT_EQ(pixel(3, 3), (std::vector<int>{0, 0, 0, 255}));
        EXPECT_EQ(video->videoSize().width, 8);
        EXPECT_EQ(redraws, 1);

        // A texture made from the first frame is released once the second frame, all black, is presented.
        ReleaseCountingRenderer renderer;
        store->setRenderer(&renderer);
        store->setTexture(renderer.createTexture(*store));
        std::fill(luma.begin(), luma.end(), 16);
        decoder = new FramelessDecoder(nullptr, 0);
        EXPECT_TRUE(decoder->drawFrame(frame, 0, false, *video, nullptr));
        decoder->release();
        ASSERT_EQ(plane.presentedStore(), store);
        EXPECT_EQ(renderer.releases, 1);
        EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 0, 255}));
        EXPECT_EQ(redraws, 2);
        store->setTexture(nullptr);
        video->setPlane(nullptr);
    });
}

}  // namespace
}  // namespace lumio::testing
