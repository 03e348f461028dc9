// A movie's scripts on a player's VM: the movies are composed by lmvc from script sources, pushed into
// a player's root movie in chunks and played frame by frame; what their scripts trace is the record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/PlayerMovieContent.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

class MovieScriptsTest : public PlayerVmFixture {
protected:
    struct Run {
        std::vector<std::string> lines;
        std::optional<MovieFailure> failure;
    };

    // Plays the movie at path for frames frames, its bytes pushed in chunks of chunk; the trace lines
    // and the failure that stopped the movie, if any.
    Run play(const char* path, int32_t frames, std::size_t chunk = 4096, bool interpret = true) {
        const std::vector<uint8_t> bytes = blockFile(path);
        Run run;
        PlayerVmCore::Options options;
        options.interpretMovieBlocks = interpret;
        const std::string error = withCore(
            [&](PlayerVmCore& core) {
                // A player lives in the heap's own memory (its root covers it).
                const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                PlayerMovieContent content(*player, &core, path);
                for (std::size_t at = 0; at < bytes.size(); at += chunk) {
                    content.pushData(bytes.data() + at, static_cast<int32_t>(std::min(chunk, bytes.size() - at)));
                }
                content.streamDone(true);
                // The player's frame: the timelines' tags, then the queued script work.
                for (int32_t frame = 0; frame < frames && content.rootMovie().status() == LoadStatus::Ok; ++frame) {
                    content.advanceTimelines();
                    core.executeQueuedActions();
                }
                run.failure = content.movieHost().rootMovieFailure();
            },
            options);
        EXPECT_EQ(error, "");
        run.lines = owner.lines;
        return run;
    }

    ProcessGlobals globals;
    VirtualClock clock;
};

using Lines = std::vector<std::string>;

// The document class is built at the first frame, its frame scripts run as their frames are shown,
// a class bound to a sprite is constructed when the sprite is placed (before the parent's frame
// script of that frame, which sees it as a named property), and the backward goto that replays the
// first frame hands its code block to the VM only once.
TEST_F(MovieScriptsTest, DocumentClassAndFrameScriptsRunInOrder) {
    const Lines expected = {
        "block initialised",
        "constructed at frame 1 of 3",
        "frame 1 script",
        "Ball constructed as ball, parent true",
        "frame 3 script, ball [object Ball]",
        "frame 1 script",
        "Ball constructed as ball, parent true",
        "frame 3 script, ball [object Ball]",
    };
    for (std::size_t chunk : {std::size_t{1}, std::size_t{13}, std::size_t{4096}}) {
        owner.lines.clear();
        EXPECT_EQ(play(MOVIE_TIMELINE, 8, chunk).lines, expected) << "chunks of " << chunk;
    }
}

// An unknown class name reports 1014 and leaves the frame's other bindings in force; a sprite
// without a class becomes a MovieClip.
TEST_F(MovieScriptsTest, UnknownClassNameReportsAndOtherBindingsStay) {
    const Lines expected = {
        "ReferenceError: Error #1014: Class NoSuchClass could not be found.",
        "BindingsMain constructed with 2 children",
        "Ball constructed as ball, parent true",
        "ball [object Ball], other [object MovieClip]",
    };
    EXPECT_EQ(play(MOVIE_BINDINGS, 2).lines, expected);
}

// A document class that is not a Sprite is refused with 2023 and stops the root movie.
TEST_F(MovieScriptsTest, DocumentClassMustBeASprite) {
    const Run run = play(MOVIE_SHAPE_DOCUMENT, 2);
    EXPECT_EQ(run.lines, (Lines{"TypeError: Error #2023: Class ShapeMain must inherit from Sprite to link to the root."}));
    ASSERT_TRUE(run.failure.has_value());
    EXPECT_NE(run.failure->reason.find("ShapeMain"), std::string::npos);
}

// A damaged code block is reported and the movie's other code runs; a player that does not interpret
// whole blocks loads none of them, so the document class is not found.
TEST_F(MovieScriptsTest, DamagedBlockIsReportedAndWholeBlocksNeedTheInterpreter) {
    const Run interpreted = play(MOVIE_DAMAGED_BLOCK, 3);
    ASSERT_GE(interpreted.lines.size(), 3u);
    EXPECT_EQ(interpreted.lines[0].rfind("VerifyError: Error #", 0), 0u) << interpreted.lines[0];
    EXPECT_EQ(Lines(interpreted.lines.begin() + 1, interpreted.lines.begin() + 3),
              (Lines{"block initialised", "constructed at frame 1 of 3"}));
    EXPECT_FALSE(interpreted.failure.has_value());

    owner.lines.clear();
    const Run compiledOnly = play(MOVIE_DAMAGED_BLOCK, 3, 4096, false);
    EXPECT_EQ(compiledOnly.lines, Lines{"ReferenceError: Error #1014: Class TimelineMain could not be found."});
    EXPECT_FALSE(compiledOnly.failure.has_value());
}

}  // namespace
}  // namespace lumio::testing
