/*
 * Runs the movie clip and drawing natives against a small generated movie on level 1 and checks
 * the display tree, script objects and returned atoms. The movie's bytes are built by hand so that
 * positions, depths and exported names are known exactly; geometry is stored in twips, 20 to a
 * pixel, while scripts see pixels. Script depths lie 16384 below the internal ones, and many
 * expectations switch between the two. A second theme is reentrancy: hooks and getters remove a
 * clip in the middle of a call, which must then end without touching it. Calls go through
 * callNative with level 1 as the calling timeline unless a test needs another level.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display/list/ChildList.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/natives/LegacyClipCreation.h"
#include "player/legacy/natives/LegacyDrawingNatives.h"
#include "player/legacy/natives/LegacyMovieClipNatives.h"
#include "player/movie/ScriptThread.h"
#include "tests/player/legacy/LegacyGeometryFixture.h"

namespace lumio::testing {
namespace movieclip_natives_test {

using Method = LegacyMovieClipMethod;
constexpr uint32_t kMovieClipClass = 900;
constexpr uint32_t kDrawingClass = 901;
constexpr uint16_t kBoxShape = 20;
constexpr uint16_t kBoxSprite = 21;
constexpr uint16_t kExportAssets = 56;
// createEmptyMovieClip gives its clips this character id, so a movie that already defines the id
// makes that call fail.
constexpr uint16_t kEmptyClipId = 65530;

// A shape whose bounds are (xmin, xmax, ymin, ymax) twips, without styles or edges.
std::vector<uint8_t> shapeWithBounds(uint16_t id, const std::vector<int32_t>& bounds) {
    // The body starts with the id, low byte first, followed by the packed rectangle. bounds must
    // hold exactly four values, each within a signed 16-bit range, because the field widths below
    // are fixed.
    std::vector<uint8_t> body = {MovieBuilder::lo(id), MovieBuilder::hi(id)};
    // A 5-bit width plus four 16-bit fields make 69 bits, which round up to 9 bytes; the last
    // three bits stay zero as padding.
    std::vector<uint8_t> rect(9, 0);
    size_t bit = 0;
    // Writes the low count bits of value, highest bit first, and moves the shared bit position on.
    // It only sets ones, so it relies on rect starting out zeroed. For example, put(16, 5) writes
    // 10000 and makes the first byte 0x80.
    const auto put = [&](uint32_t value, int32_t count) {
        for (int32_t i = count - 1; i >= 0; --i, ++bit)
            if ((value >> i) & 1) rect[bit >> 3] |= static_cast<uint8_t>(0x80 >> (bit & 7));
    };
    put(16, 5);
    // The cast keeps the two's complement pattern, of which put takes the low 16 bits, so negative
    // bounds survive.
    for (int32_t field : bounds) put(static_cast<uint32_t>(field), 16);
    body.insert(body.end(), rect.begin(), rect.end());
    body.insert(body.end(), {0x00, 0x00, 0x00, 0x00});  // no fills, no lines, no style bits, end record
    return body;
}

// Level 1 shows "s" (a sprite holding the 10 x 5 pixel shape "box", moved 5 pixels right) at depth 1
// and the empty clip "c" at depth 2 over three frames, the second labelled "two". The box sprite is
// exported as "boxed", the empty sprite as "blank"; 65530 is a shape when taken is set.
std::vector<uint8_t> libraryMovie(uint8_t version, bool taken = false) {
    MovieBuilder inner(version, false);
    inner.place(kBoxShape, 1, "box").showFrame();
    const std::vector<uint8_t> innerBytes = inner.bytes();
    // A sprite body is its id and a little-endian frame count, here 1 to match the single
    // showFrame of the inner movie, followed by the sprite's tags.
    std::vector<uint8_t> sprite = {MovieBuilder::lo(kBoxSprite), MovieBuilder::hi(kBoxSprite), 1, 0};
    // The tags are taken from byte 13 of the inner movie on, leaving out what the builder writes
    // ahead of them. A change in the length of that leading part would shift the copy and spoil
    // the sprite.
    sprite.insert(sprite.end(), innerBytes.begin() + 13, innerBytes.end());
    MovieBuilder movie(version, false);
    movie.defineSprite(MovieBuilder::kSpriteId).tag(MovieBuilder::kDefineShape, shapeWithBounds(kBoxShape, {0, 200, 0, 100}));
    // Occupies the id that empty clips use, so that creating one in this movie is refused.
    if (taken) movie.defineShape(kEmptyClipId);
    movie.tag(MovieBuilder::kDefineSprite, sprite);
    // The list starts with a 16-bit count of two; each entry is an id, low byte first, and a
    // zero-terminated name.
    movie.tag(kExportAssets, {2, 0, MovieBuilder::lo(kBoxSprite), MovieBuilder::hi(kBoxSprite), 'b', 'o', 'x', 'e', 'd',
                              0, MovieBuilder::kSpriteId, 0, 'b', 'l', 'a', 'n', 'k', 0});
    movie.place(kBoxSprite, 1, "s", MovieBuilder::kMatrixTx100).place(MovieBuilder::kSpriteId, 2, "c").showFrame();
    movie.label("two").showFrame();
    movie.showFrame();
    return movie.bytes();
}

// Loads the library movie on level 1 before each test and wraps the native calls. Clip paths are
// dot paths that start with the level number, so "1.s" is the sprite "s" on level 1, whereas
// scripts in the tests write "_level1.s".
class LegacyMovieClipNativesTest : public LegacyGeometryFixture {
protected:
    // The base set-up has to run first, because loading a level needs the runtime it prepares.
    void SetUp() override {
        LegacyGeometryFixture::SetUp();
        level1_ = loadLevel(1, libraryMovie(10));
    }

    // Calls on the script object of the clip at clipPath, not as a constructor and with level 1 as
    // the caller. The path is resolved at call time, so a test that removes the clip must not use
    // it again.
    ScriptAtom call(const std::string& clipPath, Method method, const std::vector<ScriptAtom>& args,
                    uint32_t classId = kMovieClipClass) {
        return callNative(classId, static_cast<int32_t>(method), objectValue(object(clipPath)), args, false, level1_);
    }
    // Chosen by the enum type of the method, so a drawing method reaches its own class without the
    // test naming it.
    ScriptAtom call(const std::string& clipPath, LegacyDrawingMethod method, const std::vector<ScriptAtom>& args) {
        return callNative(kDrawingClass, static_cast<int32_t>(method), objectValue(object(clipPath)), args, false,
                          level1_);
    }
    // The dot path of the clip a value stands for ("" for none).
    std::string clipPathOf(ScriptAtom value) {
        ScriptThread* timeline = value.toScriptThread();
        return timeline != nullptr ? pathOf(runtime_->legacyObjectOf(*timeline)) : "";
    }
    // Answers -999 when the value is no object or lacks the member, so a missing member fails a
    // comparison instead of passing as 0.
    double member(ScriptAtom value, const char* key) {
        ScriptObject* held = NativeCallRecord::objectOfValue(value);
        ScriptVariable* slot = held != nullptr ? held->findSlotExact(name(key)) : nullptr;
        return slot != nullptr ? numberOf(slot->value.unwrapped()) : -999;
    }
    // Joins the members as "xMin,xMax,yMin,yMax" in pixels, such as "0,10,2,7". A value that is no
    // object reads "undefined", which keeps a refused call apart from empty bounds.
    std::string boundsOf(ScriptAtom value) {
        if (NativeCallRecord::objectOfValue(value) == nullptr) return "undefined";
        std::string out;
        for (const char* key : {"xMin", "xMax", "yMin", "yMax"}) out += (out.empty() ? "" : ",") + textOf(number(member(value, key)));
        return out;
    }
    // An object whose conversion to a number or text runs work first (as a getter or valueOf would).
    ScriptAtom convertingObject(std::function<void()> work) {
        stageRuntime().duringMethodCall = [this, work] {
            const std::function<void()> job = work;  // the hook goes (and this closure with it) before it runs
            // Cleared before the job runs, so that method calls made by the job do not start it
            // again.
            stageRuntime().duringMethodCall = nullptr;
            job();
        };
        return objectValue(newObject());
    }

    // The timeline passed as the caller of most natives; set by SetUp and not owned here.
    ScriptThread* level1_ = nullptr;
};

TEST_F(LegacyMovieClipNativesTest, TimelineControlByFrameNumberAndLabel) {
    const struct {
        std::vector<Method> methods;
        std::vector<const char*> frames;  // the argument of each method (a number's text or a label)
        // Counted from 0, while script frame numbers count from 1: gotoAndStop with "3" ends on
        // frame 2.
        int32_t frame;
        bool playing;
    } cases[] = {
        {{Method::kGotoAndStop}, {"3"}, 2, false},
        {{Method::kGotoAndStop}, {"two"}, 1, false},
        {{Method::kGotoAndPlay}, {"two"}, 1, true},
        {{Method::kGotoAndStop}, {"_level1:two"}, 1, false},
        {{Method::kGotoAndStop}, {"nowhere"}, 0, true},
        {{Method::kGotoAndStop, Method::kNextFrame, Method::kNextFrame}, {"2", "", ""}, 2, false},
        {{Method::kGotoAndStop, Method::kPrevFrame, Method::kPrevFrame}, {"2", "", ""}, 0, false},
        {{Method::kGotoAndStop, Method::kPlay}, {"3", ""}, 2, true},  // a looping timeline plays on from its end
        {{Method::kStop}, {""}, 0, false},
    };
    for (const auto& each : cases) {
        ScriptThread& root = *clip("1");
        // Each case starts on frame 0 and playing. The "nowhere" row expects just that state back,
        // which shows that an unknown label changes neither the frame nor the play state.
        root.gotoFrame(0);
        root.play(false);
        for (size_t i = 0; i < each.methods.size(); ++i) {
            std::vector<ScriptAtom> args;
            // An empty entry means that the method gets no argument at all, which differs from
            // passing empty text.
            if (*each.frames[i] != '\0') args.push_back(text(each.frames[i]));
            (void)call("1", each.methods[i], args);
        }
        EXPECT_EQ(root.currentFrame(), each.frame) << each.frames[0];
        EXPECT_EQ(root.has(ScriptThread::kPlaying), each.playing) << each.frames[0];
    }
}

TEST_F(LegacyMovieClipNativesTest, DepthsMapScriptDepthsAndKeepTheReservedRange) {
    // "s" sits at internal depth 1, and 1 - 16384 = -16383.
    EXPECT_EQ(numberOf(call("1.s", Method::kGetDepth, {})), -16383);
    EXPECT_EQ(numberOf(call("1.c", Method::kGetNextHighestDepth, {})), 0);
    EXPECT_EQ(numberOf(call("1", Method::kGetNextHighestDepth, {})), 0);  // the timeline's clips lie below 0
    EXPECT_EQ(clipPathOf(call("1", Method::kAttachMovie, {text("blank"), text("five"), number(5)})), "_level1.five");
    // Depth 5 is now the highest in use, so the next free one is 6.
    EXPECT_EQ(numberOf(call("1", Method::kGetNextHighestDepth, {})), 6);
    // A clip parked for its unload ("c", from -20000 at 19999) holds no depth.
    SObject& parked = nodeOf("1.c");
    // Parking maps the depth to -1 - depth, so -20000 becomes 19999. Were the clip still counted,
    // its script depth 3615 would make the next highest depth 3616 instead of 6.
    ChildList::swapDepths(parked.parent(), parked.depth, parked.parent(), -20000);
    ChildList::parkForUnload(*parked.parent(), parked);
    EXPECT_EQ(numberOf(call("1", Method::kGetNextHighestDepth, {})), 6);
    EXPECT_EQ(clipPathOf(call("1", Method::kGetInstanceAtDepth, {number(5)})), "_level1.five");
    EXPECT_EQ(clipPathOf(call("1", Method::kGetInstanceAtDepth, {number(-16383)})), "_level1.s");
    EXPECT_TRUE(call("1", Method::kGetInstanceAtDepth, {number(2130690045)}).isUndefined());
    EXPECT_TRUE(call("1", Method::kGetInstanceAtDepth, {}).isUndefined());

    // Swaps by depth, by clip, and the refusal of a reserved depth.
    (void)call("1.five", Method::kSwapDepths, {number(9)});
    EXPECT_EQ(numberOf(call("1.five", Method::kGetDepth, {})), 9);
    (void)call("1.five", Method::kSwapDepths, {text("_level1.s")});
    // Swapping with a clip trades both depths: "five" takes -16383 and "s" takes 9. The swap
    // before it went to the free depth 9, which simply moved the clip.
    EXPECT_EQ(numberOf(call("1.five", Method::kGetDepth, {})), -16383);
    EXPECT_EQ(numberOf(call("1.s", Method::kGetDepth, {})), 9);
    (void)call("1.s", Method::kSwapDepths, {number(2130690045)});
    EXPECT_EQ(numberOf(call("1.s", Method::kGetDepth, {})), 9);
    (void)call("1.five", Method::kAttachMovie, {text("boxed"), text("inner"), number(1)});
    (void)call("1.s", Method::kSwapDepths, {text("_level1.five.inner")});  // not a sibling
    EXPECT_EQ(numberOf(call("1.s", Method::kGetDepth, {})), 9);
    EXPECT_EQ(numberOf(call("1", Method::kGetMovieVersion, {})), 10);
    // Building the movie again with the same version gives the same bytes as the loaded level, so
    // its size is the expected file length.
    const double fileLength = static_cast<double>(libraryMovie(10).size());
    EXPECT_EQ(numberOf(call("1", Method::kGetBytesTotal, {})), fileLength);
    EXPECT_EQ(numberOf(call("1", Method::kGetBytesLoaded, {})), fileLength);
    // A sprite has no file length of its own to compare with, so only equality of the two counts
    // and a positive size are checked.
    EXPECT_EQ(numberOf(call("1.s", Method::kGetBytesTotal, {})), numberOf(call("1.s", Method::kGetBytesLoaded, {})));
    EXPECT_GT(numberOf(call("1.s", Method::kGetBytesTotal, {})), 0);
}

TEST_F(LegacyMovieClipNativesTest, AttachingDuplicatingAndEmptyClipsWithInitObjects) {
    // One member is an ordinary variable and the other a clip property, because they take
    // different routes: "label" ends up in a slot, while "_name" renames the clip from "a1" to
    // "named".
    ScriptObject* init = newObject();
    (void)init->setStringVariable("label", "given");
    (void)init->setStringVariable("_name", "named");
    const ScriptAtom attached = call("1", Method::kAttachMovie, {text("boxed"), text("a1"), number(1), objectValue(init)});
    ASSERT_EQ(clipPathOf(attached), "_level1.named");  // "_name" went through the property setter
    EXPECT_EQ(textOf(object("1.named")->findSlotExact(name("label"))->value.unwrapped()), "given");
    // Script depth 1 plus the offset 16384.
    EXPECT_EQ(nodeOf("1.named").depth, 16385);
    EXPECT_EQ(nodeOf("1.named").firstChild()->name, "box");

    // Attaching over an occupied depth replaces what sits there.
    (void)call("1", Method::kAttachMovie, {text("blank"), text("a2"), number(1)});
    EXPECT_EQ(clip("1.named"), nullptr);
    EXPECT_NE(clip("1.a2"), nullptr);

    ScriptObject* copyInit = newObject();
    (void)copyInit->setStringVariable("label", "copied");
    // The copy becomes a sibling of "a2" on level 1, not its child, and takes internal depth 3 +
    // 16384 = 16387.
    const ScriptAtom copy = call("1.a2", Method::kDuplicateMovieClip, {text("d1"), number(3), objectValue(copyInit)});
    ASSERT_EQ(clipPathOf(copy), "_level1.d1");
    EXPECT_EQ(nodeOf("1.d1").depth, 16387);
    EXPECT_EQ(textOf(object("1.d1")->findSlotExact(name("label"))->value.unwrapped()), "copied");

    const ScriptAtom empty = call("1", LegacyDrawingMethod::kCreateEmptyMovieClip, {text("e1"), number(4)});
    ASSERT_EQ(clipPathOf(empty), "_level1.e1");
    // The id tells a created empty clip from an instance of the exported "blank" sprite.
    EXPECT_EQ(nodeOf("1.e1").character()->id, kEmptyClipId);
    EXPECT_EQ(numberOf(call("1.e1", Method::kGetDepth, {})), 4);

    // Refusals: an unknown symbol, too few arguments, a reserved depth; version 5 code gets no clip back.
    EXPECT_TRUE(call("1", Method::kAttachMovie, {text("missing"), text("m"), number(6)}).isUndefined());
    EXPECT_TRUE(call("1", Method::kAttachMovie, {text("boxed"), text("m")}).isUndefined());
    EXPECT_TRUE(call("1", Method::kAttachMovie, {text("boxed"), text("m"), number(2130690045)}).isUndefined());
    EXPECT_TRUE(call("1", LegacyDrawingMethod::kCreateEmptyMovieClip, {text("m"), number(2130690045)}).isUndefined());
    // An undefined answer alone would not prove a refusal, as the version 5 case below shows; the
    // clip must also be absent.
    EXPECT_EQ(clip("1.m"), nullptr);
    stageRuntime().actionVersion = 5;
    EXPECT_TRUE(call("1", Method::kAttachMovie, {text("boxed"), text("v5"), number(7)}).isUndefined());
    // The clip is made even though the call answers undefined, so only the answer depends on the
    // version.
    EXPECT_NE(clip("1.v5"), nullptr);
}

TEST_F(LegacyMovieClipNativesTest, NegativeDepthsAndTakenEmptyClipIdsAreRefused) {
    ScriptThread* level2 = loadLevel(2, libraryMovie(6));
    ScriptThread* level3 = loadLevel(3, libraryMovie(10, true));
    // Takes the calling timeline as a parameter, since the fixture's call helper would name level
    // 1 as the caller. The object called on is the root of that same level.
    const auto attach = [&](ScriptThread* at, std::vector<ScriptAtom> args) {
        return callNative(kMovieClipClass, static_cast<int32_t>(Method::kAttachMovie), objectValue(object(std::to_string(at->level()))),
                          args, false, at);
    };
    // -16385 + 16384 = -1 falls below the internal range, while -16384 maps to 0 and is the lowest
    // depth accepted from newer code.
    EXPECT_TRUE(attach(level2, {text("blank"), text("low"), number(-16385)}).isUndefined());
    EXPECT_EQ(clip("2.low"), nullptr);
    EXPECT_EQ(clipPathOf(attach(level2, {text("blank"), text("zero"), number(-16384)})), "_level2.zero");
    // Version 5 code may place below the timeline's range.
    stageRuntime().actionVersion = 5;
    (void)attach(level2, {text("blank"), text("low"), number(-16385)});
    EXPECT_EQ(nodeOf("2.low").depth, -1);
    // Restored so that the refusal that follows comes from the taken id and not from the version 5
    // rule about answers.
    stageRuntime().actionVersion = LegacyRuntime::kNewestActionVersion;
    EXPECT_TRUE(callNative(kDrawingClass, static_cast<int32_t>(LegacyDrawingMethod::kCreateEmptyMovieClip),
                           objectValue(object("3")), {text("e"), number(1)}, false, level3)
                    .isUndefined());
    EXPECT_EQ(clip("3.e"), nullptr);
}

TEST_F(LegacyMovieClipNativesTest, RemovalOnlyOfScriptDepths) {
    (void)call("1", Method::kAttachMovie, {text("blank"), text("top"), number(1048575)});  // internal 1064959
    (void)call("1", Method::kAttachMovie, {text("blank"), text("wide"), number(1048576)});  // internal 1064960
    (void)call("1", Method::kAttachMovie, {text("blank"), text("low"), number(0)});
    // The rows run in order and share their clips: "wide" has to survive at version 8 so that it
    // can be removed at version 9. At 8, internal depths from 16384 ("low") to 1064959 ("top") can
    // be removed and 1064960 cannot.
    const struct {
        const char* path;
        int32_t version;
        bool removed;
    } cases[] = {
        {"1.s", 10, false},  // placed by the timeline (internal depth 1)
        {"1.wide", 8, false},
        {"1.top", 8, true},
        {"1.low", 8, true},
        {"1.wide", 9, true},
    };
    for (const auto& each : cases) {
        // This sets the runtime's version, not the actionVersion that other tests change.
        stageRuntime().version = each.version;
        (void)call(each.path, Method::kRemoveMovieClip, {});
        EXPECT_EQ(clip(each.path) == nullptr, each.removed) << each.path << " at version " << each.version;
    }
}

TEST_F(LegacyMovieClipNativesTest, PointsBetweenTheClipAndTheStage) {
    nodeOf("1.s").matrix.tx = 200;  // 10 pixels
    const struct {
        Method method;
        ScriptAtom x;
        // Held as a plain double because y is a number in all rows, whereas x is an atom so that
        // one row can pass text.
        double y;
        double xAfter;
        double yAfter;
    } cases[] = {
        {Method::kLocalToGlobal, number(1.5), 2, 11.5, 2},
        {Method::kGlobalToLocal, number(11.5), 2, 1.5, 2},
        {Method::kLocalToGlobal, number(0.04), 0, 10, 0},  // truncated to whole twips
        {Method::kLocalToGlobal, text("1"), 2, 1, 2},       // a text x changes nothing
    };
    for (const auto& each : cases) {
        // The call writes its result into the object passed in and answers undefined, so each case
        // needs a point of its own.
        ScriptObject* point = newObject();
        (void)point->setVariable(name("x"), each.x, 0);
        (void)point->setVariable(name("y"), number(each.y), 0);
        EXPECT_TRUE(call("1.s", each.method, {objectValue(point)}).isUndefined());
        EXPECT_EQ(member(objectValue(point), "x"), each.xAfter);
        EXPECT_EQ(member(objectValue(point), "y"), each.yAfter);
    }
}

TEST_F(LegacyMovieClipNativesTest, BoundsInOwnAndTargetSpaces) {
    nodeOf("1.s").matrix.tx = 200;
    // 40 twips move the shape down by 2 pixels inside "s", so its 0..5 height reads as 2..7 in
    // every space tested.
    nodeOf("1.s").firstChild()->matrix.ty = 40;  // the box shape
    const struct {
        const char* clipPath;
        Method method;
        std::vector<const char*> target;
        const char* bounds;
    } cases[] = {
        {"1.s", Method::kGetBounds, {}, "0,10,2,7"},
        {"1.s", Method::kGetBounds, {"_level1.s"}, "0,10,2,7"},
        {"1.s", Method::kGetBounds, {"_level1"}, "10,20,2,7"},
        {"1.s", Method::kGetRect, {"_level1"}, "10,20,2,7"},
        {"1.s", Method::kGetBounds, {"_level1.c"}, "10,20,2,7"},
        {"1.s", Method::kGetBounds, {"_level1.none"}, "undefined"},
    };
    for (const auto& each : cases) {
        std::vector<ScriptAtom> args;
        for (const char* path : each.target) args.push_back(text(path));
        EXPECT_EQ(boundsOf(call(each.clipPath, each.method, args)), each.bounds) << each.clipPath;
    }
}

TEST_F(LegacyMovieClipNativesTest, HitTestsByPointAndByClip) {
    nodeOf("1.s").matrix.tx = 200;  // the box covers 10..20 x 0..5 pixels of the stage
    (void)call("1", Method::kAttachMovie, {text("boxed"), text("near"), number(1)});
    (void)call("1", Method::kAttachMovie, {text("boxed"), text("far"), number(2)});
    // 400 twips put "near" at 20..30 pixels, sharing only the edge at 20 with the box; 420 twips
    // put "far" at 21..31, one pixel clear of it.
    nodeOf("1.near").matrix.tx = 400;  // touches the box's right edge
    nodeOf("1.far").matrix.tx = 420;
    const struct {
        std::vector<ScriptAtom> args;
        bool hit;
    } cases[] = {
        {{number(10), number(0)}, true},
        {{number(20), number(5)}, true},  // edges included
        {{number(20.1), number(5)}, false},
        {{number(9.9), number(3)}, false},
        {{number(15), number(3), ScriptAtom::boolean(true)}, false},  // the box has no filled shape
        {{text("_level1.near")}, true},
        {{text("_level1.far")}, false},
        {{text("_level1.c")}, false},  // empty bounds
        {{text("_level1.none")}, false},
    };
    for (const auto& each : cases) EXPECT_EQ(call("1.s", Method::kHitTest, each.args).toBoolean(runtime()), each.hit);
    // The empty clip is tried as the caller too, since it has no bounds to hit with from either
    // side.
    EXPECT_FALSE(call("1.c", Method::kHitTest, {text("_level1.s")}).toBoolean(runtime()));
}

TEST_F(LegacyMovieClipNativesTest, DragsTabIndexAndBlendMode) {
    (void)call("1.s", Method::kStartDrag, {ScriptAtom::boolean(true), number(1.9), number(-2), number(30)});
    (void)call("1.s", Method::kStartDrag, {ScriptAtom::boolean(false), ScriptAtom::undefined(), number(4)});
    (void)call("1.s", Method::kStopDrag, {});
    // Bounds are cut to whole pixels (1.9 becomes 1) and the missing fourth one counts as 0. The
    // second drag, whose first bound is undefined, is recorded without any rectangle.
    EXPECT_EQ(geometryRuntime().drags, (std::vector<std::string>{"s locked 1,-2,30,0", "s", "stop"}));

    EXPECT_TRUE(call("1.s", Method::kGetTabIndex, {}).isUndefined());
    (void)call("1.s", Method::kSetTabIndex, {number(3.7)});
    // The index is truncated, 3.7 to 3, and null takes it away again so that it reads as
    // undefined.
    EXPECT_EQ(numberOf(call("1.s", Method::kGetTabIndex, {})), 3);
    (void)call("1.s", Method::kSetTabIndex, {ScriptAtom::null()});
    EXPECT_TRUE(call("1.s", Method::kGetTabIndex, {}).isUndefined());

    (void)call("1.s", Method::kSetBlendMode, {text("multiply")});
    EXPECT_EQ(textOf(call("1.s", Method::kGetBlendMode, {})), "multiply");
    (void)call("1.s", Method::kSetBlendMode, {text("nonsense")});
    // An unknown mode name is ignored and the earlier mode stays.
    EXPECT_EQ(textOf(call("1.s", Method::kGetBlendMode, {})), "multiply");
}

TEST_F(LegacyMovieClipNativesTest, AConversionThatRemovesTheClipEndsTheCall) {
    // Every case removes "v", so it has to be attached afresh each time.
    const auto attachVictim = [&] { (void)call("1", Method::kAttachMovie, {text("boxed"), text("v"), number(1)}); };
    const struct {
        Method method;
        // Marks the argument that is undefined in args and is replaced below by the converting
        // object. It is filled in late because arming the hook for all rows at once would keep
        // only the last one.
        int32_t convertedArgument;  // which argument removes the clip as it converts
        std::vector<ScriptAtom> args;
    } cases[] = {
        {Method::kGotoAndStop, 0, {ScriptAtom::undefined()}},
        {Method::kAttachMovie, 2, {text("blank"), text("n"), ScriptAtom::undefined()}},
        {Method::kDuplicateMovieClip, 1, {text("n"), ScriptAtom::undefined()}},
        {Method::kSwapDepths, 0, {ScriptAtom::undefined()}},
        {Method::kHitTest, 1, {number(1), ScriptAtom::undefined()}},
        {Method::kGetBounds, 0, {ScriptAtom::undefined()}},
        {Method::kSetTabIndex, 0, {ScriptAtom::undefined()}},
    };
    for (const auto& each : cases) {
        attachVictim();
        ScriptThread* timeline = clip("1.v");
        ASSERT_NE(timeline, nullptr);
        ScriptObject* victim = object("1.v");
        std::vector<ScriptAtom> args = each.args;
        // The timeline pointer is used once only, when the hook fires. That is why the hook must
        // not run twice: after the removal the pointer no longer stands for a live clip.
        args[each.convertedArgument] = convertingObject([this, timeline] { removeClip(runtime(), *timeline); });
        const ScriptAtom result = callNative(kMovieClipClass, static_cast<int32_t>(each.method), objectValue(victim), args,
                                             false, level1_);
        EXPECT_EQ(clip("1.v"), nullptr);
        // A duplicate would appear beside "v" on level 1 as "1.n", so this shows that creation
        // stopped once its source was gone.
        EXPECT_EQ(clip("1.n"), nullptr);
        // Some methods answer undefined and others false when the clip is gone; both convert to
        // false.
        EXPECT_FALSE(result.toBoolean(runtime()));
    }
    attachVictim();
    ScriptThread* timeline = clip("1.v");
    ASSERT_NE(timeline, nullptr);
    ScriptObject* victim = object("1.v");
    // Kept out of the table because it belongs to the drawing class. Converting the depth, the
    // second argument, removes the clip in which "n" was to be made.
    const ScriptAtom made = callNative(kDrawingClass, static_cast<int32_t>(LegacyDrawingMethod::kCreateEmptyMovieClip),
                                       objectValue(victim),
                                       {text("n"), convertingObject([this, timeline] { removeClip(runtime(), *timeline); })},
                                       false, level1_);
    EXPECT_TRUE(made.isUndefined());
}

}  // namespace movieclip_natives_test
}  // namespace lumio::testing

namespace lumio::testing {
namespace movieclip_natives_test {

TEST_F(LegacyMovieClipNativesTest, CachePropertiesTransformsAndMasks) {
    defineGeometryClasses();
    EXPECT_FALSE(call("1.s", Method::kGetCacheAsBitmap, {}).toBoolean(runtime()));
    (void)call("1.s", Method::kSetCacheAsBitmap, {ScriptAtom::boolean(true)});
    EXPECT_TRUE(call("1.s", Method::kGetCacheAsBitmap, {}).toBoolean(runtime()));
    EXPECT_TRUE(nodeOf("1.s").cachesAsBitmap);
    (void)call("1.s", Method::kSetCacheAsBitmap, {ScriptAtom::boolean(false)});
    EXPECT_FALSE(nodeOf("1.s").cachesAsBitmap);

    EXPECT_TRUE(call("1.s", Method::kGetOpaqueBackground, {}).isUndefined());
    (void)call("1.s", Method::kSetOpaqueBackground, {number(static_cast<double>(0x7F123456))});
    // The top byte is dropped, so 0x7F123456 reads back as 0x123456.
    EXPECT_EQ(numberOf(call("1.s", Method::kGetOpaqueBackground, {})), 0x123456);
    (void)call("1.s", Method::kSetOpaqueBackground, {text("12")});  // not a number: cleared
    EXPECT_TRUE(call("1.s", Method::kGetOpaqueBackground, {}).isUndefined());

    EXPECT_EQ(recordedArgs(call("1.s", Method::kGetScrollRect, {})), "<none>");
    (void)call("1.s", Method::kSetScrollRect, {objectValue(numbers({{"x", 0.5}, {"y", 0}, {"width", 10.75}, {"height", 5}}))});
    // Members are cut to whole pixels: 0.5 becomes 0 and 10.75 becomes 10.
    EXPECT_EQ(recordedArgs(call("1.s", Method::kGetScrollRect, {})), "0,0,10,5");
    // An object-valued member is refused: the rectangle keeps its size.
    ScriptObject* objectWidth = numbers({{"x", 1}, {"y", 1}, {"height", 1}});
    (void)objectWidth->setVariable(name("width"), objectValue(newObject()), 0);
    (void)call("1.s", Method::kSetScrollRect, {objectValue(objectWidth)});
    EXPECT_EQ(recordedArgs(call("1.s", Method::kGetScrollRect, {})), "0,0,10,5");
    (void)call("1.s", Method::kSetScrollRect, {number(1)});
    // A value that is no object clears the rectangle, unlike an object with a bad member, which
    // leaves it in place.
    EXPECT_EQ(recordedArgs(call("1.s", Method::kGetScrollRect, {})), "<none>");

    defineClass("lumio.geom", "Transform");
    EXPECT_EQ(recordedArgs(call("1.s", Method::kGetTransform, {})), "_level1.s");
    const ScriptAtom transform = callNative(1106, 0, objectValue(newObject()), {objectValue(object("1.c"))}, true, level1_);
    // "c" is moved after the Transform was built from it, so the 60 that "s" receives shows that
    // the matrix is read from the clip on assignment and not kept from construction.
    nodeOf("1.c").matrix.tx = 60;
    (void)call("1.s", Method::kSetTransform, {objectValue(numbers({{"tx", 1}}))});  // no Transform: nothing
    // Still the 100 twips from the movie: an object that merely has a tx member does not count as
    // a transform.
    EXPECT_EQ(nodeOf("1.s").matrix.tx, 100);
    (void)call("1.s", Method::kSetTransform, {transform});
    EXPECT_EQ(nodeOf("1.s").matrix.tx, 60);

    EXPECT_TRUE(call("1.s", Method::kSetMask, {text("_level1.c")}).toBoolean(runtime()));
    EXPECT_EQ(nodeOf("1.s").maskPartner(), &nodeOf("1.c"));
    // A path that finds no clip answers false and keeps the current mask; only null takes the mask
    // away.
    EXPECT_FALSE(call("1.s", Method::kSetMask, {text("_level1.none")}).toBoolean(runtime()));
    EXPECT_EQ(nodeOf("1.s").maskPartner(), &nodeOf("1.c"));
    (void)call("1.s", Method::kSetMask, {ScriptAtom::null()});
    EXPECT_EQ(nodeOf("1.s").maskPartner(), nullptr);
}

// User code run after the clip was looked up (getters of rectangle or point members and of target
// paths) that removes the clip leaves the call without effect on it.
TEST_F(LegacyMovieClipNativesTest, UserCodeThatRemovesTheClipLeavesItAlone) {
    defineGeometryClasses();
    // Removes the clip and puts another in its depth, where a stale depth would find it.
    const auto removeVictim = [this] {
        // The check covers a getter that is read more than once: by the second run "v" is already
        // gone.
        if (ScriptThread* victim = clip("1.v")) removeClip(runtime(), *victim);
        (void)call("1", Method::kAttachMovie, {text("blank"), text("w"), number(1)});
    };
    // "_level1.h.m" removes the clip as it resolves and answers a clip of the level.
    const auto pathThroughGetter = [&](const char* answer) {
        // The path leads through a property with a getter, so resolving the text runs user code
        // before the target is known. The clip it answers is valid, which leaves the removed
        // caller as the only reason for the call to stop.
        ScriptObject* holder = newObject();
        (void)holder->addProperty(name("m"),
                                  newFunction([this, removeVictim, answer](ScriptObject&, const ScriptAtom*, int) {
                                      removeVictim();
                                      ScriptAtom found;
                                      found.makeMovieClip(runtime(), clip(answer));
                                      return found;
                                  }),
                                  ScriptAtom::null(), 0);
        (void)object("1")->setVariable(name("h"), objectValue(holder), 0);
        return text("_level1.h.m");
    };
    const auto rectangleWithGetter = [&] {
        // Only "x" is a getter; the other members are usable numbers, so the call would go through
        // if it did not notice the removal.
        ScriptObject* rectangle = numbers({{"y", 0}, {"width", 10}, {"height", 10}});
        addGetter(rectangle, "x", removeVictim);
        return objectValue(rectangle);
    };
    const auto pointWithGetter = [&] {
        ScriptObject* point = numbers({{"y", 1}});
        addGetter(point, "x", removeVictim);
        return objectValue(point);
    };
    const struct {
        const char* label;
        Method method;
        std::function<ScriptAtom()> argument;
    } cases[] = {
        {"scrollRect", Method::kSetScrollRect, rectangleWithGetter},
        {"setMask", Method::kSetMask, [&] { return pathThroughGetter("1.c"); }},
        {"swapDepths", Method::kSwapDepths, [&] { return pathThroughGetter("1.c"); }},
        {"hitTest", Method::kHitTest, [&] { return pathThroughGetter("1.s"); }},
        {"localToGlobal", Method::kLocalToGlobal, pointWithGetter},
        {"getBounds", Method::kGetBounds, [&] { return pathThroughGetter("1.s"); }},
    };
    // Attaching "v" at depth 1 also clears away the "w" that the case before left there.
    for (const auto& each : cases) {
        (void)call("1", Method::kAttachMovie, {text("boxed"), text("v"), number(1)});
        ASSERT_NE(clip("1.v"), nullptr) << each.label;
        SObject& victim = nodeOf("1.v");
        // "v" now covers 10..20 by 2..7 pixels and "s" covers 5..15 by 0..5. They overlap, so a
        // hit test that went on with the old clip would answer true.
        victim.matrix.tx = 200;  // overlapping "s"
        victim.matrix.ty = 40;
        // Cleared so that a call which goes on to change the removed clip can be caught by the
        // flag being set again.
        victim.clear(SObjectFlag::ScriptControlled);
        // Built before the call, because the getters must first run inside the native, after it
        // has looked up the clip.
        const ScriptAtom argument = each.argument();
        const ScriptAtom result = call("1.v", each.method, {argument});
        EXPECT_EQ(clip("1.v"), nullptr) << each.label;
        // Read through the reference taken before the call, since the path "1.v" no longer finds
        // the clip.
        EXPECT_FALSE(victim.has(SObjectFlag::ScriptControlled)) << each.label;
        EXPECT_FALSE(result.toBoolean(runtime())) << each.label;
        // "c" is what the mask and swap paths resolve to, so it must neither become a mask partner
        // nor leave its depth 2.
        EXPECT_EQ(nodeOf("1.c").maskPartner(), nullptr) << each.label;
        EXPECT_EQ(nodeOf("1.c").depth, 2) << each.label;
        if (each.method == Method::kLocalToGlobal) {
            EXPECT_EQ(member(argument, "y"), 1);  // the point is left as it was
        }
    }
}

TEST_F(LegacyMovieClipNativesTest, InitObjectsThatRemoveTheNewClipAnswerNone) {
    // An init member whose conversion in the "_x" property setter removes the clip it lands on: the
    // creation answers no clip.
    for (Method method : {Method::kAttachMovie, Method::kDuplicateMovieClip}) {
        // Made anew in each pass because the conversion hook works only once.
        ScriptObject* init = newObject();
        int removed = 0;
        (void)init->setVariable(name("_x"), convertingObject([this, &removed] {
                                    for (const char* path : {"1.n", "1.d"})
                                        if (ScriptThread* made = clip(path)) {
                                            removeClip(runtime(), *made);
                                            ++removed;
                                        }
                                }),
                                0);
        // Calls the creation functions directly, so that the returned pointer itself is checked
        // and not an atom made from it.
        const ScriptThread* made = method == Method::kAttachMovie
                                       ? attachLibraryClip(runtime(), *clip("1"), "boxed", "n", 1, init)
                                       : duplicateClip(runtime(), *clip("1.s"), "d", 2 + kScriptDepthOffset, init);
        // Exactly one removal proves that the conversion ran on the new clip; without this check a
        // creation that failed for another reason would also answer null.
        EXPECT_EQ(removed, 1);
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(clip("1.n"), nullptr);
        EXPECT_EQ(clip("1.d"), nullptr);
    }

    // A member bound to a text-field variable is copied as the value it holds (null: the movie's setting).
    ScriptObject* bound = newObject();
    ScriptVariable* slot = bound->setVariable(name("_focusrect"), ScriptAtom::null(), 0);
    ASSERT_NE(slot, nullptr);
    bound->bindSlot(*slot, name("_level0:score"));
    // Makes sure the slot really holds a bound value; with a plain null in it the checks below
    // would pass without testing the copy.
    ASSERT_EQ(slot->value.tag(), ScriptAtom::kBoundTag);
    // The order matters: the first pass attaches "b", which the second pass then duplicates.
    for (Method method : {Method::kAttachMovie, Method::kDuplicateMovieClip}) {
        const ScriptAtom made = method == Method::kAttachMovie
                                    ? call("1", method, {text("boxed"), text("b"), number(3), objectValue(bound)})
                                    : call("1.b", method, {text("b2"), number(4), objectValue(bound)});
        ScriptThread* timeline = made.toScriptThread();
        ASSERT_NE(timeline, nullptr);
        // -1 is the setting that null stands for, so the bound member was read through to its
        // value.
        EXPECT_EQ(timeline->rootObject()->focusRect(), -1);
    }
}

}  // namespace movieclip_natives_test
}  // namespace lumio::testing

namespace lumio::testing {
namespace movieclip_natives_test {

TEST_F(LegacyMovieClipNativesTest, FiltersRoundTripAsLegacyFilterObjects) {
    constexpr uint32_t kBlurFilterClass = 1102;
    (void)defineClass("lumio.filters", "BlurFilter");
    ScriptObject* blur = newObject();
    (void)callNative(kBlurFilterClass, 0, objectValue(blur), {number(4), number(6), number(1)}, true, level1_);
    // Answers -1 when the getter gives no array, which keeps that apart from an empty array.
    const auto filterCount = [&] {
        ScriptObject* array = NativeCallRecord::objectOfValue(call("1.s", Method::kGetFilters, {}));
        return array != nullptr ? array->getLength() : -1;
    };
    // A clip without filters still answers an array, of length 0.
    EXPECT_EQ(filterCount(), 0);
    // Elements that are no filter objects are left out.
    (void)call("1.s", Method::kSetFilters, {objectValue(newArray({objectValue(blur), number(3), objectValue(newObject())}))});
    EXPECT_EQ(filterCount(), 1);
    // Caching was not requested here; the filter alone turns it on, and clearing the filters below
    // turns it off again.
    EXPECT_TRUE(nodeOf("1.s").cachesAsBitmap);
    EXPECT_TRUE(call("1.s", Method::kGetCacheAsBitmap, {}).toBoolean(runtime()));
    ScriptObject* copy = NativeCallRecord::objectOfValue(NativeCallRecord::objectOfValue(call("1.s", Method::kGetFilters, {}))
                                                              ->findSlot(runtime().nameForIndex(0))
                                                              ->value);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, blur);  // a new object each time
    // The copy has to be the same kind of filter, though it is another object.
    EXPECT_EQ(copy->kindByte(), blur->kindByte());
    (void)call("1.s", Method::kSetFilters, {text("none")});
    // A value that is no array removes the filters already set.
    EXPECT_EQ(filterCount(), 0);
    EXPECT_FALSE(nodeOf("1.s").cachesAsBitmap);
}

}  // namespace movieclip_natives_test
}  // namespace lumio::testing
