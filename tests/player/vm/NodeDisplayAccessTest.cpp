#include "api/display/NodeDisplayAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "display/list/SObject.h"
#include "player/core/ProcessGlobals.h"
#include "api/events/EventDispatcherObject.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/LevelMovies.h"
#include "api/display/LoaderInfoObject.h"
#include "player/vm/PlayerEventHost.h"
#include "player/vm/PlayerMovieContent.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// The display access a root movie's content installs, over the first frame of a movie whose document
// class makes its root's script object.
class NodeDisplayAccessTest : public PlayerVmFixture {
protected:
    void withContent(const std::function<void(PlayerVmCore&, PlayerMovieContent&, DisplayAccess&)>& body) {
        const std::vector<uint8_t> bytes = blockFile(MOVIE_TIMELINE);
        PlayerVmCore::Options options;
        options.interpretMovieBlocks = true;
        EXPECT_EQ(withCore(
                      [&](PlayerVmCore& core) {
                          const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                          PlayerMovieContent content(*player, &core, MOVIE_TIMELINE);
                          owner.displayTree = &content;
                          content.pushData(bytes.data(), static_cast<int32_t>(bytes.size()));
                          content.streamDone(true);
                          content.advanceTimelines();
                          core.executeQueuedActions();
                          ASSERT_EQ(content.rootMovie().status(), LoadStatus::Ok) << content.movieHost().rootMovieFailure().value_or(MovieFailure{}).reason;
                          ASSERT_NE(core.eventHost().display(), nullptr);
                          body(core, content, *core.eventHost().display());
                          owner.displayTree = nullptr;
                      },
                      options),
                  "");
    }

    ProcessGlobals globals;
    VirtualClock clock;
};

// The uncaught-error route starts at the root movie's level: its root's context, no Loader, and no
// LoaderInfo until a script reads one; a movie no Loader loaded into the content (a level's) has no
// level, and the level around the root's own clip is the stage's, which is the root movie's.
TEST_F(NodeDisplayAccessTest, TheRootMoviesLevelHasNoLoader) {
    withContent([&](PlayerVmCore& core, PlayerMovieContent& content, DisplayAccess& display) {
        LoaderLevel level;
        ASSERT_TRUE(display.levelOfMovie(&content.rootMovie(), level));
        EXPECT_EQ(level.loader, nullptr);
        EXPECT_EQ(level.loaderContext, nullptr);
        EXPECT_EQ(level.loaderInfo, nullptr);
        EXPECT_EQ(level.rootContext, core.decidedSecurityContext(content.rootMovie()));
        EXPECT_NE(level.rootContext, nullptr);

        LoaderLevel none;
        EXPECT_FALSE(display.levelOfMovie(nullptr, none));
        ScriptPlayer* levelMovie = content.levelMovies().getOrCreateLevel(1, MOVIE_LEVEL_CHILD, false);
        ASSERT_NE(levelMovie, nullptr);
        EXPECT_FALSE(display.levelOfMovie(levelMovie, none));
        auto* root = static_cast<vexcore::ScriptObject*>(content.rootTimeline().rootObject()->scriptObject());
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(display.enclosingLevel(root, none)) << "the stage's level is the root movie's";
        EXPECT_EQ(none.rootContext, level.rootContext);
        EXPECT_EQ(display.uncaughtErrorEventsOf(root), nullptr);
    });
}

// The Stage is made under the engine toplevel's code context: the application's code made it, so its
// listeners' failures and its own error events belong to the application's sandbox.
TEST_F(NodeDisplayAccessTest, TheStageIsMadeByTheApplicationsCode) {
    withContent([&](PlayerVmCore& core, PlayerMovieContent& content, DisplayAccess& display) {
        auto* stage = vexcore::EventDispatcherObject::fromObject(
            static_cast<vexcore::ScriptObject*>(content.stageRoot().scriptObject()));
        ASSERT_NE(stage, nullptr);
        EXPECT_TRUE(display.isStage(stage));
        EXPECT_EQ(stage->getCreatorSecurityContext(), &core.securityContext());
    });
}

// Only objects of a LoaderInfo's native half are loader infos (their listener queries are filtered by
// the caller's access); display objects and plain dispatchers are not.
TEST_F(NodeDisplayAccessTest, OnlyLoaderInfosAreLoaderInfos) {
    withContent([&](PlayerVmCore& core, PlayerMovieContent& content, DisplayAccess& display) {
        vexcore::LoaderInfoObject* info = vexcore::LoaderInfoObject::create(core);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(display.isLoaderInfo(info));
        auto* root = static_cast<vexcore::ScriptObject*>(content.rootTimeline().rootObject()->scriptObject());
        auto* stage = static_cast<vexcore::ScriptObject*>(content.stageRoot().scriptObject());
        EXPECT_FALSE(display.isLoaderInfo(root));
        EXPECT_FALSE(display.isLoaderInfo(stage));
        EXPECT_FALSE(display.isLoaderInfo(info->sharedEvents()));
        EXPECT_FALSE(display.isLoaderInfo(nullptr));
    });
}

}  // namespace
}  // namespace lumio::testing
