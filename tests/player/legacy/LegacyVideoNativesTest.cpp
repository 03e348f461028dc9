/*
 * Places two instances of one video character on level 1 and calls the video natives on their
 * script objects. Options set through one instance are read back through the other, because they
 * live in the shared character. The picture belongs to a single node, and so does the size
 * reported from it. The last tests cover attaching a source and a call whose argument conversion
 * removes the video it was made on.
 */
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "display/list/Placement.h"
#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyMovieClipNatives.h"
#include "player/legacy/natives/LegacyVideoNatives.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/video/VideoNodePicture.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"
#include "tests/player/legacy/LegacyGeometryFixture.h"

namespace lumio::testing {
namespace video_natives_test {

using Method = LegacyVideoMethod;
constexpr uint32_t kVideoClass = 667;
constexpr uint16_t kDefineVideoStream = 60;
constexpr uint16_t kVideoId = 40;
// The option byte the movie gives its video: smoothing (which the definition does not keep), deblocking
// level 2, and bit 4 (kept by the setters).
constexpr uint8_t kVideoOptions = 0x15;

// A movie whose first frame places a 160 x 120 Sorenson video without frames twice: "v" at depth 4
// and "w" at depth 5.
std::vector<uint8_t> videoMovie() {
    MovieBuilder movie(8, false);
    // The body holds the id, frame count, width and height as low byte then high byte, followed by
    // the option byte. That byte, 0x15, is 1 for smoothing, 4 for level 2 stored one bit up, and
    // 16 for bit 4.
    movie.tag(kDefineVideoStream, {MovieBuilder::lo(kVideoId), MovieBuilder::hi(kVideoId), 0, 0,  // no frames
                                   160, 0, 120, 0, kVideoOptions, 2});
    movie.place(kVideoId, 4, "v").place(kVideoId, 5, "w").showFrame();
    return movie.bytes();
}

class LegacyVideoNativesTest : public LegacyGeometryFixture {
protected:
    void SetUp() override {
        LegacyGeometryFixture::SetUp();
        level1_ = loadLevel(1, videoMovie());
    }

    SObject* node(const char* childName) {
        // Looks only at direct children of the level's root. A null result is meaningful: it shows
        // that a video has been removed.
        for (SObject* child = clip("1")->rootObject()->firstChild(); child != nullptr; child = child->nextSibling())
            if (child->name == childName) return child;
        return nullptr;
    }
    ScriptObject* video(const char* childName) {
        // The named video must still be in level 1. The constructor is then run on its clip object
        // as script would run it.
        ScriptObject* object = clipObjectOfNode(runtime(), *node(childName));
        (void)callNative(kVideoClass, static_cast<int32_t>(Method::kConstructor), objectValue(object), {}, true);
        return object;
    }
    ScriptAtom call(ScriptObject* self, Method method, const std::vector<ScriptAtom>& args) {
        return callNative(kVideoClass, static_cast<int32_t>(method), objectValue(self), args, false, level1_);
    }
    // Names undefined itself, so that it cannot be mixed up with whatever text a conversion would
    // give.
    std::string shownOf(ScriptAtom value) { return value.isUndefined() ? "undefined" : textOf(value); }
    // Gives the node a decoded picture of that size, as the embedded video decoding does.
    void showPicture(SObject& shownBy, int32_t width, int32_t height) {
        shownBy.ensureOwnAuxiliaryData().videoPicture =
            std::make_shared<BitmapRef>(std::make_shared<NativeBitmapData>(10, width, height, false, 0), nullptr);
    }

    ScriptThread* level1_ = nullptr;
};

TEST_F(LegacyVideoNativesTest, TheClipFindsAVideoObjectAtItsDepth) {
    // Class names recorded earlier are dropped, so a "Video" entry found below comes from this
    // call.
    stageRuntime().classesSet.clear();
    // Script depths lie 16384 below the display list's, so depth 4 is asked for as -16380.
    const ScriptAtom found = callNative(900, static_cast<int32_t>(LegacyMovieClipMethod::kGetInstanceAtDepth),
                                        objectValue(object("1")), {number(4 - 16384)}, false, level1_);
    ScriptObject* v = NativeCallRecord::objectOfValue(found);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v, clipObjectOfNode(runtime(), *node("v")));
    const std::vector<std::string>& classes = stageRuntime().classesSet;
    EXPECT_NE(std::find(classes.begin(), classes.end(), "Video"), classes.end());
    EXPECT_EQ(v->kind(), ScriptObjectKind::kVideo);
    // The constructor was not called here; the object found by depth already answers video
    // methods, with the level from the definition.
    EXPECT_EQ(shownOf(call(v, Method::kGetDeblocking, {})), "2");
}

TEST_F(LegacyVideoNativesTest, TheOptionByteOfTheCharacterIsSharedByItsInstances) {
    ScriptObject* v = video("v");
    ScriptObject* w = video("w");
    ASSERT_EQ(v->kind(), ScriptObjectKind::kVideo);
    // The definition's smoothing bit is set, yet smoothing reads false until a setter turns it on.
    EXPECT_EQ(shownOf(call(v, Method::kGetSmoothing, {})), "false");
    EXPECT_EQ(shownOf(call(v, Method::kGetDeblocking, {})), "2");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows build on each other: each shows both options after its own setter and all earlier
    // ones. Levels are cut to 0 through 7 and lose their fraction, so 9 gives 7, -2 gives 0 and
    // 3.7 gives 3; NaN gives 0.
    const struct {
        Method setter;
        ScriptAtom value;
        const char* smoothing;
        const char* deblocking;
    } cases[] = {
        {Method::kSetSmoothing, number(1), "true", "2"},
        {Method::kSetDeblocking, number(9), "true", "7"},
        {Method::kSetDeblocking, number(-2), "true", "0"},
        {Method::kSetDeblocking, number(3.7), "true", "3"},
        {Method::kSetDeblocking, text("5"), "true", "5"},
        {Method::kSetDeblocking, number(nan), "true", "0"},
        {Method::kSetSmoothing, number(0), "false", "0"},
        {Method::kSetSmoothing, ScriptAtom::boolean(true), "true", "0"},
        {Method::kSetSmoothing, text(""), "false", "0"},
    };
    for (const auto& each : cases) {
        (void)call(v, each.setter, {each.value});
        // The setter ran on v and the reading is taken from w, which proves that the option byte
        // is shared.
        EXPECT_EQ(shownOf(call(w, Method::kGetSmoothing, {})), each.smoothing) << textOf(each.value);
        EXPECT_EQ(shownOf(call(w, Method::kGetDeblocking, {})), each.deblocking) << textOf(each.value);
        EXPECT_EQ(node("v")->character()->video.flags & 0x10, 0x10) << "other bits stay";
    }
    // No argument changes nothing.
    (void)call(v, Method::kSetDeblocking, {number(4)});
    (void)call(v, Method::kSetDeblocking, {});
    // The level stays 4; had the missing argument been converted as a number, it would have become
    // 0, as NaN did above.
    EXPECT_EQ(shownOf(call(v, Method::kGetDeblocking, {})), "4");
}

TEST_F(LegacyVideoNativesTest, TheSizeIsThePictureShownAndClearHidesIt) {
    ScriptObject* v = video("v");
    // The definition says 160 x 120, but the size comes from a decoded picture and is undefined
    // without one.
    EXPECT_EQ(shownOf(call(v, Method::kGetWidth, {})), "undefined") << "no picture yet";
    EXPECT_EQ(shownOf(call(v, Method::kGetHeight, {})), "undefined");
    // A size other than the definition's shows which of the two the getters read.
    showPicture(*node("v"), 176, 144);
    EXPECT_EQ(shownOf(call(v, Method::kGetWidth, {})), "176");
    EXPECT_EQ(shownOf(call(v, Method::kGetHeight, {})), "144");
    // The setters do nothing.
    (void)call(v, Method::kSetWidth, {number(10)});
    (void)call(v, Method::kSetHeight, {number(10)});
    EXPECT_EQ(shownOf(call(v, Method::kGetWidth, {})), "176");
    // The flag is taken off first, so that finding it set afterwards can only be the work of the
    // clear method.
    node("v")->clear(SObjectFlag::Dirty);
    (void)call(v, Method::kClear, {});
    EXPECT_EQ(shownVideoPicture(*node("v")), nullptr) << "not drawn until the next frame";
    EXPECT_TRUE(node("v")->has(SObjectFlag::Dirty)) << "the node redraws without its picture";
    // The picture is hidden and not discarded, which is why the getters still have a size to
    // report.
    EXPECT_EQ(shownOf(call(v, Method::kGetWidth, {})), "176") << "the cleared picture keeps its size";
    EXPECT_EQ(shownOf(call(v, Method::kGetHeight, {})), "144");
}

TEST_F(LegacyVideoNativesTest, AttachVideoHandsTheSourceToThePlayer) {
    ScriptObject* v = video("v");
    (void)call(v, Method::kAttachVideo, {});
    (void)call(v, Method::kAttachVideo, {objectValue(newObject())});
    (void)call(v, Method::kAttachVideo, {ScriptAtom::null()});
    (void)call(v, Method::kAttachVideo, {number(3)});
    // A button's or a clip's object is no video.
    (void)call(object("1"), Method::kAttachVideo, {ScriptAtom::null()});
    // Five calls give three records: the object is passed on as a source, while null and the
    // number 3 both detach. The call without an argument and the one on a clip's object record
    // nothing.
    const std::vector<std::string> expected = {"v source newer", "v none newer", "v none newer"};
    EXPECT_EQ(geometryRuntime().videoAttachments, expected);
}

TEST_F(LegacyVideoNativesTest, ConversionsThatRemoveTheVideoLeaveItAlone) {
    ScriptObject* v = video("v");
    // Read through w because v is about to leave the stage, while the character they share stays
    // reachable.
    const uint8_t before = node("w")->character()->video.flags;
    // This runs while the argument object is converted to a number, after the call has begun and
    // before the option byte would be written.
    stageRuntime().duringMethodCall = [this] {
        stageRuntime().duringMethodCall = nullptr;
        (void)Placement::removeObjectAtDepth(*clip("1")->rootObject(), 4);
    };
    EXPECT_TRUE(call(v, Method::kSetDeblocking, {objectValue(newObject())}).isUndefined());
    EXPECT_EQ(node("v"), nullptr);
    EXPECT_EQ(node("w")->character()->video.flags, before) << "nothing was set";
    // The script object outlives its node; with no video behind it, a getter answers undefined.
    EXPECT_TRUE(call(v, Method::kGetSmoothing, {}).isUndefined());
}

}  // namespace video_natives_test
}  // namespace lumio::testing
