#include "player/movie/fonts/RegisteredFonts.h"

#include <gtest/gtest.h>

#include <memory>

#include "player/movie/fonts/FontNameTables.h"
#include "player/movie/fonts/MovieFontLookup.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

// A script movie finds a font another movie's class registered once its own tables and imports have
// none: by its style, or with substitution by the fall-back styles; a legacy movie never asks. The
// entry goes with the movie that defines the font.
TEST(RegisteredFontsTest, AScriptMovieFindsFontsRegisteredFromAnotherMovie) {
    RecordingMovieHost host;
    auto library = std::make_unique<ScriptPlayer>(host, "library.lmv");
    pushInChunks(*library, readFileBytes(MOVIE_FONTS), 65536);
    defineCharacters(*library);
    CharacterRecord* font = library->dictionary().findOwn(1);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->kind, CharacterKind::Font);
    RegisteredFonts registered;
    EXPECT_EQ(RegisteredFonts::key("Elsewhere", FontNameTables::kBold | FontNameTables::kItalic), "Elsewhere boldItalic");
    registered.add(false, RegisteredFonts::key("Elsewhere", 0), *font);

    ScriptPlayer user(host, "user.lmv");
    pushInChunks(user, readFileBytes(MOVIE_FONTS), 65536);
    defineCharacters(user);
    ScriptPlayer legacy(host, "legacy.lmv");
    pushInChunks(legacy, readFileBytes(MOVIE_IMPORT_V9), 4096);
    ASSERT_TRUE(user.isScriptVersion3());
    ASSERT_FALSE(legacy.isScriptVersion3());
    struct Case {
        const ScriptPlayer* movie;
        uint32_t style;
        bool cff;
        bool maySubstitute;
        bool found;
    };
    for (const Case c : {Case{&user, 0, false, false, true}, Case{&user, FontNameTables::kBold, false, true, true},
                         Case{&user, FontNameTables::kBold, false, false, false}, Case{&user, 0, true, true, false},
                         Case{&legacy, 0, false, true, false}}) {
        SCOPED_TRACE(c.movie->url() + " " + std::to_string(c.style) + " " + std::to_string(c.maySubstitute));
        EXPECT_EQ(findMovieFont(*c.movie, "Elsewhere", c.style, c.cff, c.maySubstitute, &registered),
                  c.found ? font : nullptr);
    }
    // A movie's own font comes before a registered one of the same name.
    registered.add(false, RegisteredFonts::key("Sans", 0), *font);
    const CharacterRecord* own = findMovieFont(user, "Sans", 0, false, false, &registered);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->movie, &user);
    library.reset();
    EXPECT_EQ(findMovieFont(user, "Elsewhere", 0, false, false, &registered), nullptr);
}

}  // namespace
}  // namespace lumio::testing
