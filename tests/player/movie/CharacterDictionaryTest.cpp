/*
 * Short hand-written tag bodies are fed to a character dictionary, and the tests check which
 * records they define, change, export or free. Most go through two helpers that wrap a body in a
 * reader and pass it on with its tag code; numbers of two bytes in the bodies are little-endian.
 * Later tests cover the tag catalogue, the order of font styles, and a whole movie that is loaded,
 * reset and loaded again.
 */
#include "player/movie/CharacterDictionary.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/movie/FontStyleFallback.h"
#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

// Hands one tag body to the dictionary, as the dispatcher does after the header.
CharacterRecord* define(CharacterDictionary& dictionary, TagCode code, std::vector<uint8_t> body) {
    // The body sits at offset 0, so the file offsets expected below are positions within it. It is
    // gone when this function returns, so the tests look at the lengths and offsets of a record's
    // spans, not at their bytes.
    LmvReader reader;
    reader.attach(body.data(), 0, static_cast<int32_t>(body.size()));
    CharacterRecord* record = dictionary.defineFromTag(static_cast<uint16_t>(code), reader);
    // A body that is too short fails the test here, so the test of a cut definition attaches a
    // reader of its own.
    EXPECT_FALSE(reader.failed());
    return record;
}

// Reader failure is not checked here, because one test passes a rectangle that is cut off on
// purpose. The result tells whether the tag was one that changes a character.
bool change(CharacterDictionary& dictionary, TagCode code, std::vector<uint8_t> body) {
    LmvReader reader;
    reader.attach(body.data(), 0, static_cast<int32_t>(body.size()));
    return dictionary.changeFromTag(static_cast<uint16_t>(code), reader);
}

// A byte-data body: id, reserved word, bytes.
std::vector<uint8_t> binary(uint16_t id) { return {uint8_t(id), uint8_t(id >> 8), 0, 0, 0, 0, 'x'}; }

TEST(CharacterDictionaryTest, IdsSharingABucketAreBothFoundAndTheFirstDefinitionWins) {
    CharacterDictionary dictionary(nullptr);
    CharacterRecord* five = define(dictionary, TagCode::DefineBinaryData, binary(5));
    // 133 is 5 + 128, so the two ids agree in their low seven bits.
    CharacterRecord* other = define(dictionary, TagCode::DefineBinaryData, binary(133));
    ASSERT_NE(five, nullptr);
    ASSERT_NE(other, nullptr);
    // A repeated id gives null, not the existing record, and the first record stays in place.
    EXPECT_EQ(define(dictionary, TagCode::DefineBinaryData, binary(5)), nullptr);
    EXPECT_EQ(dictionary.find(5), five);
    EXPECT_EQ(dictionary.find(133), other);
    EXPECT_EQ(five->kind, CharacterKind::ByteData);
    EXPECT_EQ(five->span.length, 1u);
    // Two bytes of id and four reserved ones come before the data, which leaves the single byte
    // 'x' at offset 6.
    EXPECT_EQ(five->span.fileOffset, 6);
}

TEST(CharacterDictionaryTest, FreedRecordsStayAliveAndTheIdCanBeDefinedAgain) {
    CharacterDictionary dictionary(nullptr);
    CharacterRecord* first = define(dictionary, TagCode::DefineBinaryData, binary(9));
    EXPECT_TRUE(change(dictionary, TagCode::FreeCharacter, {9, 0}));
    EXPECT_EQ(dictionary.find(9), nullptr);
    EXPECT_EQ(dictionary.freedList(), first);
    // The freed record loses its number, so a lookup of 9 no longer meets it and the id is open
    // again, while pointers such as this one remain usable.
    EXPECT_EQ(first->id, CharacterRecord::kFreedId);
    CharacterRecord* second = define(dictionary, TagCode::DefineBinaryData, binary(9));
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(dictionary.find(9), second);
}

TEST(CharacterDictionaryTest, PlaceholdersResolveThroughTheirTarget) {
    CharacterDictionary exporter(nullptr);
    // Declared second, the importer is destroyed first, so its placeholder does not outlive the
    // target it points to.
    CharacterDictionary importer(nullptr);
    CharacterRecord* target = define(exporter, TagCode::DefineBinaryData, binary(2));
    CharacterRecord* placeholder = importer.create(7);
    placeholder->kind = CharacterKind::ImportPlaceholder;
    // find follows the placeholder to its target and gives null while there is none; findOwn
    // returns the placeholder itself.
    EXPECT_EQ(importer.find(7), nullptr);  // not yet resolved
    placeholder->importTarget = target;
    EXPECT_EQ(importer.find(7), target);
    EXPECT_EQ(importer.findOwn(7), placeholder);
}

TEST(CharacterDictionaryTest, VideoFramesFillTheirSlotModuloTheFrameCount) {
    CharacterDictionary dictionary(nullptr);
    // id 4, 64 frames, 160 x 120, flags 3, codec 2.
    CharacterRecord* video = define(dictionary, TagCode::DefineVideoStream, {4, 0, 64, 0, 160, 0, 120, 0, 3, 2});
    ASSERT_NE(video, nullptr);
    // Bounds are in twips, 20 to a pixel: 160 x 20 = 3200 and 120 x 20 = 2400.
    EXPECT_EQ(video->bounds, (SRECT{0, 3200, 0, 2400}));
    // The tag's flags are 3 and the field holds 2, so the lowest bit is not kept in it.
    EXPECT_EQ(video->video.flags, 2);
    ASSERT_EQ(video->video.frames.size(), 64u);
    // Frame 70 of a 64-frame stream goes to slot 70 - 64 = 6. Its data starts at offset 4, after
    // the id and the frame number.
    EXPECT_TRUE(change(dictionary, TagCode::VideoFrame, {4, 0, 70, 0, 0xAA, 0xBB}));
    EXPECT_EQ(video->video.frames[6].length, 2u);
    EXPECT_EQ(video->video.frames[6].fileOffset, 4);
}

TEST(CharacterDictionaryTest, AttachmentsGoOnlyToTheirKindAndTheFirstWins) {
    CharacterDictionary dictionary(nullptr);
    CharacterRecord* button = define(dictionary, TagCode::DefineButton2, {1, 0, 1, 0xEE});
    CharacterRecord* data = define(dictionary, TagCode::DefineBinaryData, binary(2));
    EXPECT_EQ(button->button.flags, 1);
    change(dictionary, TagCode::DefineButtonCxform, {1, 0, 0x11});
    // The second body is one byte longer, so a length of 1 below shows that the first was kept.
    change(dictionary, TagCode::DefineButtonCxform, {1, 0, 0x22, 0x33});
    EXPECT_EQ(button->button.colorTransform.length, 1u);
    // Id 2 is byte data, so the button sound is not attached to it.
    change(dictionary, TagCode::DefineButtonSound, {2, 0, 0x11});
    EXPECT_TRUE(data->button.soundTable.empty());
    // A scaling grid goes to a character of any kind, its rectangle read once; a rectangle cut off
    // by its tag's end gives none.
    change(dictionary, TagCode::DefineScalingGrid, {2, 0, 0x60, 0x64, 0x38, 0x40, 0x32, 0x22, 0x60});
    EXPECT_EQ(data->scalingGrid, (SRECT{200, 1800, 100, 1100}));
    // Just 16 of the 53 bits are there. Unlike a button's colour transform, the earlier grid does
    // not survive the second tag.
    change(dictionary, TagCode::DefineScalingGrid, {2, 0, 0x60, 0x64});
    EXPECT_TRUE(data->scalingGrid.isEmpty());
    EXPECT_FALSE(change(dictionary, TagCode::ShowFrame, {}));
}

TEST(CharacterDictionaryTest, TheNewestExportOfANameWins) {
    CharacterDictionary dictionary(nullptr);
    CharacterRecord* first = define(dictionary, TagCode::DefineBinaryData, binary(1));
    CharacterRecord* second = define(dictionary, TagCode::DefineBinaryData, binary(2));
    // Three entries: 1 "ball", 9 (not defined) "ghost", 2 "ball".
    std::vector<uint8_t> body = {3, 0, 1, 0, 'b', 'a', 'l', 'l', 0, 9, 0, 'g', 'h', 'o', 's', 't', 0,
                                 2, 0, 'b', 'a', 'l', 'l', 0};
    LmvReader reader;
    reader.attach(body.data(), 0, static_cast<int32_t>(body.size()));
    // The entry for the undefined id 9 is passed over without ending the list, so the third entry
    // still takes effect.
    dictionary.exportFromTag(reader);
    EXPECT_EQ(dictionary.findExported("ball"), second);
    EXPECT_EQ(second->exportName, "ball");
    // The name moves to the newer record. That is why removing record 2 below leaves "ball"
    // unknown instead of bringing record 1 back.
    EXPECT_TRUE(first->exportName.empty());
    EXPECT_EQ(dictionary.findExported("ghost"), nullptr);
    dictionary.remove(2, true);
    EXPECT_EQ(dictionary.findExported("ball"), nullptr);
}

TEST(CharacterDictionaryTest, AShortDefinitionDefinesNothing) {
    CharacterDictionary dictionary(nullptr);
    std::vector<uint8_t> body = {3, 0, 1};  // a video stream cut after its frame count's first byte
    LmvReader reader;
    reader.attach(body.data(), 0, 3);
    EXPECT_EQ(dictionary.defineFromTag(static_cast<uint16_t>(TagCode::DefineVideoStream), reader), nullptr);
    EXPECT_TRUE(reader.failed());
    // No half-read record may stay behind under the id.
    EXPECT_EQ(dictionary.findOwn(3), nullptr);
}

TEST(CharacterDictionaryTest, TheCatalogueSortsTagsIntoTheirSteps) {
    struct Case { uint16_t code; TagStep step; bool defines; const char* name; };
    // The step and the defining of a character are separate answers: End belongs to the definition
    // step but defines nothing. Codes 24 and 2000 have no entry and come back as Unknown.
    for (const Case& c : {Case{0, TagStep::Definition, false, "End"}, Case{1, TagStep::Control, false, "ShowFrame"},
                          Case{39, TagStep::Definition, true, "DefineSprite"}, Case{69, TagStep::Inert, false, "FileAttributes"},
                          Case{82, TagStep::Control, false, "DoABC"}, Case{24, TagStep::Unknown, false, "Unknown"},
                          Case{1022, TagStep::Definition, true, "GeneratedSound"}, Case{2000, TagStep::Unknown, false, "Unknown"}}) {
        EXPECT_EQ(tagStep(c.code), c.step) << c.code;
        EXPECT_EQ(definesCharacter(c.code), c.defines) << c.code;
        EXPECT_EQ(tagName(c.code), c.name) << c.code;
    }
}

TEST(CharacterDictionaryTest, FontStylesFallBackInTheirOrder) {
    // Each row ends with the style that was asked for, after the three others have been tried.
    // Style 9, outside 0 to 3, is given the same first three as style 0.
    const int32_t expected[5][4] = {{1, 2, 3, 0}, {0, 3, 2, 1}, {0, 3, 1, 2}, {0, 1, 2, 3}, {1, 2, 3, 9}};
    const int32_t styles[5] = {0, 1, 2, 3, 9};
    for (int row = 0; row < 5; ++row)
        for (int attempt = 0; attempt < 4; ++attempt)
            EXPECT_EQ(fontStyleFallback(styles[row], attempt), expected[row][attempt]) << row << " " << attempt;
}

// After a reset the movie loads again from nothing; its handle outlives it and then names no movie.
TEST(CharacterDictionaryTest, AResetMovieLoadsAgainAndItsHandleOutlivesIt) {
    RecordingMovieHost host;
    const std::vector<uint8_t> bytes = readFileBytes(MOVIE_LMVC_ZLIB);
    auto movie = std::make_unique<ScriptPlayer>(host, "again.lmv");
    RefCountedBlock* handle = movie->getHandle();
    // This count belongs to the test and keeps the handle's block alive after the movie is
    // destroyed.
    handle->addRef();
    pushInChunks(*movie, bytes, 100);
    defineCharacters(*movie);
    const std::vector<std::string> first = dictionaryLines(*movie);
    movie->reset();
    EXPECT_EQ(movie->declaredLength(), -1);
    EXPECT_EQ(movie->dataBlock(), nullptr);
    // A version-3 movie keeps its records over a reset; a second load defines nothing new.
    EXPECT_EQ(dictionaryLines(*movie), first);
    // The second load uses pieces of another size, so the cuts between pieces fall in different
    // places.
    pushInChunks(*movie, bytes, 33);
    EXPECT_EQ(movie->status(), LoadStatus::Ok);
    EXPECT_TRUE(movie->allBytesPresent());
    EXPECT_EQ(ScriptPlayer::fromHandle(*handle), movie.get());
    // Unlike the movie's own reset above, this resets the unique_ptr and destroys the movie. The
    // handle then resolves to null, and the test's count is the last one left to release.
    movie.reset();
    EXPECT_EQ(ScriptPlayer::fromHandle(*handle), nullptr);
    EXPECT_EQ(handle->count(), 1);
    handle->release();
}

}  // namespace
}  // namespace lumio::testing
