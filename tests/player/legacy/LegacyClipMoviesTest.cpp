#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/list/ActionList.h"
#include "display/list/BlendMode.h"
#include "display/list/ChildList.h"
#include "display/list/NodeCacheTarget.h"
#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "display/list/TimelineRegistry.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/ProcessGlobals.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyMovieClipLoader.h"
#include "player/legacy/natives/LegacyObjectNatives.h"
#include "player/legacy/natives/LegacyPendingRequest.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ClipActions.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "api/display/ClipMovies.h"
#include "player/vm/LevelMovies.h"
#include "render/window/BitmapFilter.h"
#include "tests/player/legacy/LegacyLoadsFixture.h"
#include "tests/player/movie/MovieBuilder.h"
#include "text/classic/RichEdit.h"

namespace lumio::testing {
namespace {

constexpr uint32_t kObjectClassId = 101;
constexpr uint32_t kMovieClipLoaderClassId = 112;
constexpr const char* kLoaderEvents[] = {"onLoadStart", "onLoadProgress", "onLoadComplete", "onLoadInit",
                                         "onLoadError"};

// Movies loaded into clips through a movie-clip loader, on a real player, from the loopback server.
class LegacyClipMoviesTest : public LegacyServedLoadsFixture {
protected:
    void SetUp() override {
        LegacyServedLoadsFixture::SetUp();
        // The clip sits 100 twips to the right.
        loadMovie(8, [](MovieBuilder& movie) { movie.move(1, MovieBuilder::kMatrixTx100); });
        remote_ = contextOf("http://site.lan/m.lmv");
        // The movie showing the clip is the sender's.
        vm_->rootContext = remote_;
        // The loaded movie: a sprite named "inner" at depth 3 in its first frame, then a second frame.
        MovieBuilder loaded(8, false);
        loaded.defineSprite(MovieBuilder::kSpriteId).place(MovieBuilder::kSpriteId, 3, "inner").showFrame().showFrame();
        const std::vector<uint8_t> bytes = loaded.bytes();
        std::ofstream(server_.folder() / "loaded.lmv", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        loadedSize_ = bytes.size();
    }
    // A movie-clip loader whose events are heard, held by the holder.
    ScriptObject* newLoader(RCScriptAtom& holder) {
        const ScriptAtom loader = construct(kMovieClipLoaderClassId, static_cast<uint32_t>(MovieClipLoaderMethod::kConstructor));
        holder.assign(loader);
        ScriptObject* object = NativeCallRecord::objectOfValue(loader);
        for (const char* event : kLoaderEvents) listen(*object, event);
        // The class's broadcaster method, which its prototype would carry.
        ScriptAtom broadcast;
        EXPECT_TRUE(runtime().makeNativeFunction(kObjectClassId, static_cast<uint32_t>(LegacyObjectMethod::kBroadcastMessage),
                                                 false, &broadcast));
        (void)object->setVariable(runtime().internName("broadcastMessage"), broadcast, 0);
        return object;
    }
    // loader.loadClip(server + path, target) from the sender's context (none: the remote movie's), then
    // frames until the loader heard "onLoadInit" or "onLoadError", or, when none is awaited, ten frames.
    void loadClip(ScriptObject& loader, const std::string& path, ScriptAtom target, SecurityContext* sender = nullptr,
                  bool awaitEnd = true) {
        EXPECT_TRUE(callLoader(loader, MovieClipLoaderMethod::kLoadClip, {text((server_.url() + path).c_str()), target},
                               sender)
                        .toBoolean(runtime()))
            << path;
        if (awaitEnd) {
            runUntilHeard({"onLoadInit", "onLoadError"});
            return;
        }
        for (int frame = 0; frame < 10; ++frame) {
            player_->processMessages(10);
            player_->doPlay(false);
        }
    }
    // The loader's method called from the sender's context (none: the remote movie's).
    ScriptAtom callLoader(ScriptObject& loader, MovieClipLoaderMethod method, const std::vector<ScriptAtom>& args,
                          SecurityContext* sender = nullptr) {
        ScriptAtom self;
        self.makeObject(&loader);
        runtime().setCurrentSecurityContext(sender != nullptr ? sender : remote_);
        const ScriptAtom answer = callNative(kMovieClipLoaderClassId, static_cast<uint32_t>(method), self, args);
        runtime().setCurrentSecurityContext(nullptr);
        return answer;
    }
    // Frames until the last event heard is "onLoadInit", or 5 s passed.
    void awaitLastInit() {
        runUntil([this] {
            player_->doPlay(false);
            return !heard().empty() && heard().back().starts_with("onLoadInit");
        });
    }
    // The events of a load of the loaded movie whose clip shows as clip until the init.
    [[nodiscard]] std::vector<std::string> eventsOfALoad(const std::string& clip) const {
        const std::string size = std::to_string(loadedSize_);
        return {"onLoadStart(" + clip + ")", "onLoadProgress(" + clip + ", " + size + ", " + size + ")",
                "onLoadComplete(" + clip + ", 200)", "onLoadInit(clip)"};
    }
    [[nodiscard]] SObject* childAt(int32_t depth) {
        for (SObject* child = rootTimeline().rootObject()->firstChild(); child != nullptr; child = child->nextSibling()) {
            if (child->depth == depth) return child;
        }
        return nullptr;
    }

    // The shown movie's clip becomes a sprite holding a shape of 20 x 10 pixels, placed with the clip
    // actions.
    void loadShapedClip(const std::vector<uint8_t>& actions) {
        loadMovie(8, [&](MovieBuilder& movie) {
            defineShapedSprite(movie).remove(1).placeWithClipActions(kShapedSprite, 1, "clip", actions);
        });
        vm_->rootContext = remote_;
    }
    // A sprite holding a shape of 20 x 10 pixels.
    static constexpr uint16_t kShapedSprite = 3;
    static MovieBuilder& defineShapedSprite(MovieBuilder& movie) {
        // Bounds 0..400 x 0..200 twips (10-bit fields), no styles, an empty shape.
        const std::vector<uint8_t> shape = {MovieBuilder::kShapeId, 0, 0x50, 0x00, 0xC8, 0x00, 0x06, 0x40, 0, 0, 0, 0};
        // One frame placing the shape at depth 1: PlaceObject2 (5 bytes), ShowFrame, End.
        const std::vector<uint8_t> sprite = {kShapedSprite, 0, 1, 0, 0x85, 0x06, 0x02, 1, 0, MovieBuilder::kShapeId, 0,
                                             0x40, 0x00, 0x00, 0x00};
        return movie.tag(MovieBuilder::kDefineShape, shape).tag(MovieBuilder::kDefineSprite, sprite);
    }
    // The node's "_width" x "_height".
    [[nodiscard]] std::string sizeOf(SObject& node) {
        const auto number = [&](const char* name) {
            return runtime().getClipNumber(node, runtime().builtinPropertyIndex(runtime().internName(name)));
        };
        return std::to_string(static_cast<int>(number("_width"))) + "x" + std::to_string(static_cast<int>(number("_height")));
    }

    SecurityContext* remote_ = nullptr;
    std::size_t loadedSize_ = 0;
};

// The loaded movie takes the clip's place: same name, depth and matrix, the loaded movie's children
// and timeline; the loader hears start, progress with the file's size, completion with the status,
// then init once the first frame played.
TEST_F(LegacyClipMoviesTest, ALoadedMovieReplacesTheClipKeepingItsNameAndDepth) {
    const SObject* before = clipNode();
    const MATRIX placed = before->matrix;
    ASSERT_EQ(placed.tx, 100);
    ScopedRCScriptAtom holder;
    ScriptObject* loader = newLoader(holder);
    loadClip(*loader, "/loaded.lmv", text("/clip"));

    const std::string size = std::to_string(loadedSize_);
    EXPECT_EQ(heard(), eventsOfALoad("clip"));
    SObject* replaced = childAt(1);
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, before);
    EXPECT_EQ(replaced->name, "clip");
    EXPECT_EQ(replaced->matrix.tx, placed.tx);
    auto* timeline = dynamic_cast<ScriptThread*>(replaced->timeline());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->rootObject(), replaced);
    EXPECT_EQ(timeline->movie().url(), server_.url() + "/loaded.lmv");
    ASSERT_NE(replaced->firstChild(), nullptr);
    EXPECT_EQ(replaced->firstChild()->name, "inner");
    EXPECT_EQ(replaced->firstChild()->depth, 3);
    // The loader's progress answer is the loaded movie's.
    ScriptAtom self;
    self.makeObject(loader);
    ScriptObject* progress = NativeCallRecord::objectOfValue(callNative(
        kMovieClipLoaderClassId, static_cast<uint32_t>(MovieClipLoaderMethod::kGetProgress), self, {text("/clip")}));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(member(*progress, "bytesLoaded"), size);
    EXPECT_EQ(member(*progress, "bytesTotal"), size);

    // Unloading leaves an empty clip in the same place, under the same name.
    runtime().setCurrentSecurityContext(remote_);
    EXPECT_TRUE(callNative(kMovieClipLoaderClassId, static_cast<uint32_t>(MovieClipLoaderMethod::kUnloadClip), self,
                           {text("/clip")})
                    .toBoolean(runtime()));
    runtime().setCurrentSecurityContext(nullptr);
    SObject* emptied = childAt(1);
    ASSERT_NE(emptied, nullptr);
    EXPECT_NE(emptied, replaced);
    EXPECT_EQ(emptied->name, "clip");
    EXPECT_EQ(emptied->matrix.tx, placed.tx);
    EXPECT_EQ(emptied->firstChild(), nullptr);
}

// A target path in dot form names the clip as its slash path does.
TEST_F(LegacyClipMoviesTest, ADotPathTargetNamesTheClip) {
    const SObject* before = clipNode();
    ScopedRCScriptAtom holder;
    ScriptObject* loader = newLoader(holder);
    loadClip(*loader, "/loaded.lmv", text("_level0.clip"));
    EXPECT_EQ(heard(), eventsOfALoad("clip"));
    SObject* replaced = childAt(1);
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced, before);
    EXPECT_EQ(replaced->name, "clip");
    ASSERT_NE(replaced->firstChild(), nullptr);
    EXPECT_EQ(replaced->firstChild()->name, "inner");
}

// A filter list of one filter that is never run (these players draw nothing).
class UnrunFilters final : public NodeFilterList, private BitmapFilter {
public:
    [[nodiscard]] const std::vector<const BitmapFilter*>& filters() const override { return view_; }

private:
    bool filterRect(const SRECT& in, SRECT& out, int32_t, double) const override {
        out = in;
        return true;
    }
    void apply(BitmapSurface&, const SRECT&, BitmapSurface&, const SRECT&) const override {}
    [[nodiscard]] const char* name() const override { return "unrun"; }

    std::vector<const BitmapFilter*> view_{this};
};

// From content version 9 the node taking the clip's place keeps the clip's blend mode, cache-as-bitmap
// setting and filters; the node of version 8 content has none of them.
TEST_F(LegacyClipMoviesTest, VersionNineContentKeepsTheClipsRenderingSettings) {
    const auto multiply = static_cast<uint8_t>(BlendMode::Multiply);
    const std::shared_ptr<const NodeFilterList> filters = std::make_shared<UnrunFilters>();
    for (const uint8_t version : {8, 9}) {
        loadMovie(version);
        vm_->rootContext = remote_;
        SObject& clip = *clipNode();
        clip.setBlendMode(multiply);
        (void)setNodeCacheReason(clip, kCacheReasonCacheAsBitmap, true);
        setNodeFilters(clip, filters);
        heard().clear();
        ScopedRCScriptAtom holder;
        ScriptObject* loader = newLoader(holder);
        loadClip(*loader, "/loaded.lmv", text("/clip"));
        ASSERT_EQ(heard(), eventsOfALoad("clip")) << int{version};
        SObject* replaced = childAt(1);
        ASSERT_NE(replaced, nullptr);
        const bool kept = version >= 9;
        EXPECT_EQ(replaced->auxiliary().blendMode, kept ? multiply : PlacementRecord::kNormalBlendMode) << int{version};
        const NodeRenderingState* state = nodeCacheTargetIfAny(*replaced);
        EXPECT_EQ(state != nullptr && (state->cacheReasons & kCacheReasonCacheAsBitmap) != 0, kept) << int{version};
        EXPECT_EQ(state != nullptr ? state->filters : nullptr, kept ? filters : nullptr) << int{version};
    }
}

// The movie's placeholder stands in the clip's bounds (a shape of 20 x 10 pixels inside the clip's
// sprite) until the movie arrives, then measures as the movie; its timeline answers the clip's clip
// actions: the load record's actions (2 0) are not queued at the replacement (version 8 content) but
// once a frame of the movie arrived.
TEST_F(LegacyClipMoviesTest, TheMoviesNodeTakesTheClipsBoundsAndClipActions) {
    loadShapedClip(
        clipActionList(8, {{clipEventMask(ClipEvent::Load), {2, 0}}, {clipEventMask(ClipEvent::MouseDown), {7, 0}}}));
    SObject* clip = clipNode();
    ASSERT_EQ(sizeOf(*clip), "20x10");
    const uint32_t events = clipTimeline().clipActions().allEvents();
    ASSERT_EQ(events, clipEventMask(ClipEvent::Load) | clipEventMask(ClipEvent::MouseDown));
    const ActionList& frameActions = content_->timelineRegistry().actionList(TimelineRegistry::kFrameActions);

    ScopedRCScriptAtom holder;
    ScriptObject* loader = newLoader(holder);
    ASSERT_TRUE(callLoader(*loader, MovieClipLoaderMethod::kLoadClip,
                           {text((server_.url() + "/loaded.lmv").c_str()), text("/clip")})
                    .toBoolean(runtime()));
    SObject* replaced = childAt(1);
    ASSERT_NE(replaced, nullptr);
    ASSERT_NE(replaced, clip);
    EXPECT_EQ(sizeOf(*replaced), "20x10");
    auto* timeline = dynamic_cast<ScriptThread*>(replaced->timeline());
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->clipActions().allEvents(), events);
    EXPECT_EQ(frameActions.head(), nullptr);
    // The whole movie in and admitted, no frame played: the load actions are queued for its timeline.
    runUntil([&] { return frameActions.head() != nullptr; });
    EXPECT_TRUE(timeline->movie().allBytesPresent());
    EXPECT_LT(timeline->currentFrame(), 0);
    const ActionEntry* load = frameActions.head();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->timeline.get(), timeline);
    EXPECT_EQ(load->code[0], 2);
    EXPECT_EQ(load->next, nullptr);
    runUntilHeard({"onLoadInit", "onLoadError"});
    ASSERT_EQ(heard(), eventsOfALoad("clip"));
    ASSERT_EQ(childAt(1), replaced);
    EXPECT_EQ(sizeOf(*replaced), "0x0");  // the loaded movie shows one empty sprite

    // A movie shorter than its header says fails and its node goes back to the parent's timeline; a
    // later load by the same target path reaches that node, and its movie still carries the clip's clip
    // actions.
    std::filesystem::copy_file(server_.folder() / "loaded.lmv", server_.folder() / "short.lmv");
    std::filesystem::resize_file(server_.folder() / "short.lmv", loadedSize_ - 2);
    heard().clear();
    loadClip(*loader, "/short.lmv", text("/clip"));
    ASSERT_FALSE(heard().empty());
    EXPECT_TRUE(heard().back().starts_with("onLoadError")) << heard().back();
    SObject* failed = childAt(1);
    ASSERT_NE(failed, nullptr);
    ASSERT_NE(failed->timeline(), nullptr);
    ASSERT_NE(static_cast<const SObject*>(dynamic_cast<ScriptThread&>(*failed->timeline()).rootObject()), failed);
    // The path reaches "clip" through the node the failed load left: the load goes into that place,
    // and level 0 keeps its movie.
    const SObject* root = rootTimeline().rootObject();
    heard().clear();
    loadClip(*loader, "/loaded.lmv", text("/clip"));
    EXPECT_EQ(heard(), eventsOfALoad("clip"));
    EXPECT_EQ(rootTimeline().rootObject(), root);
    SObject* reloadedNode = childAt(1);
    ASSERT_NE(reloadedNode, nullptr);
    ASSERT_NE(reloadedNode, failed);
    EXPECT_EQ(reloadedNode->name, "clip");
    ASSERT_NE(reloadedNode->firstChild(), nullptr);
    auto* reloaded = dynamic_cast<ScriptThread*>(reloadedNode->timeline());
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->rootObject(), reloadedNode);
    EXPECT_EQ(reloaded->clipActions().allEvents(), events);
}

// A load that ends without a movie leaves an empty clip that no longer measures as the clip it
// replaced: a missing movie, one shorter than its header says, and an unload (an empty URL).
TEST_F(LegacyClipMoviesTest, AnEmptiedClipTakesNoBoundsFromTheClipItReplaced) {
    std::filesystem::copy_file(server_.folder() / "loaded.lmv", server_.folder() / "short.lmv");
    std::filesystem::resize_file(server_.folder() / "short.lmv", loadedSize_ - 2);
    for (const char* path : {"/missing.lmv", "/short.lmv", ""}) {
        loadShapedClip({});
        ASSERT_EQ(sizeOf(*clipNode()), "20x10") << path;
        SObject* emptied = nullptr;
        if (*path == '\0') {
            emptied = content_->clipMovies().unload(*clipNode());
        } else {
            heard().clear();
            ScopedRCScriptAtom holder;
            ScriptObject* loader = newLoader(holder);
            (void)callLoader(*loader, MovieClipLoaderMethod::kLoadClip, {text((server_.url() + path).c_str()), text("/clip")});
            emptied = childAt(1);
            ASSERT_NE(emptied, nullptr) << path;
            EXPECT_EQ(sizeOf(*emptied), "20x10") << path << ": while the load runs";
            runUntilHeard({"onLoadError"});
            ASSERT_FALSE(heard().empty()) << path;
        }
        ASSERT_NE(emptied, nullptr) << path;
        for (int frame = 0; frame < 2; ++frame) player_->doPlay(false);
        EXPECT_EQ(emptied->firstChild(), nullptr) << path;
        EXPECT_EQ(sizeOf(*emptied), "0x0") << path;
    }
}

// A single name in a load target is relative to the calling clip, for the node a failed load left too:
// from "/clip", "sub" names the failed "/clip/sub", never the failed "sub" of the root, in slash form,
// and keeps the request a load into a clip. A progress query by path reaches each failed node, and a
// reload by "/clip/sub" lands on that one alone.
TEST_F(LegacyClipMoviesTest, ANameReachesTheFailedLoadUnderTheCallingClip) {
    constexpr uint16_t kHolder = 4;
    loadMovie(8, [](MovieBuilder& movie) {
        // The holder sprite: its id, one frame, its tags (after the 13-byte file header) and End.
        MovieBuilder inner(5, false);
        inner.place(MovieBuilder::kSpriteId, 1, "sub").showFrame();
        const std::vector<uint8_t> innerBytes = inner.bytes();
        std::vector<uint8_t> holder = {MovieBuilder::lo(kHolder), 0, 1, 0};
        holder.insert(holder.end(), innerBytes.begin() + 13, innerBytes.end());
        movie.tag(MovieBuilder::kDefineSprite, holder).remove(1).place(kHolder, 1, "clip").place(MovieBuilder::kSpriteId, 2, "sub");
    });
    vm_->rootContext = remote_;
    std::filesystem::copy_file(server_.folder() / "loaded.lmv", server_.folder() / "short.lmv");
    std::filesystem::resize_file(server_.folder() / "short.lmv", loadedSize_ - 2);
    ScopedRCScriptAtom holder;
    ScriptObject* loader = newLoader(holder);
    for (const char* target : {"/sub", "/clip/sub"}) {
        heard().clear();
        loadClip(*loader, "/short.lmv", text(target));
        ASSERT_FALSE(heard().empty()) << target;
        ASSERT_TRUE(heard().back().starts_with("onLoadError")) << heard().back();
    }
    SObject* failedUnderClip = clipNode()->firstChild();
    SObject* failedUnderRoot = childAt(2);
    ASSERT_NE(failedUnderClip, nullptr);
    ASSERT_TRUE(isFailedMovieNode(*failedUnderClip));
    ASSERT_TRUE(isFailedMovieNode(*failedUnderRoot));
    int32_t flags = LegacyPendingRequest::kNoWindow;
    char* path = runtime().normalizeLoadTarget(stringDuplicate("sub"), &clipTimeline(), &flags);
    EXPECT_STREQ(path, "/clip/sub");
    EXPECT_EQ(flags, LegacyPendingRequest::kNoWindow);
    pelgc::systemFree(path);
    // A progress query by each path reaches its failed node's movie, cut two bytes short.
    for (const char* target : {"/sub", "/clip/sub"}) {
        double loaded = 0;
        double total = 0;
        ASSERT_TRUE(runtime().movieLoadProgress(target, &loaded, &total)) << target;
        EXPECT_EQ(loaded, static_cast<double>(loadedSize_ - 2)) << target;
    }
    heard().clear();
    loadClip(*loader, "/loaded.lmv", text("/clip/sub"));
    ASSERT_FALSE(heard().empty());
    EXPECT_TRUE(heard().back().starts_with("onLoadInit")) << heard().back();
    SObject* reloaded = clipNode()->firstChild();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->name, "sub");
    EXPECT_FALSE(isFailedMovieNode(*reloaded));
    EXPECT_NE(reloaded->firstChild(), nullptr);
    EXPECT_EQ(reloaded->nextSibling(), nullptr);
    EXPECT_EQ(childAt(2), failedUnderRoot);
    EXPECT_TRUE(isFailedMovieNode(*failedUnderRoot));
}

// A load into a level reports to the loader too; the level's root clip exists from its first frame.
// The root movie (streamed whole before its first frame) and the level each send their load event to
// their root clip the frame after it was placed, once: an onLoad handler script gave the clip by then
// is queued.
TEST_F(LegacyClipMoviesTest, ALevelLoadReportsToTheLoader) {
    const ActionList& frameActions = content_->timelineRegistry().actionList(TimelineRegistry::kFrameActions);
    const auto loadHandlerCalls = [&](ScriptThread& timeline) {
        ScriptObject* clip = runtime().legacyObjectOf(timeline);
        clip->setBaseSecurityContext(remote_);
        listen(*clip, "onLoad");
        // Two frames' timeline steps, their queued actions kept.
        content_->advanceTimelines();
        content_->advanceTimelines();
        const int32_t loadIndex = clipEventBitIndex(clipEventMask(ClipEvent::Load));
        int calls = 0;
        for (const ActionEntry* entry = frameActions.head(); entry != nullptr; entry = entry->next) {
            calls += entry->timeline.get() == &timeline && entry->eventIndex == loadIndex ? 1 : 0;
        }
        return calls;
    };
    ASSERT_EQ(rootTimeline().currentFrame(), 0);
    EXPECT_EQ(loadHandlerCalls(rootTimeline()), 1);
    ScopedRCScriptAtom holder;
    ScriptObject* loader = newLoader(holder);
    ScriptAtom level;
    level.makeInt(5, runtime());
    loadClip(*loader, "/loaded.lmv", level);
    EXPECT_EQ(heard(), eventsOfALoad("undefined"));
    ASSERT_NE(content_->levelMovies().rootOf(5), nullptr);
    EXPECT_EQ(content_->levelMovies().rootOf(5)->firstChild()->name, "inner");
    auto* levelTimeline = dynamic_cast<ScriptThread*>(content_->levelMovies().rootOf(5)->timeline());
    ASSERT_NE(levelTimeline, nullptr);
    ASSERT_EQ(levelTimeline->currentFrame(), 0);
    EXPECT_EQ(loadHandlerCalls(*levelTimeline), 1);
}

// Two loads into one level in one frame: the first stops when the second takes the level, and each
// loader hears its own load.
TEST_F(LegacyClipMoviesTest, TwoLevelLoadsInOneFrameReportToTheirOwnLoaders) {
    std::filesystem::copy_file(server_.folder() / "loaded.lmv", server_.folder() / "other.lmv");
    ScopedRCScriptAtom firstHolder;
    ScopedRCScriptAtom secondHolder;
    ScriptObject* first = newLoader(firstHolder);
    ScriptObject* second = newLoader(secondHolder);
    ScriptAtom level;
    level.makeInt(5, runtime());
    (void)callLoader(*first, MovieClipLoaderMethod::kLoadClip, {text((server_.url() + "/loaded.lmv").c_str()), level});
    (void)callLoader(*second, MovieClipLoaderMethod::kLoadClip, {text((server_.url() + "/other.lmv").c_str()), level});
    awaitLastInit();
    std::vector<std::string> expected = eventsOfALoad("undefined");
    expected.insert(expected.begin(), "onLoadError(undefined, 'URLNotFound', 0)");
    EXPECT_EQ(heard(), expected);
    ASSERT_NE(content_->levelMovies().find(5), nullptr);
    EXPECT_EQ(content_->levelMovies().find(5)->url(), server_.url() + "/other.lmv");
}

// Images made by ImageMagick load into the clip as movies showing the picture.
TEST_F(LegacyClipMoviesTest, ImagesLoadIntoTheClip) {
    for (const char* name : {"picture.png", "picture.jpg"}) {
        const std::string command = "convert -size 6x4 xc:red " + (server_.folder() / name).string();
        ASSERT_EQ(std::system(command.c_str()), 0) << name;
        heard().clear();
        ScopedRCScriptAtom holder;
        ScriptObject* loader = newLoader(holder);
        loadClip(*loader, std::string("/") + name, text("/clip"));
        ASSERT_FALSE(heard().empty()) << name;
        EXPECT_EQ(heard().front(), "onLoadStart(clip)") << name;
        EXPECT_EQ(heard().back(), "onLoadInit(clip)") << name;
        SObject* replaced = childAt(1);
        ASSERT_NE(replaced, nullptr);
        EXPECT_EQ(replaced->name, "clip") << name;
        EXPECT_NE(replaced->firstChild(), nullptr) << name << ": the picture is shown";
    }
}

// The images of a legacy field's HTML text, each under the field at the next free depth, named by its
// id and masked by a clip beside the field: a clip the movie exports, at its own size; a picture (made
// by ImageMagick) loaded from the server into an empty clip, which takes the picture's size when it
// arrives, or is scaled to the size the markup gives; a local file the remote movie may not read, whose
// empty clip stays empty and unmasked (a loaded image is masked when its content arrives). Replacing
// the text twice over, the first loads overtaken, leaves the new text's images and masks alone;
// removing the field removes its masks. Fields of application content and of content without a
// sandbox make no images.
TEST_F(LegacyClipMoviesTest, ALegacyFieldsImagesComeFromItsLibraryAndItsSandboxsLoads) {
    constexpr uint16_t kDefineEditText = 37;
    constexpr uint16_t kExportAssets = 56;
    constexpr uint8_t kFieldId = 7;
    const std::string picture = (server_.folder() / "pic.png").string();
    ASSERT_EQ(std::system(("convert -size 6x4 xc:red " + picture).c_str()), 0);
    const std::string served = server_.url() + "/pic.png";
    const std::string html = "<img src='shaped' id='lib'>one<img src='" + served + "' id='pic'>two<img src='file://" +
                             picture + "' id='local' width='5' height='5'>three<img src='" + served +
                             "' id='sized' width='12' height='2'>four";
    // A 100 x 20 pixel multiline, wrapping HTML field in device fonts.
    std::vector<uint8_t> field = {kFieldId, 0,
                                  /* RECT 0..2000 x 0..400 twips */ 0x60, 0x00, 0x3E, 0x80, 0x00, 0x0C, 0x80,
                                  /* HasText | WordWrap | Multiline */ 0xE0, /* HTML */ 0x02,
                                  /* no variable */ 0};
    field.insert(field.end(), html.begin(), html.end());
    field.push_back(0);
    const struct {
        const char* sandbox;
        SecurityContext* context;
        bool makesImages;
    } rows[] = {{"remote", remote_, true}, {"application", contextOf("app:/m.lmv"), false}, {"none", nullptr, false}};
    for (const auto& row : rows) {
        // The field comes in the second frame, once the movie's context is set.
        loadMovie(8, [&](MovieBuilder& movie) {
            defineShapedSprite(movie)
                .tag(kExportAssets, {1, 0, kShapedSprite, 0, 's', 'h', 'a', 'p', 'e', 'd', 0})
                .showFrame()
                .tag(kDefineEditText, field)
                .place(kFieldId, 2, "field");
        });
        vm_->rootContext = row.context;
        player_->doPlay(false);
        rootTimeline().stop();
        SObject* fieldNode = childAt(2);
        ASSERT_NE(fieldNode, nullptr) << row.sandbox;
        classic::RichEdit* engine = runtime().textFieldEngine(*fieldNode);
        ASSERT_NE(engine, nullptr) << row.sandbox;
        if (!row.makesImages) {
            EXPECT_TRUE(engine->images().empty()) << row.sandbox;
            EXPECT_EQ(fieldNode->firstChild(), nullptr) << row.sandbox;
            continue;
        }
        const auto imageAt = [&](int32_t depth) { return ChildList::atDepth(*fieldNode, depth); };
        const auto loadImages = [&] {
            runUntil([&] {
                player_->doPlay(false);
                return engine->images().size() == 4 && engine->images()[1].loaded && engine->images()[3].loaded;
            });
        };
        // The names of the field's children, and of the masks beside it.
        const auto shown = [&] {
            std::string names;
            for (SObject* child = fieldNode->firstChild(); child != nullptr; child = child->nextSibling()) {
                names += child->name + " ";
            }
            for (SObject* c = rootTimeline().rootObject()->firstChild(); c != nullptr; c = c->nextSibling()) {
                if (c->depth > 10000) names += c->name + " ";
            }
            return names;
        };
        const std::string everyImage = "lib pic local sized clipper-o-Depth1 clipper-o-Depth2 clipper-o-Depth4 ";
        loadImages();
        ASSERT_EQ(engine->images().size(), 4u);
        const std::vector<std::string> names = {"lib", "pic", "local", "sized"};
        for (int32_t depth = 1; depth <= 4; ++depth) {
            SObject* image = imageAt(depth);
            ASSERT_NE(image, nullptr) << depth;
            EXPECT_EQ(image->name, names[depth - 1]);
            SObject* clipper = image->maskPartner();
            if (depth == 3) {
                EXPECT_EQ(clipper, nullptr) << "the refused file";
                continue;
            }
            ASSERT_NE(clipper, nullptr) << image->name;
            EXPECT_EQ(clipper->parent(), rootTimeline().rootObject()) << image->name;
            EXPECT_EQ(clipper->depth, depth + 10000) << image->name;
            EXPECT_EQ(clipper->name, "clipper-o-Depth" + std::to_string(depth));
        }
        EXPECT_EQ(shown(), everyImage);
        // The library clip keeps its size and floats at the left edge, its space from it.
        EXPECT_EQ(sizeOf(*imageAt(1)), "20x10");
        EXPECT_EQ(imageAt(1)->matrix.tx, 8 * 20);
        // The picture gave its image its size; the refused file shows nothing.
        EXPECT_EQ(engine->images()[1].width, 6);
        EXPECT_EQ(engine->images()[1].height, 4);
        EXPECT_EQ(imageAt(3)->firstChild(), nullptr);
        EXPECT_FALSE(engine->images()[2].loaded);
        // A picture with a given size is scaled to it, 6 x 4 pixels to 12 x 2, and so is the 12 x 2
        // rectangle its clip holds: together they span 12 x 4 pixels, shown at 24 x 2.
        EXPECT_EQ(sizeOf(*imageAt(4)), "24x2");
        EXPECT_EQ(engine->images()[3].width, 12);
        // The text set twice: the images of the first setting go before their loads arrive.
        ASSERT_TRUE(engine->setText(html, true));
        ASSERT_TRUE(engine->setText(html, true));
        loadImages();
        EXPECT_EQ(shown(), everyImage) << "the text replaced";
        EXPECT_EQ(sizeOf(*imageAt(4)), "24x2");
        ASSERT_NE(Placement::removeObjectAtDepth(*rootTimeline().rootObject(), 2), nullptr);
        EXPECT_EQ(shown(), "") << "the field removed";
    }
}

// Two fields side by side, each with an exported clip as its image at depth 1, name their masks
// alike: the mask of the field whose text loses its image goes, and the other field's stays, and
// goes with its image once that has moved to another depth.
TEST_F(LegacyClipMoviesTest, AFieldLosingItsImageLeavesTheMaskOfItsNeighboursImage) {
    constexpr uint16_t kDefineEditText = 37;
    constexpr uint16_t kExportAssets = 56;
    constexpr uint8_t kFieldId = 7;
    const std::string html = "<img src='shaped' id='lib'>one";
    // A 100 x 20 pixel multiline, wrapping HTML field in device fonts.
    std::vector<uint8_t> field = {kFieldId, 0,
                                  /* RECT 0..2000 x 0..400 twips */ 0x60, 0x00, 0x3E, 0x80, 0x00, 0x0C, 0x80,
                                  /* HasText | WordWrap | Multiline */ 0xE0, /* HTML */ 0x02,
                                  /* no variable */ 0};
    field.insert(field.end(), html.begin(), html.end());
    field.push_back(0);
    loadMovie(8, [&](MovieBuilder& movie) {
        defineShapedSprite(movie)
            .tag(kExportAssets, {1, 0, kShapedSprite, 0, 's', 'h', 'a', 'p', 'e', 'd', 0})
            .showFrame()
            .tag(kDefineEditText, field)
            .place(kFieldId, 2, "first")
            .place(kFieldId, 3, "second");
    });
    vm_->rootContext = remote_;
    player_->doPlay(false);
    rootTimeline().stop();
    SObject* first = childAt(2);
    SObject* second = childAt(3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    SObject* secondImage = ChildList::atDepth(*second, 1);
    ASSERT_NE(secondImage, nullptr);
    SObject* secondMask = secondImage->maskPartner();
    ASSERT_NE(secondMask, nullptr);
    EXPECT_EQ(secondMask->name, "clipper-o-Depth1");
    ASSERT_TRUE(runtime().textFieldEngine(*first)->setText("plain", true));
    EXPECT_EQ(ChildList::atDepth(*first, 1), nullptr);
    EXPECT_EQ(secondImage->maskPartner(), secondMask);
    EXPECT_EQ(ChildList::atDepth(*rootTimeline().rootObject(), 10001), secondMask);
    // An image moved to another depth still takes its mask with it.
    ChildList::swapDepths(second, 1, second, 7);
    ASSERT_EQ(ChildList::atDepth(*second, 7), secondImage);
    ASSERT_TRUE(runtime().textFieldEngine(*second)->setText("plain", true));
    EXPECT_EQ(ChildList::atDepth(*rootTimeline().rootObject(), 10001), nullptr);
}

// A missing movie: the loader hears only the error, with "URLNotFound" and the status; the clip's
// place keeps its name, empty.
TEST_F(LegacyClipMoviesTest, AMissingMovieGivesTheLoadErrorAndAnEmptyClip) {
    ScopedRCScriptAtom holder;
    ScriptObject* loader = newLoader(holder);
    loadClip(*loader, "/missing.lmv", text("/clip"));
    EXPECT_EQ(heard(), (std::vector<std::string>{"onLoadError(clip, 'URLNotFound', 404)"}));
    SObject* replaced = childAt(1);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->name, "clip");
    EXPECT_EQ(replaced->firstChild(), nullptr);
}

// A movie whose bytes end before the length its header gives never plays: the load fails once the
// stream ended, after its start; the node it left is no clip of its own.
TEST_F(LegacyClipMoviesTest, AMovieShorterThanItsHeaderSaysFails) {
    const std::filesystem::path loaded = server_.folder() / "loaded.lmv";
    std::filesystem::resize_file(loaded, loadedSize_ - 2);
    ScopedRCScriptAtom holder;
    ScriptObject* loader = newLoader(holder);
    loadClip(*loader, "/loaded.lmv", text("/clip"));
    const std::string size = std::to_string(loadedSize_ - 2);
    EXPECT_EQ(heard(), (std::vector<std::string>{"onLoadStart(clip)", "onLoadProgress(clip, " + size + ", " + size + ")",
                                                 "onLoadError(undefined, 'LoadNeverCompleted', 200)"}));
    ASSERT_NE(childAt(1), nullptr);
    EXPECT_EQ(childAt(1)->firstChild(), nullptr);
}

// The loaded movie's URL: a relative one resolves against the URL of the content asking, not the root
// movie's; a movie that came through a redirect is the final URL's.
TEST_F(LegacyClipMoviesTest, TheLoadedMovieTakesTheResolvedAndRedirectedUrl) {
    std::filesystem::create_directories(server_.folder() / "sub");
    std::filesystem::copy_file(server_.folder() / "loaded.lmv", server_.folder() / "sub" / "loaded.lmv");
    SecurityContext* sender = contextOf(server_.url() + "/sub/m.lmv");
    vm_->rootContext = sender;
    const std::pair<std::string, std::string> cases[] = {
        {"loaded.lmv", server_.url() + "/sub/loaded.lmv"},
        {server_.url() + "/redirect/loaded.lmv", server_.url() + "/loaded.lmv"},
    };
    for (const auto& [url, final] : cases) {
        heard().clear();
        ScopedRCScriptAtom holder;
        ScriptObject* loader = newLoader(holder);
        (void)callLoader(*loader, MovieClipLoaderMethod::kLoadClip, {text(url.c_str()), text("/clip")}, sender);
        runUntilHeard({"onLoadInit", "onLoadError"});
        ASSERT_FALSE(heard().empty()) << url;
        EXPECT_EQ(heard().back(), "onLoadInit(clip)") << url;
        auto* timeline = dynamic_cast<ScriptThread*>(childAt(1)->timeline());
        ASSERT_NE(timeline, nullptr) << url;
        EXPECT_EQ(timeline->movie().url(), final) << url;
    }
}

// Refused loads leave the clip as it is and tell the loader "IllegalRequest": content that may not
// script the clip's movie, a URL the sender may not load.
TEST_F(LegacyClipMoviesTest, RefusedLoadsTellTheLoaderAndKeepTheClip) {
    SObject* before = clipNode();
    struct Case {
        const char* what;
        std::string url;
        const char* target;
        SecurityContext* sender;
        const char* heard;
    };
    const Case cases[] = {
        {"other content", server_.url() + "/loaded.lmv", "/clip", contextOf("http://other.lan/m.lmv"),
         "onLoadError(clip, 'IllegalRequest', 0)"},
        {"a local file", "file:///tmp/loaded.lmv", "/clip", remote_, "onLoadError(clip, 'IllegalRequest', 0)"},
    };
    for (const Case& row : cases) {
        heard().clear();
        ScopedRCScriptAtom holder;
        ScriptObject* loader = newLoader(holder);
        (void)callLoader(*loader, MovieClipLoaderMethod::kLoadClip, {text(row.url.c_str()), text(row.target)}, row.sender);
        EXPECT_EQ(heard(), std::vector<std::string>{row.heard}) << row.what;
        EXPECT_EQ(childAt(1), before) << row.what;
    }
}

// While the administrator's LocalFileReadDisable is on, local content loading a local movie is refused:
// into a clip as the URL rules refuse a load ("IllegalRequest"), into a level as a load that found
// nothing; with the switch off the movie loads.
TEST_F(LegacyClipMoviesTest, LocalFileReadDisableRefusesALocalMovie) {
    SecurityContext* local = contextOf("file:///d/m.lmv");
    vm_->rootContext = local;
    const std::string url = "file://" + (server_.folder() / "loaded.lmv").string();
    ScriptAtom level;
    level.makeInt(5, runtime());
    const struct {
        ScriptAtom target;
        const char* refused;
    } targets[] = {
        {text("/clip"), "onLoadError(clip, 'IllegalRequest', 0)"},
        {level, "onLoadError(undefined, 'URLNotFound', 0)"},
    };
    ProcessSettings& settings = player_->globals().settings();
    for (const auto& row : targets) {
        for (const bool disabled : {true, false}) {
            settings.localFileReadDisabled = disabled;
            heard().clear();
            ScopedRCScriptAtom holder;
            ScriptObject* loader = newLoader(holder);
            (void)callLoader(*loader, MovieClipLoaderMethod::kLoadClip, {text(url.c_str()), row.target}, local);
            runUntilHeard({"onLoadInit", "onLoadError"});
            ASSERT_FALSE(heard().empty()) << row.refused << disabled;
            EXPECT_EQ(heard().back(), disabled ? row.refused : "onLoadInit(clip)") << disabled;
        }
    }
    settings.localFileReadDisabled = false;
}

// A load whose clip is loaded again or unloaded before it arrives stops: its loader hears one error
// naming no clip and nothing after it, while the newer load reports as usual.
TEST_F(LegacyClipMoviesTest, ALoadSupersededByAnotherOrAnUnloadEndsOnce) {
    ScopedRCScriptAtom firstHolder;
    ScopedRCScriptAtom secondHolder;
    ScriptObject* first = newLoader(firstHolder);
    ScriptObject* second = newLoader(secondHolder);
    // Two loads into the clip in one frame.
    (void)callLoader(*first, MovieClipLoaderMethod::kLoadClip, {text((server_.url() + "/loaded.lmv").c_str()), text("/clip")});
    (void)callLoader(*second, MovieClipLoaderMethod::kLoadClip, {text((server_.url() + "/loaded.lmv").c_str()), text("/clip")});
    awaitLastInit();
    std::vector<std::string> expected = eventsOfALoad("clip");
    expected.insert(expected.begin(), "onLoadError(undefined, 'URLNotFound', 0)");
    EXPECT_EQ(heard(), expected);

    // A load, then an unload of its clip.
    heard().clear();
    (void)callLoader(*first, MovieClipLoaderMethod::kLoadClip, {text((server_.url() + "/loaded.lmv").c_str()), text("/clip")});
    EXPECT_TRUE(callLoader(*second, MovieClipLoaderMethod::kUnloadClip, {text("/clip")}).toBoolean(runtime()));
    for (int frame = 0; frame < 10; ++frame) {
        player_->processMessages(10);
        player_->doPlay(false);
    }
    EXPECT_EQ(heard(), (std::vector<std::string>{"onLoadError(undefined, 'URLNotFound', 0)"}));
    ASSERT_NE(childAt(1), nullptr);
    EXPECT_EQ(childAt(1)->firstChild(), nullptr);
}

}  // namespace
}  // namespace lumio::testing
