// Class bindings of movies as a toplevel sees them: lookups through base classes, the order of the
// movies, a binding of the wrong kind, movies that go, and first bindings that stay.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "player/core/ApiClassTable.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/MovieScripts.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/SymbolClassRegistry.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/ClassClosure.h"

namespace lumio::testing {
namespace {

class SymbolClassRegistryTest : public PlayerVmFixture {
protected:
    // A character of kind, as a movie's dictionary would hold it.
    static CharacterRecord character(CharacterKind kind, uint16_t id) {
        CharacterRecord record;
        record.kind = kind;
        record.id = id;
        return record;
    }

    // The class bindings of movie, listed with the engine's toplevel.
    static SymbolClassRegistry& listed(PlayerVmCore& core, ScriptPlayer& movie) {
        (void)core.engineToplevel()->addMovie(movie);
        return MovieScripts::of(core, movie).registry();
    }

    RecordingMovieHost movieHost;
};

TEST_F(SymbolClassRegistryTest, LookupsFollowBaseClassesAndMovieOrder) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  vexcore::ClassClosure& sprite = *core.apiClasses().get(ApiClass::Sprite);
                  vexcore::ClassClosure& clip = *core.apiClasses().get(ApiClass::MovieClip);
                  PlayerToplevel& toplevel = *core.engineToplevel();
                  auto first = std::make_unique<ScriptPlayer>(movieHost, "first.lmv");
                  auto second = std::make_unique<ScriptPlayer>(movieHost, "second.lmv");
                  CharacterRecord inFirst = character(CharacterKind::Sprite, 1);
                  CharacterRecord inSecond = character(CharacterKind::Sprite, 1);
                  CharacterRecord later = character(CharacterKind::Sprite, 2);
                  listed(core, *first).bind(inFirst, sprite);
                  listed(core, *second).bind(inSecond, sprite);
                  EXPECT_FALSE(toplevel.addMovie(*first)) << "a movie is listed once";

                  // A class without a binding finds its base class's character, in the first movie.
                  EXPECT_EQ(toplevel.findCharacterForClass(clip.instanceTraits(), ToplevelMovieList::kAnyKind),
                            &inFirst);
                  EXPECT_EQ(toplevel.findCharacterForClass(sprite.instanceTraits(), 6), &inFirst);
                  EXPECT_EQ(toplevel.findClassForCharacter(inSecond), &sprite);
                  EXPECT_EQ(toplevel.findClassForCharacter(later), nullptr);

                  // Binding a class again keeps its first character; the new character still gets the
                  // class and its bound flag.
                  MovieScripts::of(core, *first).registry().bind(later, sprite);
                  EXPECT_EQ(toplevel.findCharacterForClass(sprite.instanceTraits(), -1), &inFirst);
                  EXPECT_EQ(toplevel.findClassForCharacter(later), &sprite);
                  EXPECT_NE(later.flags & CharacterRecord::kBoundToClass, 0);

                  // Unbinding drops both directions of the first character's binding.
                  MovieScripts::of(core, *first).registry().unbind(inFirst);
                  EXPECT_EQ(inFirst.flags & CharacterRecord::kBoundToClass, 0);
                  EXPECT_EQ(toplevel.findCharacterForClass(sprite.instanceTraits(), -1), &inSecond);

                  // A movie that goes drops out of the list.
                  first.reset();
                  EXPECT_TRUE(toplevel.hasLiveMovie());
                  EXPECT_EQ(toplevel.findClassForCharacter(inSecond), &sprite);
                  second.reset();
                  EXPECT_FALSE(toplevel.hasLiveMovie());
              }),
              "");
}

TEST_F(SymbolClassRegistryTest, BindingOfAnotherKindInvalidatesTheMovie) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  vexcore::ClassClosure& sprite = *core.apiClasses().get(ApiClass::Sprite);
                  auto movie = std::make_unique<ScriptPlayer>(movieHost, "bad.lmv");
                  CharacterRecord clip = character(CharacterKind::Sprite, 4);
                  listed(core, *movie).bind(clip, sprite);
                  // Asked as bitmap data (kind 1), a sprite's class raises 2136 and stops the player.
                  vexcore::ScriptException* raised = core.runScriptEntry(
                      [&] { (void)core.engineToplevel()->findCharacterForClass(sprite.instanceTraits(), 1); });
                  EXPECT_EQ(describe(core, raised),
                            "InvalidLMVError: Error #2136: The LMV file bad.lmv contains invalid data.");
                  ASSERT_EQ(movieHost.failures.size(), 1u);
                  EXPECT_EQ(movieHost.failures[0].url, "bad.lmv");
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
