/*
 * Drives the attachBitmap native through callNative and checks the display node, character and
 * bitmap that come out of it. A test makes a script object holding a NativeBitmapData, passes it
 * with a depth, then looks the new child up by its internal depth, which is the script's depth
 * plus 16384. Tests that change pixels later keep a shared pointer to the same bitmap, so the
 * change has to reach the child through the bitmap's listeners. The last test turns to
 * attachEmptyClip and the clip depth a new clip takes from its parent.
 */
#include <memory>
#include <string>
#include <vector>

#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "display/list/SObjectFlags.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyBitmapHold.h"
#include "player/legacy/natives/LegacyClipCreation.h"
#include "player/legacy/natives/LegacyMovieClipNatives.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"
#include "tests/player/legacy/LegacyGeometryFixture.h"

namespace lumio::testing {
namespace attached_bitmap_test {

constexpr uint32_t kMovieClipClass = 900;
constexpr int32_t kAttachBitmap = static_cast<int32_t>(LegacyMovieClipMethod::kAttachBitmap);

// attachBitmap on the clips of level 0 ("a" holding "b", and "c"), called from level 0.
class LegacyAttachedBitmapTest : public LegacyGeometryFixture {
protected:
    // A BitmapData object holding a new bitmap of that size.
    ScriptObject* bitmapObject(int32_t width, int32_t height, std::shared_ptr<NativeBitmapData>* engine = nullptr) {
        // Opaque green pixels. The caller's pointer is filled before the move below, which leaves
        // pixels empty; both then own one bitmap, so a test can compare identity or change pixels
        // afterwards.
        auto pixels = std::make_shared<NativeBitmapData>(10, width, height, true, 0xFF00FF00);
        if (engine != nullptr) *engine = pixels;
        ScriptObject* object = newObject();
        attachLegacyBitmap(*object, std::move(pixels));
        return object;
    }
    // The clip is the call's this value, while from is the calling timeline. A null from means
    // level 0 here, so a call with no timeline at all has to go through callNative directly.
    ScriptAtom attach(const std::string& clipPath, const std::vector<ScriptAtom>& args, ScriptThread* from = nullptr) {
        return callNative(kMovieClipClass, kAttachBitmap, objectValue(object(clipPath)), args, false,
                          from != nullptr ? from : level0_);
    }
    // The child of a clip at an internal depth; null when none.
    SObject* childAt(const std::string& clipPath, int32_t depth) {
        // Compares the internal depth stored on the node: a script depth of 5 is found as 5 +
        // 16384 = 16389.
        for (SObject* child = nodeOf(clipPath).firstChild(); child != nullptr; child = child->nextSibling())
            if (child->depth == depth) return child;
        return nullptr;
    }
};

TEST_F(LegacyAttachedBitmapTest, TheNewChildShowsTheBitmapAsAsked) {
    const auto yes = ScriptAtom::boolean(true);
    const struct {
        std::vector<ScriptAtom> more;  // after the bitmap and the depth
        PixelSnapping snapping;
        bool smoothing;
    } cases[] = {
        {{}, PixelSnapping::Auto, false},
        {{text("auto")}, PixelSnapping::Auto, false},
        {{text("always"), yes}, PixelSnapping::Always, true},
        {{text("never"), number(1)}, PixelSnapping::Never, true},
        {{text("Never"), number(0)}, PixelSnapping::Auto, false},  // names keep their case
        {{number(7), text("")}, PixelSnapping::Auto, false},
    };
    // The cases share clip "0.c" and depth 5 on purpose. Each attach has to displace the child of
    // the case before it, which the check after the loop relies on.
    for (const auto& each : cases) {
        std::shared_ptr<NativeBitmapData> engine;
        std::vector<ScriptAtom> args = {objectValue(bitmapObject(4, 3, &engine)), number(5)};
        args.insert(args.end(), each.more.begin(), each.more.end());
        EXPECT_TRUE(attach("0.c", args).isUndefined());
        SObject* child = childAt("0.c", 16389);
        ASSERT_NE(child, nullptr);
        const CharacterRecord* character = child->character();
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->kind, CharacterKind::BitmapObject);
        EXPECT_EQ(child->kind(), static_cast<int32_t>(CharacterKind::BitmapObject));
        // Bounds are in twips, 20 to a pixel, in the order xmin, xmax, ymin, ymax: 4 by 3 pixels
        // gives 80 by 60.
        EXPECT_EQ(character->bounds, (SRECT{0, 80, 0, 60}));
        EXPECT_EQ(character->movie, &level0_->movie()) << "the clip's movie";
        EXPECT_EQ(character->bitmap->sharedBitmap(), engine) << "the bitmap itself, not a copy";
        EXPECT_EQ(character->bitmap->pixelSnapping, each.snapping);
        EXPECT_EQ(character->bitmap->smoothing, each.smoothing);
    }
    // Being last in the sibling list is not enough alone; together with the lookup by depth it
    // shows that six attaches did not pile up behind one another.
    EXPECT_EQ(childAt("0.c", 16389)->nextSibling(), nullptr) << "each attach replaced the one before";
}

TEST_F(LegacyAttachedBitmapTest, AttachingReplacesWhatSitsAtTheDepth) {
    // Internal depth 2 is the timeline's clip "c" of level 0.
    (void)attach("0", {objectValue(bitmapObject(2, 2)), number(2 - 16384)});
    EXPECT_EQ(clip("0.c"), nullptr);
    // The script passed 2 - 16384 = -16382, which converts back to internal depth 2, so the bitmap
    // must now be found where the timeline clip was.
    SObject* child = childAt("0", 2);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->kind(), static_cast<int32_t>(CharacterKind::BitmapObject));
    EXPECT_NE(clip("0.a"), nullptr) << "the other clip stays";
}

TEST_F(LegacyAttachedBitmapTest, RefusedCallsPlaceNothing) {
    // The test keeps its own pointer so it can dispose the bitmap after it has been attached to
    // the object. The object still holds a bitmap then, but one without content, which differs
    // from the "no bitmap" case.
    auto disposed = std::make_shared<NativeBitmapData>(10, 2, 2, true, 0);
    ScriptObject* gone = newObject();
    attachLegacyBitmap(*gone, disposed);
    disposed->dispose();
    const struct {
        const char* label;
        std::vector<ScriptAtom> args;
        bool fromTimeline;
    } cases[] = {
        {"one argument", {objectValue(bitmapObject(2, 2))}, true},
        {"a negative internal depth", {objectValue(bitmapObject(2, 2)), number(-16385)}, true},
        {"a reserved depth", {objectValue(bitmapObject(2, 2)), number(2130706429.0 - 16384)}, true},
        {"no bitmap", {objectValue(newObject()), number(1)}, true},
        {"a disposed bitmap", {objectValue(gone), number(1)}, true},
        {"no calling timeline", {objectValue(bitmapObject(2, 2)), number(1)}, false},
    };
    // The depths sit just past the limits: -16385 + 16384 = -1 is below the lowest internal depth,
    // and the reserved case comes to exactly 2130706429. No case may leave a child, so "0.c" stays
    // empty from one case to the next.
    for (const auto& each : cases) {
        (void)callNative(kMovieClipClass, kAttachBitmap, objectValue(object("0.c")), each.args, false,
                         each.fromTimeline ? level0_ : nullptr);
        EXPECT_EQ(nodeOf("0.c").firstChild(), nullptr) << each.label;
    }
}

TEST_F(LegacyAttachedBitmapTest, PixelChangesRedrawTheChild) {
    std::shared_ptr<NativeBitmapData> engine;
    (void)attach("0.c", {objectValue(bitmapObject(4, 4, &engine)), number(1)});
    SObject* child = childAt("0.c", 16385);
    ASSERT_NE(child, nullptr);
    // Attaching may itself mark the node dirty, so the flag is cleared first; what is seen after
    // setPixel32 then comes from the pixel change.
    child->clear(SObjectFlag::Dirty);
    engine->setPixel32(1, 1, 0xFFFF0000);
    EXPECT_TRUE(child->has(SObjectFlag::Dirty));
    // The child's teardown lets go of the bitmap: a later change marks nothing, not even the torn-down node.
    removeClip(runtime(), *clip("0.c"));
    // Removing the parent clip has to unregister the child as well, although the test still holds
    // the bitmap and keeps it alive.
    EXPECT_FALSE(engine->hasListeners());
    child->clear(SObjectFlag::Dirty);
    engine->setPixel32(2, 2, 0xFF0000FF);
    EXPECT_FALSE(child->has(SObjectFlag::Dirty));
}

TEST_F(LegacyAttachedBitmapTest, ABitmapAttachedFromAnotherMovieOutlivesThatMovie) {
    // Level 1 is the calling timeline for the attaches, but the target clip belongs to level 0, so
    // two movies could end up owning the character.
    ScriptThread* level1 = loadLevel(1, clipsMovie(10));
    std::shared_ptr<NativeBitmapData> engine;
    // Fifty rounds at one depth replace the child 49 times. The engine pointer is overwritten each
    // round and ends on the bitmap of the child that remains.
    for (int i = 0; i < 50; ++i) (void)attach("0.c", {objectValue(bitmapObject(4, 3, &engine)), number(5)}, level1);
    for (ScriptThread* each : {level0_, level1})
        EXPECT_EQ(each->movie().dictionary().freedList(), nullptr) << "no movie keeps what the attaches made";
    // Resets the movie loaded last. The child, its character and its listener must not depend on
    // anything that movie owned.
    movies_.back()->reset();
    SObject* child = childAt("0.c", 16389);
    ASSERT_NE(child, nullptr);
    child->clear(SObjectFlag::Dirty);
    engine->setPixel32(1, 1, 0xFFFF0000);
    ASSERT_TRUE(child->has(SObjectFlag::Dirty)) << "the child still hears its bitmap";
    EXPECT_EQ(child->character()->bitmap->sharedBitmap(), engine);
}

TEST_F(LegacyAttachedBitmapTest, AMovieDefiningTheHighestIdStillAttaches) {
    // 0xFFFF is the largest 16-bit id. With it taken, an attach that looked for an id above the
    // highest one in use would find none.
    ASSERT_NE(level0_->movie().dictionary().create(0xFFFF), nullptr);
    (void)attach("0.c", {objectValue(bitmapObject(2, 2)), number(1)});
    SObject* child = childAt("0.c", 16385);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->kind(), static_cast<int32_t>(CharacterKind::BitmapObject));
}

TEST_F(LegacyAttachedBitmapTest, ADepthWhoseConversionRemovesTheClipPlacesNothing) {
    // The depth argument below is an object, so turning it into a number runs a method call, and
    // the hook removes the target clip in the middle of the native.
    stageRuntime().duringMethodCall = [this] {
        stageRuntime().duringMethodCall = nullptr;
        removeClip(runtime(), *clip("0.c"));
    };
    // Both objects are fetched before the call, while "0.c" still exists.
    ScriptObject* bitmap = bitmapObject(2, 2);
    ScriptObject* clipObject = object("0.c");
    (void)callNative(kMovieClipClass, kAttachBitmap, objectValue(clipObject),
                     {objectValue(bitmap), objectValue(newObject())}, false, level0_);
    EXPECT_EQ(clip("0.c"), nullptr);
    EXPECT_EQ(childAt("0", 2), nullptr);
}

TEST_F(LegacyAttachedBitmapTest, ClipsAttachedUnderAMaskTakeItsClipDepth) {
    // The parent's clip depth of 7 must be on the new clip's root node; the clip under "0.a",
    // whose parent was given none, is the control and stays at 0.
    nodeOf("0.c").setClipDepth(7);
    ScriptThread* made = attachEmptyClip(runtime(), *clip("0.c"), "e", 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->rootObject()->auxiliary().clipDepth, 7);
    ScriptThread* plain = attachEmptyClip(runtime(), *clip("0.a"), "f", 3);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->rootObject()->auxiliary().clipDepth, 0);
}

}  // namespace attached_bitmap_test
}  // namespace lumio::testing
