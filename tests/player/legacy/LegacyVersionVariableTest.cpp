#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/list/SObject.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptVariable.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/LevelMovies.h"
#include "tests/player/legacy/LegacyClipFixture.h"

namespace lumio::testing {
namespace {

constexpr const char* kLevelUrl = "http://media.example/level.lmv";

class LegacyVersionVariableTest : public LegacyClipFixture {
protected:
    // "$version" of the legacy object of the node's timeline as shown, "none" when the object has no
    // such variable, "no object" when the node has none.
    std::string versionOf(SObject* node) {
        ScriptThread* timeline = node != nullptr ? nodeTimeline(*node) : nullptr;
        ScriptObject* object = timeline != nullptr ? runtime().legacyObjectOf(*timeline) : nullptr;
        if (object == nullptr) return "no object";
        ScriptVariable* slot = object->findVariable("$version");
        return slot != nullptr ? shown(slot->value) : "none";
    }
    // A one-frame movie of the version loaded whole into the level, played to its first frame.
    SObject* loadLevel(int32_t level, uint8_t version) {
        ScriptPlayer* movie = content_->levelMovies().getOrCreateLevel(level, kLevelUrl, false);
        if (movie == nullptr) return nullptr;
        MovieBuilder builder(version, false);
        builder.showFrame();
        const std::vector<uint8_t> bytes = builder.bytes();
        movie->pushData(bytes.data(), static_cast<int32_t>(bytes.size()));
        movie->streamDone(true);
        player_->doPlay(false);
        return content_->levelMovies().rootOf(level);
    }
};

// Every level's movie object reads the player's version text, whatever the movie's version (before
// version 6 texts are of the system code page, the same for this ASCII text); clips inside a movie do
// not carry it.
TEST_F(LegacyVersionVariableTest, LevelMoviesReadThePlayersVersion) {
    for (const uint8_t version : {uint8_t{5}, uint8_t{6}, uint8_t{8}}) {
        SCOPED_TRACE(version);
        loadMovie(version);
        EXPECT_EQ(versionOf(rootTimeline().rootObject()), "'IOS 33,1,1,86'");
        EXPECT_EQ(versionOf(clipNode()), "none");
        EXPECT_EQ(versionOf(loadLevel(3, version)), "'IOS 33,1,1,86'");
    }
}

// A movie loaded again into its level gets a new root clip, whose object carries the variable again,
// even when script deleted it from the first; a deletion stays while that root lives.
TEST_F(LegacyVersionVariableTest, AReloadedLevelCarriesItAgain) {
    loadMovie(8);
    SObject* first = loadLevel(2, 8);
    ASSERT_NE(first, nullptr);
    ScriptObject* object = runtime().legacyObjectOf(*nodeTimeline(*first));
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->deleteVariable(runtime().internName("$version")));
    EXPECT_EQ(versionOf(first), "none");

    SObject* second = loadLevel(2, 8);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(versionOf(second), "'IOS 33,1,1,86'");
}

}  // namespace
}  // namespace lumio::testing
