// A stream's decoded pictures in the display objects that show it: a Video's character picture (what
// its node draws) and a video texture's frame, each against ffmpeg's decode of the same FLV file; the
// attach rules of both natives (the same stream twice, null, an object that is no stream, one target
// at a time, a stream moved between a Video and a texture) and the texture's render state named by
// the decoder's colour space; a texture's native mode. The suite has a player's VM and Stage3D
// contexts at hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api_glue.h"
#include "display/list/NodeHost.h"
#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "display/list/SObjectFlags.h"
#include "media/capture/CameraInstanceManager.h"
#include "media/capture/PlatformCameraManager.h"
#include "media/netstream/LocalNetStream.h"
#include "media/netstream/NetStreamClient.h"
#include "api/media/VideoObject.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "player/core/ApplicationRecord.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/video/VideoNodePicture.h"
#include "api/display3D/NativeVideoTexturePlayer.h"
#include "api/display3D/TextureVideo3DObject.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"
#include "tests/media/MediaFixtures.h"
#include "tests/media/video/VideoPictureChecks.h"
#include "tests/media/video/spark/SparkStreams.h"
#include "tests/api/display3D/Stage3DNativesFixture.h"

namespace lumio::testing {
namespace {

using media::testing::ScratchFolder;
using media::testing::SparkStream;

// A script object standing for a net stream: the stand-in stream of the running test is its core. It
// is made for the traits of a plain Object, whose slots follow the C++ base at once: it can hold no
// fields of its own.
class StreamObject final : public vexcore::ScriptObject, public NetStreamCore {
public:
    using ScriptObject::ScriptObject;
    StreamVideoSource* videoSource() override { return stream != nullptr ? stream->videoSource() : nullptr; }

    static inline LocalNetStream* stream = nullptr;
};

// A stream's status target: the status events it heard, as "CODE LEVEL".
class StatusClient final : public NetStreamClient {
public:
    void streamStatus(std::string_view code, std::string_view level) override {
        heard.push_back(std::string(code) + " " + std::string(level));
    }
    void streamDataMessage(const media::StreamDataMessage&) override {}
    std::vector<std::string> take() { return std::exchange(heard, {}); }

    std::vector<std::string> heard;
};

// The display tree the Video's node is made in: nothing is on stage.
class VideoNodeHost final : public NodeHost {
public:
    explicit VideoNodeHost(pelgc::GC& gc) : gc_(gc), shared_(new (&gc) SObjectAuxiliaryData()) {}
    pelgc::GC& gc() override { return gc_; }
    SObjectAuxiliaryData& sharedAuxiliaryData() override { return *shared_; }
    bool isOnStage(const SObject&) override { return false; }
    void dispatchTreeEvent(SObject&, TreeEvent) override {}
    bool isAborting() override { return false; }
    [[noreturn]] void throwError(PlayerError) override { std::abort(); }
    void requestShutdown() override {}

private:
    pelgc::GC& gc_;
    SObjectAuxiliaryData* shared_;
};

// A host with one camera, and camera settings that keep nothing.
host::DeviceProfile cameraProfile() {
    host::DeviceProfile profile;
    profile.cameras = "Back Camera:back";
    return profile;
}
class NoCameraSettings final : public media::CameraSettingsStore {
public:
    [[nodiscard]] std::string cameraSetting(std::string_view) const override { return {}; }
    void setCameraSetting(std::string_view, std::string_view) override {}
};

class StreamVideoTargetsTest : public Stage3DNativesFixture {
protected:
    void SetUp() override {
        Stage3DNativesFixture::SetUp();
        // Four pictures 100 ms apart, deblocking as ffmpeg shows them (off).
        pictures_ = media::testing::makeSparkStream(folder_, 48, 32, 4, "-g 2 -q:v 4");
        decoded_ = media::testing::decoderBasePictures(pictures_);
        file_ = folder_.bytes("s.flv");
    }

    vexcore::ScriptObject* made(PlayerVmCore& core, const char* name) {
        vexcore::Toplevel& toplevel = *core.engineToplevel();
        const vexcore::Atom all = toplevel.getPublicProperty(global_->toAtom(), core.internConstantStringLatin1("made"));
        const vexcore::Atom one = toplevel.getPublicProperty(all, core.internConstantStringLatin1(name));
        return vexcore::isObjectAtom(one) ? vexcore::atomObject(one) : nullptr;
    }

    // Calls a method of what the script made, through the script (its outcome traced).
    void callMade(PlayerVmCore& core, const char* name, const char* method, const char* arguments) {
        call(core, "callMade", {text(core, name), text(core, method), text(core, arguments)});
    }

    StreamObject* streamObject(PlayerVmCore& core, LocalNetStream& stream) {
        StreamObject::stream = &stream;
        vexcore::ClassClosure* objects = core.engineToplevel()->objectClass();
        vexcore::DispatchTable* table = objects->instanceTable();
        return new (&gc(), table->traits()) StreamObject(table, objects->prototypePtr());
    }
    void TearDown() override {
        StreamObject::stream = nullptr;
        Stage3DNativesFixture::TearDown();
    }

    // A Video the stream can be shown in, with the character a movie would give it (the VM runs no
    // movie here), deblocking off; its node lives in host.
    vexcore::VideoObject* makeVideo(PlayerVmCore& core, VideoNodeHost& host) {
        owner.displayTree = &host;
        call(core, "makeVideo", {text(core, "video")});
        auto* video = dynamic_cast<vexcore::VideoObject*>(made(core, "video"));
        if (video == nullptr) return nullptr;
        character_.kind = CharacterKind::Video;
        character_.bounds = SRECT{0, 48 * 20, 0, 32 * 20};
        character_.video.flags = 0x02;
        video->setVideoCharacter(&character_);
        node_ = core.createNativeDisplayObject(*video, &character_, nullptr, CharacterKind::Sprite);
        return node_ != nullptr ? video : nullptr;
    }

    ScratchFolder folder_;
    CharacterRecord character_;
    SObject* node_ = nullptr;
    SparkStream pictures_;
    std::vector<uint32_t> decoded_;
    std::vector<uint8_t> file_;
};

int32_t differenceOf(const NativeBitmapData& bitmap, const std::vector<uint32_t>& decoded, const SparkStream& stream,
                     size_t n) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        for (int32_t x = 0; x < bitmap.width(); ++x) pixels.push_back(bitmap.getPixel32(x, y));
    }
    return media::testing::largestArgbDifference(pixels.data(), pixels.size(), decoded, stream, n);
}

TEST_F(StreamVideoTargetsTest, AStreamsPicturesBecomeTheVideosPictureUntilItIsDetached) {
    ASSERT_EQ(pictures_.messages.size(), 4u);
    withStage3D(40, [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        VideoNodeHost host(gc());
        vexcore::VideoObject* video = makeVideo(core, host);
        ASSERT_NE(video, nullptr);
        CharacterRecord& character = character_;
        SObject* node = node_;

        StatusClient client;
        LocalNetStream stream(client, false);
        StreamObject* streamScript = streamObject(core, stream);
        vexcore::Video_attachNetStream(nullptr, video, streamScript->toAtom());
        vexcore::Video_attachNetStream(nullptr, video, streamScript->toAtom());
        EXPECT_EQ(video->shownStream(), stream.videoSource()) << "attached once";
        EXPECT_EQ(vexcore::Video_get_videoWidth(nullptr, video), 0) << "no frame yet";
        stream.play(file_);
        node->clear(SObjectFlag::Dirty);
        stream.advanceTo(150);
        ASSERT_NE(character.bitmap, nullptr);
        EXPECT_EQ(shownVideoPicture(*node), character.bitmap.get()) << "the node draws the stream's picture";
        EXPECT_LE(differenceOf(character.bitmap->bitmap(), decoded_, pictures_, 1), media::testing::kLargestConvertedDifference);
        EXPECT_TRUE(node->has(SObjectFlag::Dirty)) << "a new picture redraws the node";
        EXPECT_EQ(vexcore::Video_get_videoWidth(nullptr, video), 48);
        EXPECT_EQ(vexcore::Video_get_videoHeight(nullptr, video), 32);

        // clear hides the picture until the next one arrives.
        vexcore::Video_clear(nullptr, video);
        EXPECT_EQ(shownVideoPicture(*node), nullptr);
        stream.advanceTo(250);
        ASSERT_NE(shownVideoPicture(*node), nullptr);
        EXPECT_LE(differenceOf(character.bitmap->bitmap(), decoded_, pictures_, 2), media::testing::kLargestConvertedDifference);

        vexcore::Video_attachNetStream(nullptr, video, vexcore::kNullObjectAtom);
        EXPECT_EQ(video->shownStream(), nullptr);
        stream.advanceTo(1000);
        EXPECT_EQ(stream.framesShown(), 3) << "a detached Video is shown no more pictures";
        EXPECT_LE(differenceOf(character.bitmap->bitmap(), decoded_, pictures_, 2), media::testing::kLargestConvertedDifference);

        // A null stream or camera detaches the stream shown; an object that is no stream and a Camera
        // of no player camera change nothing shown (the camera rows run through the script, past its
        // permission check).
        const struct {
            const char* what;
            std::function<void()> attach;
            std::vector<std::string> lines;
            bool streamKept;
        } attaches[] = {
            {"no stream", [&] { vexcore::Video_attachNetStream(nullptr, video, vexcore::kNullObjectAtom); }, {}, false},
            {"an object that is no stream",
             [&] { vexcore::Video_attachNetStream(nullptr, video, core.engineToplevel()->newObject()->toAtom()); },
             {},
             true},
            {"no camera", [&] { callMade(core, "video", "attachCamera", "null"); }, {"attachCamera(null): done"}, false},
            {"a Camera of no player camera",
             [&] { callMade(core, "video", "attachCamera", "camera"); },
             {"attachCamera(camera): done"},
             true},
        };
        (void)takeLines();
        for (const auto& a : attaches) {
            vexcore::Video_attachNetStream(nullptr, video, streamScript->toAtom());
            ASSERT_EQ(video->shownStream(), stream.videoSource()) << a.what;
            a.attach();
            EXPECT_EQ(video->shownStream(), a.streamKept ? stream.videoSource() : nullptr) << a.what;
            EXPECT_EQ(takeLines(), a.lines) << a.what;
        }
        owner.displayTree = nullptr;
    });
}

TEST_F(StreamVideoTargetsTest, AStreamFeedsAVideoTextureAndItsRenderStateNamesTheColourSpace) {
    ASSERT_EQ(pictures_.messages.size(), 4u);
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        call(core, "callContext", {text(core, "createVideoTexture"), text(core, ""), text(core, "tex")});
        auto* texture = dynamic_cast<vexcore::TextureVideo3DObject*>(made(core, "tex"));
        ASSERT_NE(texture, nullptr);
        call(core, "watch", {text(core, "tex")});
        call(core, "watchRenderState", {text(core, "tex")});
        texture->reportAsyncOutcome();
        (void)takeLines();

        StatusClient client;
        LocalNetStream stream(client, false);
        StreamObject* streamScript = streamObject(core, stream);
        vexcore::VideoTexture_attachNetStream(nullptr, texture, streamScript->toAtom());
        stream.play(file_);
        stream.advanceTo(250);
        EXPECT_EQ(stream.framesShown(), 3);
        texture->reportAsyncOutcome();
        EXPECT_EQ(takeLines(), (std::vector<std::string>{"tex renderState software BT.601", "tex textureReady"}));
        VideoTextureResource& resource = *texture->resource();
        ASSERT_EQ(resource.frameWidth(), 48u);
        ASSERT_EQ(resource.frameHeight(), 32u);
        EXPECT_LE(media::testing::largestArgbDifference(resource.framePixelsFor(48, 32), 48 * 32, decoded_, pictures_, 2),
                  media::testing::kLargestConvertedDifference);
        EXPECT_EQ(vexcore::VideoTexture_get_videoWidth(nullptr, texture), 48);

        vexcore::VideoTexture_attachNetStream(nullptr, texture, vexcore::kNullObjectAtom);
        stream.advanceTo(1000);
        EXPECT_EQ(stream.framesShown(), 3) << "a detached texture is shown no more pictures";
        texture->reportAsyncOutcome();
        EXPECT_EQ(takeLines(), (std::vector<std::string>{"tex renderState unavailable Unknown"}));

        // What is attached is kept as the source, alive while attached, even when it carries no video
        // (an object that is no stream, a Camera of no player camera: that one through the script), and
        // the stream shown goes on with its frames; only a null camera lets it go ("unavailable"). The
        // stream object attached before is no source any more and is not kept.
        vexcore::ScriptObject* plain = core.engineToplevel()->newObject();
        const struct {
            const char* what;
            std::function<void()> attach;
            std::vector<std::string> lines;
            bool streamKept;
        } attaches[] = {
            {"an object that is no stream",
             [&] { vexcore::VideoTexture_attachNetStream(nullptr, texture, plain->toAtom()); },
             {"tex textureReady"},
             true},
            {"no camera",
             [&] { callMade(core, "tex", "attachCamera", "null"); },
             {"attachCamera(null): done", "tex renderState unavailable Unknown"},
             false},
            {"a Camera of no player camera",
             [&] { callMade(core, "tex", "attachCamera", "camera"); },
             {"attachCamera(camera): done", "tex textureReady"},
             true},
        };
        pelgc::GCWeakRef* refs[] = {nullptr, nullptr};
        pelgc::GCRoot refsRoot(core.gc(), refs, sizeof(refs));
        for (const auto& a : attaches) {
            StreamObject* shown = streamObject(core, stream);
            refs[1] = core.gc()->getWeakRef(shown);
            vexcore::VideoTexture_attachNetStream(nullptr, texture, shown->toAtom());
            stream.play(file_);
            stream.advanceTo(0);
            texture->reportAsyncOutcome();
            (void)takeLines();
            const int32_t frames = stream.framesShown();
            a.attach();
            vexcore::ScriptObject* given = texture->attachedSource();
            refs[0] = given != nullptr ? core.gc()->getWeakRef(given) : nullptr;
            given = nullptr;
            stream.advanceTo(300);
            EXPECT_EQ(stream.framesShown() > frames, a.streamKept) << a.what;
            // A reap without the stack scan frees whatever only the stack holds.
            core.gc()->reap(false);
            EXPECT_TRUE(refs[1]->isNull()) << a.what;
            EXPECT_EQ(refs[0] != nullptr && !refs[0]->isNull(), a.streamKept) << a.what << ": the object given is kept";
            texture->reportAsyncOutcome();
            EXPECT_EQ(takeLines(), a.lines) << a.what;
        }
    });
}

// One stream moved between a Video and a texture: the texture it is taken from hears "unavailable",
// the one it comes back to hears the decoder's state anew and reads the stream's frame size; a stream
// that goes only lets the texture go (nothing is heard); a texture that has had no frame yet reads the
// size of the stream's last one.
TEST_F(StreamVideoTargetsTest, AStreamMovesBetweenAVideoAndATexture) {
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        VideoNodeHost host(gc());
        vexcore::VideoObject* video = makeVideo(core, host);
        ASSERT_NE(video, nullptr);
        call(core, "callContext", {text(core, "createVideoTexture"), text(core, ""), text(core, "tex")});
        auto* texture = dynamic_cast<vexcore::TextureVideo3DObject*>(made(core, "tex"));
        ASSERT_NE(texture, nullptr);
        call(core, "watchRenderState", {text(core, "tex")});
        texture->reportAsyncOutcome();
        (void)takeLines();

        StatusClient client;
        LocalNetStream stream(client, false);
        StreamObject* streamScript = streamObject(core, stream);
        vexcore::VideoTexture_attachNetStream(nullptr, texture, streamScript->toAtom());
        EXPECT_EQ(vexcore::VideoTexture_get_videoWidth(nullptr, texture), 0) << "the stream decoded nothing yet";
        stream.play(file_);
        stream.advanceTo(0);
        texture->reportAsyncOutcome();
        EXPECT_EQ(takeLines(), (std::vector<std::string>{"tex renderState software BT.601"}));

        vexcore::Video_attachNetStream(nullptr, video, streamScript->toAtom());
        EXPECT_EQ(video->shownStream(), stream.videoSource());
        stream.advanceTo(100);
        ASSERT_NE(character_.bitmap, nullptr) << "the Video shows the next picture";
        texture->reportAsyncOutcome();
        EXPECT_EQ(takeLines(), (std::vector<std::string>{"tex renderState unavailable Unknown"}));

        vexcore::VideoTexture_attachNetStream(nullptr, texture, streamScript->toAtom());
        EXPECT_EQ(video->shownStream(), nullptr) << "taken from the Video";
        stream.advanceTo(200);
        texture->reportAsyncOutcome();
        EXPECT_EQ(takeLines(), (std::vector<std::string>{"tex renderState software BT.601"}));
        EXPECT_EQ(vexcore::VideoTexture_get_videoWidth(nullptr, texture), 48);
        EXPECT_EQ(vexcore::VideoTexture_get_videoHeight(nullptr, texture), 32);

        {
            LocalNetStream going(client, false);
            vexcore::VideoTexture_attachNetStream(nullptr, texture, streamObject(core, going)->toAtom());
        }
        texture->reportAsyncOutcome();
        EXPECT_TRUE(takeLines().empty()) << "a stream that goes is not reported";
        EXPECT_EQ(vexcore::VideoTexture_get_videoWidth(nullptr, texture), 48) << "the last frame's, with no stream";

        call(core, "callContext", {text(core, "createVideoTexture"), text(core, ""), text(core, "fresh")});
        auto* fresh = dynamic_cast<vexcore::TextureVideo3DObject*>(made(core, "fresh"));
        ASSERT_NE(fresh, nullptr);
        vexcore::VideoTexture_attachNetStream(nullptr, fresh, streamObject(core, stream)->toAtom());
        EXPECT_EQ(fresh->resource()->frameWidth(), 0u);
        EXPECT_EQ(vexcore::VideoTexture_get_videoWidth(nullptr, fresh), 48) << "a texture shown no frame yet";
        EXPECT_EQ(vexcore::VideoTexture_get_videoHeight(nullptr, fresh), 32);
        owner.displayTree = nullptr;
    });
}

// The files URLs name for a texture's native player: application URLs in any case after leading white
// space, storage URLs only for an application with an id, file URLs; files that are not there, plain
// paths, unknown schemes and the network name none, and none is named while the administrator keeps
// local files from the requester.
TEST(NativeVideoTexturePlayerTest, UrlsNameTheFilesOfTheApplication) {
    ScratchFolder folder;
    folder.write("clip.flv", {'F', 'L', 'V'});
    ApplicationRecord application;
    application.applicationDirectory = folder.path().string();
    ProcessGlobals globals;
    const NativeFileAccess access{application, globals, nullptr};
    const std::string clip = (folder.path() / "clip.flv").string();
    const struct Case {
        std::string url;
        bool named;
    } cases[] = {
        {"app:/clip.flv", true},
        {" \t APP:/clip.flv", true},
        {"App:/clip.flv", true},
        {"app:/missing.flv", false},
        {"app:/../clip.flv", false},
        {"app-storage:/clip.flv", false},
        {"file://" + clip, true},
        {" FILE://" + clip, true},
        {clip, false},
        {"clip.flv", false},
        {"mystery:" + clip, false},
        {"http://example.com/clip.flv", false},
        {"", false},
    };
    for (const bool readDisabled : {false, true}) {
        globals.settings().localFileReadDisabled = readDisabled;
        for (const Case& c : cases) {
            const std::optional<std::string> path = NativeVideoTexturePlayer::pathOfUrl(c.url, access);
            EXPECT_EQ(path.has_value(), c.named && !readDisabled) << c.url << " read disabled " << readDisabled;
            if (path.has_value()) {
                EXPECT_TRUE(std::filesystem::equivalent(*path, clip)) << c.url;
            }
        }
    }
}

// A texture in native mode plays the URL itself: its pictures at the times of its frames, status
// events to the stream's target, "NetStream.Play.Failed" for a URL that names no file (native mode
// kept), and stop ending the play once, the texture then showing nothing, or what was attached
// meanwhile (a stream, shown again with its decoder's state told anew; a camera, whose frames are
// "software" at once); the stream whose status target hears the play is kept alive until then; a
// texture whose context goes leaves native mode, letting that stream go.
TEST_F(StreamVideoTargetsTest, ANativeTexturePlaysItsUrlThroughTheEnginesDecoders) {
    ASSERT_EQ(pictures_.messages.size(), 4u);
    ApplicationRecord application;
    application.applicationDirectory = folder_.path().string();
    ProcessGlobals globals;
    const NativeFileAccess access{application, globals, nullptr};
    withLiveContext("baseline", [&](PlayerVmCore& core, vexcore::Stage3DObject&) {
        call(core, "callContext", {text(core, "createVideoTexture"), text(core, ""), text(core, "tex")});
        auto* texture = dynamic_cast<vexcore::TextureVideo3DObject*>(made(core, "tex"));
        ASSERT_NE(texture, nullptr);
        call(core, "watchRenderState", {text(core, "tex")});
        texture->reportAsyncOutcome();
        (void)takeLines();
        StatusClient status;
        vexcore::ScriptObject* stream = core.engineToplevel()->newObject();
        pelgc::GCWeakRef* streamRefs[] = {core.gc()->getWeakRef(stream)};
        pelgc::GCRoot streamRefsRoot(core.gc(), streamRefs, sizeof(streamRefs));
        texture->stopNative();
        EXPECT_FALSE(texture->nativeMode()) << "stop outside native mode changes nothing";
        texture->playNative("app:/missing.flv", stream, status, access, 5000);
        EXPECT_EQ(status.take(), (std::vector<std::string>{"NetStream.Play.Failed error"}));
        EXPECT_TRUE(texture->nativeMode());
        EXPECT_FALSE(texture->updateNativeFrame(5000));
        // A file of no known kind tells its failure only: its stop tells nothing more.
        folder_.write("junk.flv", {'j', 'u', 'n', 'k'});
        texture->playNative("app:/junk.flv", stream, status, access, 5000);
        EXPECT_FALSE(texture->updateNativeFrame(5000));
        texture->stopNative();
        EXPECT_EQ(status.take(), (std::vector<std::string>{"NetStream.Play.FileStructureInvalid error"}));

        texture->playNative("  APP:/s.flv", stream, status, access, 5000);
        EXPECT_TRUE(texture->updateNativeFrame(5000));
        EXPECT_FALSE(texture->updateNativeFrame(5050)) << "no picture due";
        EXPECT_TRUE(texture->updateNativeFrame(5210));
        EXPECT_EQ(status.take(), (std::vector<std::string>{"NetStream.Play.Start status"}));
        VideoTextureResource& resource = *texture->resource();
        EXPECT_LE(media::testing::largestArgbDifference(resource.framePixelsFor(48, 32), 48 * 32, decoded_, pictures_, 2),
                  media::testing::kLargestConvertedDifference);
        texture->reportAsyncOutcome();
        EXPECT_EQ(takeLines(), (std::vector<std::string>{"tex renderState software BT.601"}));
        // A reap without the stack scan frees whatever only the stack holds.
        core.gc()->reap(false);
        EXPECT_FALSE(streamRefs[0]->isNull()) << "the texture keeps the stream while it plays";
        texture->stopNative();
        texture->stopNative();
        core.gc()->reap(false);
        EXPECT_TRUE(streamRefs[0]->isNull()) << "let go once native mode ended";
        EXPECT_EQ(status.take(), (std::vector<std::string>{"NetStream.Play.Stop status"}));
        EXPECT_FALSE(texture->nativeMode());
        EXPECT_FALSE(texture->updateNativeFrame(6000));
        texture->reportAsyncOutcome();
        EXPECT_EQ(takeLines(), (std::vector<std::string>{"tex renderState unavailable Unknown"}));

        // A stream attached in native mode goes on being shown once it ends: its picture stays, and
        // its decoder tells its state anew with its next frame.
        StatusClient attachedStatus;
        LocalNetStream attached(attachedStatus, false);
        vexcore::VideoTexture_attachNetStream(nullptr, texture, streamObject(core, attached)->toAtom());
        attached.play(file_);
        attached.advanceTo(0);
        texture->playNative("app:/s.flv", core.engineToplevel()->newObject(), status, access, 6000);
        EXPECT_TRUE(texture->updateNativeFrame(6000));
        texture->reportAsyncOutcome();
        EXPECT_EQ(takeLines(), (std::vector<std::string>{"tex renderState software BT.601"}));
        // Meanwhile the attached stream draws nothing into the texture, and the native pictures decide
        // its size; played past its end, the native file tells its stop once.
        attached.advanceTo(100);
        EXPECT_EQ(attached.framesShown(), 1) << "the attached stream is parked";
        EXPECT_EQ(texture->videoWidth(), 48);
        EXPECT_EQ(texture->videoHeight(), 32);
        EXPECT_TRUE(texture->updateNativeFrame(6400));
        EXPECT_LE(media::testing::largestArgbDifference(resource.framePixelsFor(48, 32), 48 * 32, decoded_, pictures_, 3),
                  media::testing::kLargestConvertedDifference)
            << "the native player's last picture";
        texture->stopNative();
        EXPECT_EQ(status.take(), (std::vector<std::string>{"NetStream.Play.Start status", "NetStream.Play.Stop status"}));
        EXPECT_TRUE(resource.frameDirty) << "the picture stays";
        texture->reportAsyncOutcome();
        EXPECT_EQ(takeLines(), (std::vector<std::string>{"tex renderState unavailable Unknown"}));
        attached.advanceTo(200);
        EXPECT_EQ(attached.framesShown(), 2);
        EXPECT_LE(media::testing::largestArgbDifference(resource.framePixelsFor(48, 32), 48 * 32, decoded_, pictures_, 2),
                  media::testing::kLargestConvertedDifference)
            << "the attached stream's picture again";
        texture->reportAsyncOutcome();
        EXPECT_EQ(takeLines(), (std::vector<std::string>{"tex renderState software BT.601"}));

        // A stream that another display takes while it is parked stays with that display once native
        // mode ends, and the texture shows nothing.
        VideoNodeHost host(gc());
        vexcore::VideoObject* video = makeVideo(core, host);
        ASSERT_NE(video, nullptr);
        texture->playNative("app:/s.flv", core.engineToplevel()->newObject(), status, access, 6450);
        vexcore::Video_attachNetStream(nullptr, video, streamObject(core, attached)->toAtom());
        texture->stopNative();
        EXPECT_EQ(video->shownStream(), attached.videoSource()) << "the Video keeps the stream";
        texture->reportAsyncOutcome();
        EXPECT_EQ(takeLines(), (std::vector<std::string>{"tex renderState unavailable Unknown"}));
        vexcore::Video_attachNetStream(nullptr, video, vexcore::kNullObjectAtom);
        (void)status.take();

        // A camera attached in native mode goes on sending its frames once it ends: "software" again.
        media::PlatformCameraManager cameras(cameraProfile());
        NoCameraSettings settings;
        media::CameraInstanceManager instances(cameras, settings);
        media::CameraInstance* camera = instances.getCamera(std::nullopt, 1);
        ASSERT_NE(camera, nullptr);
        texture->attachCamera(core.engineToplevel()->newObject(), camera);
        texture->playNative("app:/s.flv", core.engineToplevel()->newObject(), status, access, 6500);
        EXPECT_TRUE(texture->updateNativeFrame(6500));
        texture->reportAsyncOutcome();
        (void)takeLines();
        texture->stopNative();
        texture->reportAsyncOutcome();
        EXPECT_EQ(takeLines(), (std::vector<std::string>{"tex renderState software RGB"}));
        texture->attachCamera(nullptr, nullptr);
        (void)status.take();

        // Native mode ended by the context's going lets the stream go too.
        vexcore::ScriptObject* lastStream = core.engineToplevel()->newObject();
        streamRefs[0] = core.gc()->getWeakRef(lastStream);
        texture->playNative("app:/s.flv", lastStream, status, access, 7000);
        call(core, "callContext", {text(core, "dispose"), text(core, "")});
        EXPECT_FALSE(texture->nativeMode()) << "the context went";
        EXPECT_FALSE(texture->updateNativeFrame(7000));
        core.gc()->reap(false);
        EXPECT_TRUE(streamRefs[0]->isNull()) << "let go with the context";
    });
}

}  // namespace
}  // namespace lumio::testing
