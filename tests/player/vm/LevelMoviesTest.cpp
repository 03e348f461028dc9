#include "player/vm/LevelMovies.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "display/list/SObject.h"
#include "player/core/IntervalMgr.h"
#include "player/core/IntervalTimer.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/PlayerMovieContent.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// A timer that does nothing, made by the movie given.
class LevelOwnedTimer final : public IntervalTimer {
public:
    LevelOwnedTimer(CorePlayer& player, const ScriptPlayer* owner) : IntervalTimer(player, true, owner, nullptr, 100) {}
    void fire() override {}
};

class LevelMoviesTest : public PlayerVmFixture {
protected:
    // Plays the first frame of a script movie without code as the root, then runs body with its content.
    void withContent(const std::function<void(PlayerMovieContent&)>& body) {
        const std::vector<uint8_t> bytes = blockFile(MOVIE_LEVEL_CHILD);
        PlayerVmCore::Options options;
        options.interpretMovieBlocks = true;
        EXPECT_EQ(withCore(
                      [&](PlayerVmCore& core) {
                          const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                          PlayerMovieContent content(*player, &core, MOVIE_LEVEL_CHILD);
                          owner.displayTree = &content;
                          player_ = player.get();
                          content.pushData(bytes.data(), static_cast<int32_t>(bytes.size()));
                          content.streamDone(true);
                          content.advanceTimelines();
                          ASSERT_EQ(content.rootMovie().status(), LoadStatus::Ok);
                          body(content);
                          owner.displayTree = nullptr;
                      },
                      options),
                  "");
    }

    // The level's movie made or replaced, with the whole child movie pushed into it.
    ScriptPlayer* loadChild(LevelMovies& levels, int32_t level, bool force = false) {
        ScriptPlayer* movie = levels.getOrCreateLevel(level, MOVIE_LEVEL_CHILD, force);
        if (movie == nullptr) return nullptr;
        movie->pushData(child.data(), static_cast<int32_t>(child.size()));
        movie->streamDone(true);
        return movie;
    }

    // The depths of the stage's children, in order.
    static std::vector<int32_t> stageDepths(PlayerMovieContent& content) {
        std::vector<int32_t> depths;
        for (const SObject* node = content.stageRoot().firstChild(); node != nullptr; node = node->nextSibling()) {
            depths.push_back(node->depth);
        }
        return depths;
    }

    ProcessGlobals globals;
    VirtualClock clock;
    // The player of the content withContent runs.
    TestPlayer* player_ = nullptr;
    const std::vector<uint8_t> child = blockFile(MOVIE_LEVEL_CHILD);
};

// A new level goes directly after the root movie, so the list runs in reverse order of creation; each
// level's root clip sits under the stage at its level's depth once its movie is complete.
TEST_F(LevelMoviesTest, NewLevelsFollowTheRootAndShowAtTheirDepth) {
    withContent([&](PlayerMovieContent& content) {
        LevelMovies& levels = content.levelMovies();
        ASSERT_NE(loadChild(levels, 5), nullptr);
        ASSERT_NE(loadChild(levels, 3), nullptr);
        EXPECT_EQ(levels.listOrder(), (std::vector<int32_t>{3, 5}));
        content.advanceTimelines();
        EXPECT_EQ(stageDepths(content), (std::vector<int32_t>{0, 3, 5}));
        ASSERT_NE(levels.rootOf(3), nullptr);
        EXPECT_EQ(levels.rootOf(3)->name, "root2");
    });
}

// Loading into a listed level replaces what it shows in place: the same movie, emptied and filled
// again, keeps its place in the list; the old root leaves the stage and a new one takes the depth.
TEST_F(LevelMoviesTest, ALoadIntoAListedLevelReplacesItsMovie) {
    withContent([&](PlayerMovieContent& content) {
        LevelMovies& levels = content.levelMovies();
        ScriptPlayer* first = loadChild(levels, 2);
        ASSERT_NE(loadChild(levels, 7), nullptr);
        content.advanceTimelines();
        const SObject* oldRoot = levels.rootOf(2);
        ASSERT_NE(oldRoot, nullptr);
        EXPECT_EQ(levels.getOrCreateLevel(2, MOVIE_LEVEL_CHILD, false), first);
        EXPECT_EQ(levels.rootOf(2), nullptr);
        EXPECT_EQ(stageDepths(content), (std::vector<int32_t>{0, 7}));
        EXPECT_EQ(first->dataLength(), 0);
        first->pushData(child.data(), static_cast<int32_t>(child.size()));
        first->streamDone(true);
        content.advanceTimelines();
        EXPECT_EQ(levels.listOrder(), (std::vector<int32_t>{7, 2}));
        EXPECT_EQ(stageDepths(content), (std::vector<int32_t>{0, 2, 7}));
        EXPECT_NE(levels.rootOf(2), nullptr);
    });
}

// A replaced level's movie takes the URL of its new load, so its relative URLs resolve against that.
TEST_F(LevelMoviesTest, AReplacedLevelTakesTheUrlOfItsNewLoad) {
    withContent([&](PlayerMovieContent& content) {
        LevelMovies& levels = content.levelMovies();
        ScriptPlayer* movie = levels.getOrCreateLevel(6, "first/one.lmv", false);
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->url(), "first/one.lmv");
        EXPECT_EQ(levels.getOrCreateLevel(6, "second/two.lmv", false), movie);
        EXPECT_EQ(movie->url(), "second/two.lmv");
    });
}

// Unloading takes a level off the stage and out of the list; the root movie's level and the levels
// past the last allowed one are never this list's, unless a level past it is forced.
TEST_F(LevelMoviesTest, UnloadingAndRefusedLevels) {
    withContent([&](PlayerMovieContent& content) {
        LevelMovies& levels = content.levelMovies();
        ASSERT_NE(loadChild(levels, 1), nullptr);
        ASSERT_NE(loadChild(levels, 4), nullptr);
        content.advanceTimelines();
        // A timer the level's movie made stops with the unload; another movie's runs on.
        IntervalMgr& intervals = player_->intervals();
        const double unloadedTimer = intervals.addTimer(std::make_unique<LevelOwnedTimer>(*player_, levels.find(1))).id;
        const double keptTimer = intervals.addTimer(std::make_unique<LevelOwnedTimer>(*player_, levels.find(4))).id;
        levels.unload(1);
        levels.unload(9);
        EXPECT_EQ(intervals.liveTimer(static_cast<int32_t>(unloadedTimer)), nullptr);
        EXPECT_NE(intervals.liveTimer(static_cast<int32_t>(keptTimer)), nullptr);
        EXPECT_EQ(levels.find(1), nullptr);
        EXPECT_EQ(levels.listOrder(), (std::vector<int32_t>{4}));
        EXPECT_EQ(stageDepths(content), (std::vector<int32_t>{0, 4}));
        EXPECT_EQ(levels.getOrCreateLevel(0, "zero.lmv", false), nullptr);
        EXPECT_EQ(levels.getOrCreateLevel(CorePlayer::kFirstRefusedLevel, "far.lmv", false), nullptr);
        EXPECT_NE(levels.getOrCreateLevel(CorePlayer::kFirstRefusedLevel - 1, "near.lmv", false), nullptr);
        EXPECT_NE(levels.getOrCreateLevel(CorePlayer::kFirstRefusedLevel, "far.lmv", true), nullptr);
        EXPECT_EQ(levels.listOrder(), (std::vector<int32_t>{CorePlayer::kFirstRefusedLevel,
                                                             CorePlayer::kFirstRefusedLevel - 1, 4}));
        // The content's unload reaches the list.
        content.unloadLevel(4);
        EXPECT_EQ(stageDepths(content), (std::vector<int32_t>{0}));
    });
}

}  // namespace
}  // namespace lumio::testing
