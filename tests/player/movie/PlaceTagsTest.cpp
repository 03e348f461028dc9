/*
 * Feeds hand-written placement and removal tag bodies to PlaceTags and checks the record or depth
 * that comes back. Each placement row builds a small movie, legacy or script, whose dictionary
 * supplies the characters, and a class table that resolves names to them. The reader runs straight
 * over the row's bytes, so its failed flag is checked beside the record: a body can be cut short
 * and still place something.
 */
#include "player/movie/PlaceTags.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "player/movie/CharacterRecord.h"
#include "player/movie/LmvReader.h"
#include "tests/player/movie/MovieBuilder.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

// Classes bound to characters, by name.
class ClassTable : public SymbolClassLookup {
public:
    const CharacterRecord* characterForClass(ScriptPlayer& /*movie*/, std::string_view name) override {
        // The map's keys are std::string, so the view is copied into one for the search. An
        // unbound name gives null, which the "Bar" row relies on.
        auto found = bound.find(std::string(name));
        return found != bound.end() ? found->second : nullptr;
    }
    std::map<std::string, const CharacterRecord*> bound;
};

// A movie holding a sprite and a shape, its dictionary filled.
std::unique_ptr<ScriptPlayer> movieWithCharacters(RecordingMovieHost& host, bool scriptMovie) {
    MovieBuilder builder(10, scriptMovie);
    builder.defineSprite(MovieBuilder::kSpriteId).defineShape(MovieBuilder::kShapeId).showFrame();
    auto movie = std::make_unique<ScriptPlayer>(host, "characters.lmv");
    pushInChunks(*movie, builder.bytes(), 4096);
    defineCharacters(*movie);
    return movie;
}

// The fields from characterId to clipActions are compared only when placed is true; rows that
// place nothing hold fillers there. readerFailed is compared for both kinds of row.
struct PlaceTagCase {
    const char* what;
    bool scriptMovie;
    std::vector<uint8_t> body;  // the PlaceObject3 body
    bool placed;
    uint16_t characterId;
    int32_t tx;
    const char* name;
    uint8_t blendMode;
    bool clipActions;
    bool readerFailed;
};

// The matrix bytes 0x10 0xC8 0x00 hold a clear scale bit, a clear rotate bit, the five-bit width
// 8, then two 8-bit fields: 01100100 is x = 100 and the zeros after it are y. A body without a
// blend mode is expected to give 1.
TEST(PlaceTagsTest, PlaceObject3Fields) {
    // Flag words: low byte first. 0x26 character, matrix and name; 0x08 in the second byte: class name.
    const PlaceTagCase cases[] = {
        {"a class name in a legacy movie is read over; the id and matrix follow it", false,
         {0x26, 0x08, 5, 0, 'F', 'o', 'o', 0, MovieBuilder::kShapeId, 0, 0x10, 0xC8, 0x00, 'n', 0}, true, MovieBuilder::kShapeId, 100, "n", 1, false,
         false},
        {"a class name in a script movie picks the class's character", true,
         {0x24, 0x08, 5, 0, 'F', 'o', 'o', 0, 0x10, 0xC8, 0x00, 'n', 0}, true, MovieBuilder::kSpriteId, 100, "n", 1, false, false},
        {"a class without a character places nothing", true, {0x04, 0x08, 5, 0, 'B', 'a', 'r', 0, 0x00}, false, 0, 0,
         "", 1, false, false},
        {"an image flag on a shape places nothing", false, {0x02, 0x10, 5, 0, MovieBuilder::kShapeId, 0}, false, 0, 0, "", 1, false,
         false},
        {"a filter list is read over to the blend mode after it", false,
         {0x02, 0x03, 5, 0, MovieBuilder::kShapeId, 0, /* one blur */ 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, /* blend */ 3}, true, MovieBuilder::kShapeId,
         0, "", 3, false, false},
        {"clip actions of a script movie are ignored", true, {0x82, 0x00, 5, 0, MovieBuilder::kShapeId, 0, 0xAA, 0xBB}, true, MovieBuilder::kShapeId, 0,
         "", 1, false, false},
        {"clip actions of a legacy movie are kept", false, {0x82, 0x00, 5, 0, MovieBuilder::kShapeId, 0, 0xAA, 0xBB}, true, MovieBuilder::kShapeId, 0,
         "", 1, true, false},
        {"a truncated opaque background places nothing", false, {0x02, 0x40, 5, 0, MovieBuilder::kShapeId, 0, 0xFF, 0x00}, false, 0,
         0, "", 1, false, true},
        {"a ratio past the tag's end reads 0 and flags the reader", false, {0x12, 0x00, 5, 0, MovieBuilder::kShapeId, 0, 0x07}, true,
         MovieBuilder::kShapeId, 0, "", 1, false, true},
    };
    RecordingMovieHost host;
    for (const PlaceTagCase& c : cases) {
        // The kind of movie decides how a class name and clip actions are treated, so each row
        // needs its own.
        std::unique_ptr<ScriptPlayer> movie = movieWithCharacters(host, c.scriptMovie);
        ASSERT_EQ(movie->isScriptVersion3(), c.scriptMovie);
        ClassTable classes;
        // Bound anew for each row, because the record comes from this row's dictionary.
        classes.bound["Foo"] = movie->dictionary().find(MovieBuilder::kSpriteId);
        LmvReader reader;
        reader.attach(c.body.data(), 0, static_cast<int32_t>(c.body.size()));
        std::optional<PlacementRecord> record =
            PlaceTags::readPlacement(MovieBuilder::kPlaceObject3, reader, *movie, &classes);
        EXPECT_EQ(record.has_value(), c.placed) << c.what;
        EXPECT_EQ(reader.failed(), c.readerFailed) << c.what;
        // The checks below dereference the optional, so rows that place nothing stop here.
        if (!record.has_value()) continue;
        EXPECT_EQ(record->depth, 5) << c.what;
        ASSERT_NE(record->character.record, nullptr) << c.what;
        EXPECT_EQ(record->character.record->id, c.characterId) << c.what;
        EXPECT_EQ(record->matrix.tx, c.tx) << c.what;
        EXPECT_EQ(record->name, c.name) << c.what;
        EXPECT_EQ(record->blendMode, c.blendMode) << c.what;
        // Flag and data must agree: the script movie's body sets bit 0x80, yet its record may show
        // neither.
        EXPECT_EQ(record->has(PlaceFlag::HasClipActions), c.clipActions) << c.what;
        EXPECT_EQ(record->clipActions != nullptr, c.clipActions) << c.what;
    }
}

// The older removal tag has a character id before the depth, so the answer is its second word, 7.
// The newer one holds the depth alone. Attaching again starts the same reader on the other body.
TEST(PlaceTagsTest, RemovalDepths) {
    const std::vector<uint8_t> removeObject = {MovieBuilder::kShapeId, 0, 7, 0};  // character id, depth
    const std::vector<uint8_t> removeObject2 = {9, 0};            // depth
    LmvReader reader;
    reader.attach(removeObject.data(), 0, 4);
    EXPECT_EQ(PlaceTags::readRemovalDepth(5, reader), 7);
    reader.attach(removeObject2.data(), 0, 2);
    EXPECT_EQ(PlaceTags::readRemovalDepth(MovieBuilder::kRemoveObject2, reader), 9);
}

}  // namespace
}  // namespace lumio::testing
