// A movie's scripts on a player's VM: the movies are composed by lmvc from script sources, pushed into
// a player's root movie in chunks and played frame by frame; what their scripts trace is the record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/core/PlayerTelemetry.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerMovieContent.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// The collector runs as in the engine (and on every allocation under PELGC_STRESS=1), with the
// marking invariant verified: what the frame queues and movie records hold must stay reachable.
class MovieScriptsTest : public PlayerVmFixture {
protected:
    pelgc::GCConfig config() const override {
        pelgc::GCConfig settings;
        settings.verifyMarking = true;
        return settings;
    }
    bool collectsOnItsOwn() const override { return true; }

    struct Run {
        std::vector<std::string> lines;
        std::optional<MovieFailure> failure;
        // The uncaught errors as the platform's trace output got them: text and stack trace.
        std::vector<std::string> platformTraces;
    };

    // Plays the movie at path for frames frames once per chunk size, each time as a new root movie of
    // a new player on one VM core, its bytes pushed in chunks of that size; per play the trace lines
    // and the failure that stopped the movie, if any. beforePlay, when given, runs before each play.
    std::vector<Run> playEach(const char* path, int32_t frames, const std::vector<std::size_t>& chunks,
                              bool interpret = true, const std::function<void()>& beforePlay = {}) {
        const std::vector<uint8_t> bytes = blockFile(path);
        std::vector<Run> runs;
        PlayerVmCore::Options options;
        options.interpretMovieBlocks = interpret;
        const std::string error = withCore(
            [&](PlayerVmCore& core) {
                for (const std::size_t chunk : chunks) {
                    if (beforePlay) beforePlay();
                    owner.lines.clear();
                    owner.platformTraces.clear();
                    // A player lives in the heap's own memory (its root covers it).
                    const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                    if (telemetryFlags != nullptr) {
                        player->setTelemetry(std::make_unique<FlagTelemetry>(*telemetryFlags));
                    }
                    PlayerMovieContent content(*player, &core, path);
                    owner.displayTree = &content;
                    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
                        content.pushData(bytes.data() + at, static_cast<int32_t>(std::min(chunk, bytes.size() - at)));
                    }
                    content.streamDone(true);
                    // The player's frame: the timelines' tags, then the queued script work.
                    for (int32_t frame = 0; frame < frames && content.rootMovie().status() == LoadStatus::Ok;
                         ++frame) {
                        content.advanceTimelines();
                        core.executeQueuedActions();
                    }
                    runs.push_back(Run{owner.lines, content.movieHost().rootMovieFailure(), owner.platformTraces});
                    owner.displayTree = nullptr;
                }
            },
            options);
        EXPECT_EQ(error, "");
        return runs;
    }

    Run play(const char* path, int32_t frames, bool interpret = true) {
        return playEach(path, frames, {4096}, interpret).front();
    }

    // Telemetry of a listening session that notes the flags written to it as "NAME=true".
    class FlagTelemetry final : public PlayerTelemetry {
    public:
        explicit FlagTelemetry(std::vector<std::string>& flags) : flags_(flags) {}
        bool isActive() const override { return true; }
        bool isSpanOpen() const override { return false; }
        void tick() override {}
        void beginSpan(std::string_view) override {}
        void endSpan(std::string_view) override {}
        void writeMarker(std::string_view) override {}
        void writeMetric(std::string_view, int64_t) override {}
        void writeMetric(std::string_view, std::string_view) override {}
        void writeFlag(std::string_view name, bool value) override {
            flags_.push_back(std::string(name) + (value ? "=true" : "=false"));
        }

    private:
        std::vector<std::string>& flags_;
    };

    ProcessGlobals globals;
    VirtualClock clock;
    // When set, each player's telemetry notes its flags here.
    std::vector<std::string>* telemetryFlags = nullptr;
};

using Lines = std::vector<std::string>;

// The document class is built at the first frame, its frame scripts run as their frames are shown,
// a class bound to a sprite is constructed when the sprite is placed (before the parent's frame
// script of that frame, which sees it as a named property), and the backward goto that replays the
// first frame hands its code block to the VM only once and keeps the sprite that frame placed (it is
// not constructed again).
TEST_F(MovieScriptsTest, DocumentClassAndFrameScriptsRunInOrder) {
    const Lines expected = {
        "block initialised",
        "constructed at frame 1 of 3",
        "Ball constructed as keeper, parent true",
        "frame 1 script",
        "Ball constructed as ball, parent true",
        "frame 3 script, ball [object Ball]",
        "frame 1 script",
        "Ball constructed as ball, parent true",
        "frame 3 script, ball [object Ball]",
    };
    const std::vector<std::size_t> chunks = {1, 13, 4096};
    const std::vector<Run> runs = playEach(MOVIE_TIMELINE, 8, chunks);
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].lines, expected) << "chunks of " << chunks[i];
}

// Every play defines its classes in the core's shared content domain, where the first play's stay:
// the later play constructs those, whose code outlives its movie. The memory freed before the second
// play is taken and written over, so that code reading what its gone movie left would fail.
TEST_F(MovieScriptsTest, ClassesOfAGoneMovieStillRunInTheSharedDomain) {
    std::vector<std::unique_ptr<uint8_t[]>> overwritten;
    const auto overwriteFreedMemory = [&] {
        for (int i = 0; i < 64; ++i) {
            overwritten.push_back(std::make_unique<uint8_t[]>(sizeof(PlayerCodeContext)));
            std::memset(overwritten.back().get(), 0xAB, sizeof(PlayerCodeContext));
        }
    };
    const std::vector<Run> runs = playEach(MOVIE_TIMELINE, 8, {4096, 4096}, true, overwriteFreedMemory);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].lines, runs[0].lines);
}

// A placed sprite plays its own timeline: its class is constructed after the document class, its
// frame scripts run as it advances and loops, and what its frames place is constructed before its
// frame script of that frame.
TEST_F(MovieScriptsTest, SpriteTimelinesAdvanceWithTheirFrameScripts) {
    const Lines expected = {
        "SpriteMain constructed, a sprite made by script has a node: true",
        "Spinner constructed at frame 1 of 3",
        "main frame script, spinner at frame 1",
        "Spinner frame 1, children 0",
        "Spinner frame 2, children 1",
        "Spinner frame 3, children 1",
        "Spinner frame 1, children 0",
        "Spinner frame 2, children 1",
    };
    EXPECT_EQ(play(MOVIE_SPRITES, 5).lines, expected);
}

// A content reset drops the script work its frame queued: the third frame places the named sprite
// and reaches the frame script, the player that owns the core resets its content before that work
// runs, and none of it runs in the frames after.
TEST_F(MovieScriptsTest, AContentResetDropsTheWorkItsFrameQueued) {
    const std::vector<uint8_t> bytes = blockFile(MOVIE_TIMELINE);
    PlayerVmCore::Options options;
    options.interpretMovieBlocks = true;
    EXPECT_TRUE(pelgc::runInsideHeap([&] {
        pelgc::GCOwnerScope scope(&gc());
        PlayerVmCore::StartResult started = PlayerVmCore::create(owner, &gc(), engineBlocks(), options);
        ASSERT_EQ(started.error, "");
        PlayerVmCore& core = *started.core;
        const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
        player->setVm(std::move(started.core));
        {
            PlayerMovieContent content(*player, &core, MOVIE_TIMELINE);
            owner.displayTree = &content;
            content.pushData(bytes.data(), static_cast<int32_t>(bytes.size()));
            content.streamDone(true);
            for (int32_t frame = 0; frame < 2; ++frame) {
                content.advanceTimelines();
                core.executeQueuedActions();
            }
            content.advanceTimelines();
            player->resetContent(false);
            for (int32_t frame = 0; frame < 2; ++frame) core.executeQueuedActions();
            owner.displayTree = nullptr;
        }
        player->setVm(nullptr);
    }));
    EXPECT_EQ(owner.lines, (Lines{"block initialised", "constructed at frame 1 of 3",
                                  "Ball constructed as keeper, parent true", "frame 1 script"}));
}

// A content reset while the frame's block initialisations run drops the ones not yet run: the first
// block's initialisation traces, the VM drops its queued work then, and the second block's does not run.
TEST_F(MovieScriptsTest, AResetDuringTheBlockInitialisationsDropsTheRest) {
    const std::vector<uint8_t> bytes = blockFile(MOVIE_TWO_BLOCKS);
    PlayerVmCore::Options options;
    options.interpretMovieBlocks = true;
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "no reset");
        owner.lines.clear();
        EXPECT_EQ(withCore(
                      [&](PlayerVmCore& core) {
                          const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                          PlayerMovieContent content(*player, &core, MOVIE_TWO_BLOCKS);
                          owner.displayTree = &content;
                          owner.onTrace = [&](std::string_view line) {
                              if (reset && line == "block initialised") core.dropQueuedFrameWork();
                          };
                          content.pushData(bytes.data(), static_cast<int32_t>(bytes.size()));
                          content.streamDone(true);
                          content.advanceTimelines();
                          core.executeQueuedActions();
                          owner.onTrace = nullptr;
                          owner.displayTree = nullptr;
                      },
                      options),
                  "");
        const Lines expected = reset ? Lines{"block initialised"} : Lines{"block initialised", "second block initialised"};
        EXPECT_EQ(owner.lines, expected);
    }
}

// The constructions a frame queued run in display-tree order, not in the order the timelines placed
// the nodes: a parent before its children, its children by depth, before the parent's next sibling. The
// movie places against depth order at both levels (the root's third child first; a sprite its second
// child first), and the parent sprite is bound to the same class as its children.
TEST_F(MovieScriptsTest, QueuedConstructionsRunInDisplayTreeOrder) {
    const Lines expected = {
        "Ball constructed as first, parent true",
        "Ball constructed as inner1, parent true",
        "Ball constructed as inner2, parent true",
        "Ball constructed as second, parent true",
        "Ball constructed as third, parent true",
    };
    EXPECT_EQ(play(MOVIE_CONSTRUCTION_ORDER, 2).lines, expected);
}

// Frame numbers count within the movie's scenes; a goto inside a frame script waits for the script's
// end and then runs the target frame's script at once; unknown scenes and labels raise 2108 and 2109.
TEST_F(MovieScriptsTest, ScenesNumberFramesAndNameGotoTargets) {
    const Lines expected = {
        "scene frame 1",
        "scene frame 2",
        "Error #2108: Scene Nope was not found.",
        "Error #2109: Frame label missing not found in scene Second.",
    };
    EXPECT_EQ(play(MOVIE_SCENES, 3).lines, expected);
}

// An unknown class name reports 1014 and leaves the frame's other bindings in force; a sprite
// without a class becomes a MovieClip; a constructor that throws, or a bound class that is no
// display object (2022), is reported and its siblings are still constructed; an object a placement
// carries as metadata becomes the object's metaData (another value does not, and a damaged one is
// reported); a later frame's place tag may name a bound class. Each failure reaches the console and
// the platform's trace output as one uncaught error: its text, then the stack of the script that threw.
TEST_F(MovieScriptsTest, BindingsAndConstructionFailuresStayLocal) {
    const Lines expected = {
        "ReferenceError: Error #1014: Class NoSuchClass could not be found.",
        "BindingsMain constructed with 7 children",
        "Error: Thrower refuses to be built",
        "\tat Thrower()",
        "Ball constructed as ball, parent true",
        "TypeError: Error #2022: Class NotDisplay must inherit from DisplayObject to link to a symbol.",
        "Error: Error #2030: End of file was encountered.",
        "ball [object Ball], other [object MovieClip]",
        "metadata ok, null, null",
        // The class is bound at the first frame's end: the second frame can place by its name.
        "Ball constructed as byClass, parent true",
    };
    const Lines expectedTraces = {
        "ReferenceError: Error #1014: Class NoSuchClass could not be found.\n",
        "Error: Thrower refuses to be built\n\tat Thrower()\n",
        "TypeError: Error #2022: Class NotDisplay must inherit from DisplayObject to link to a symbol.\n",
        "Error: Error #2030: End of file was encountered.\n",
    };
    const Run run = play(MOVIE_BINDINGS, 2);
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(run.platformTraces, expectedTraces);
}

// A document class that is not a Sprite is refused with 2023 and stops the root movie.
TEST_F(MovieScriptsTest, DocumentClassMustBeASprite) {
    const Run run = play(MOVIE_SHAPE_DOCUMENT, 2);
    EXPECT_EQ(run.lines, (Lines{"TypeError: Error #2023: Class ShapeMain must inherit from Sprite to link to the root."}));
    ASSERT_TRUE(run.failure.has_value());
    EXPECT_NE(run.failure->reason.find("ShapeMain"), std::string::npos);
}

// Telemetry hears that a movie carries the debugger tag, though this process permits no debugging;
// a movie without the tag tells it nothing.
TEST_F(MovieScriptsTest, TelemetryHearsOfTheDebuggerTag) {
    std::vector<std::string> flags;
    telemetryFlags = &flags;
    (void)play(MOVIE_DEBUG_TAG, 2);
    EXPECT_EQ(flags, std::vector<std::string>{".lmv.debug=true"});
    flags.clear();
    (void)play(MOVIE_SHAPE_DOCUMENT, 2);
    EXPECT_TRUE(flags.empty());
}

// A damaged code block is reported as a VerifyError: the movie's other block still loads, but the
// player is asked to shut down and no queued frame work runs any more (the document class is not
// constructed); a player that does not interpret whole blocks loads none of them and says so once,
// how to run the movie, binding none of its classes.
TEST_F(MovieScriptsTest, DamagedBlockIsReportedAndWholeBlocksNeedTheInterpreter) {
    const Run interpreted = play(MOVIE_DAMAGED_BLOCK, 3);
    ASSERT_EQ(interpreted.lines.size(), 2u);
    EXPECT_EQ(interpreted.lines[0].rfind("VerifyError: Error #", 0), 0u) << interpreted.lines[0];
    EXPECT_EQ(interpreted.lines[1], "block initialised");
    EXPECT_EQ(owner.shutdownRequests, 1);
    EXPECT_FALSE(interpreted.failure.has_value());

    owner.lines.clear();
    const Run compiledOnly = play(MOVIE_DAMAGED_BLOCK, 3, false);
    EXPECT_EQ(compiledOnly.lines, Lines{"this movie carries whole script blocks: run it with --interpret, or build it "
                                        "with lsbuild --player"});
    EXPECT_FALSE(compiledOnly.failure.has_value());
}

}  // namespace
}  // namespace lumio::testing
