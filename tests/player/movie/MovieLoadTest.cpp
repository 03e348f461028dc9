/*
 * Checks that intact movies load to the same result however they are packed and however the data
 * is split. The plain movie, pushed whole, is walked once into a shared reference of bytes, tags
 * and dictionary lines, and the other loads are held against it. Further tests follow the frame
 * count as tags arrive, read the header values, load a minimal movie byte by byte and compare the
 * tag walk with the composer's own dump.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

struct FixtureMovie {
    const char* name;
    const char* path;
    bool compressed;
};

// The same movie in several packings, so a single reference serves for all of the rows.
const FixtureMovie kFixtureMovies[] = {
    {"lmvc plain", MOVIE_LMVC_NONE, false},
    {"lmvc zlib", MOVIE_LMVC_ZLIB, true},
    {"lmvc lzma", MOVIE_LMVC_LZMA, true},
    {"python zlib", MOVIE_PYTHON_ZLIB, true},
    {"python lzma", MOVIE_PYTHON_LZMA, true},
};

// The plain movie pushed whole: the reference every other load must match.
struct Reference {
    std::vector<uint8_t> plain = readFileBytes(MOVIE_LMVC_NONE);
    std::vector<TagLine> tags;
    std::vector<std::string> dictionary;

    // The order matters: defineCharacters fills the dictionary while it walks the tags, and
    // dictionaryLines then prints what it finds there.
    Reference() {
        RecordingMovieHost host;
        ScriptPlayer movie(host, "dictionary.lmv");
        pushInChunks(movie, plain, plain.size());
        tags = defineCharacters(movie);
        dictionary = dictionaryLines(movie);
    }
};

// Built at first use, so the checks inside the tag walk run within a test.
const Reference& reference() {
    static const Reference instance;
    return instance;
}

TEST(MovieLoadTest, EveryFixtureInEveryChunkSizeGivesTheSameMovie) {
    const Reference& expected = reference();
    ASSERT_FALSE(expected.dictionary.empty());
    for (const FixtureMovie& fixture : kFixtureMovies) {
        const std::vector<uint8_t> bytes = readFileBytes(fixture.path);
        ASSERT_GT(bytes.size(), 8u) << fixture.name;
        // Tries every split from single bytes up to the whole file in one push. ASSERT ends the
        // test at the first mismatch, so one fault is not repeated for thousands of sizes.
        for (size_t chunk = 1; chunk <= bytes.size(); ++chunk) {
            RecordingMovieHost host;
            ScriptPlayer movie(host, "dictionary.lmv");
            pushInChunks(movie, bytes, chunk);
            // Status and completeness are checked first because the byte comparison below reads as
            // many bytes from the data block as the plain movie has, without looking at the
            // block's own end.
            ASSERT_EQ(movie.status(), LoadStatus::Ok) << fixture.name << " in chunks of " << chunk;
            ASSERT_TRUE(movie.allBytesPresent()) << fixture.name << " in chunks of " << chunk;
            ASSERT_EQ(movie.isCompressed(), fixture.compressed);
            ASSERT_EQ(movie.lastCompleteFrame(), ScriptPlayer::kAllFramesComplete);
            // The decompressed bytes are the plain movie's.
            ASSERT_TRUE(std::equal(expected.plain.begin(), expected.plain.end(), movie.dataBlock()->data()))
                << fixture.name << " in chunks of " << chunk;
            ASSERT_EQ(defineCharacters(movie), expected.tags) << fixture.name << " in chunks of " << chunk;
            ASSERT_EQ(dictionaryLines(movie), expected.dictionary) << fixture.name << " in chunks of " << chunk;
            ASSERT_TRUE(host.failures.empty());
        }
    }
}

TEST(MovieLoadTest, FramesCountAsTheirShowFrameArrives) {
    const Reference& expected = reference();
    RecordingMovieHost host;
    ScriptPlayer movie(host, "dictionary.lmv");
    int32_t showFramesSeen = 0;
    // A tag's end is its offset plus header plus body, where a body of 63 bytes or more takes a
    // 6-byte header and a shorter one 2 bytes. A body of 100 bytes at offset 20 ends at 126, an
    // empty one at 22.
    for (const TagLine& tag : expected.tags) {
        // Everything up to and including this tag.
        const int32_t end = tag.offset + (tag.length >= 0x3F ? 6 : 2) + tag.length;
        // The declared length is negative until the file header is read, so the first push starts
        // at byte 0 and carries the headers along with the first tag. Later pushes continue where
        // the data ends.
        const int32_t from = movie.declaredLength() < 0 ? 0 : movie.dataLength();
        movie.pushData(expected.plain.data() + from, end - from);
        if (tag.code == static_cast<int>(TagCode::ShowFrame)) ++showFramesSeen;
        // Frames count from 0, so before the first ShowFrame the value is -1 and after it 0. With
        // the last byte it changes to kAllFramesComplete.
        const int32_t expectedFrame = end == int32_t(expected.plain.size()) ? ScriptPlayer::kAllFramesComplete
                                                                             : showFramesSeen - 1;
        ASSERT_EQ(movie.lastCompleteFrame(), expectedFrame) << "after the tag at " << tag.offset;
    }
    EXPECT_EQ(showFramesSeen, 3);
    EXPECT_EQ(movie.frameCount(), 3);
}

TEST(MovieLoadTest, TheMovieHeaderMatchesTheManifest) {
    RecordingMovieHost host;
    ScriptPlayer movie(host, "dictionary.lmv");
    const std::vector<uint8_t>& bytes = reference().plain;
    pushInChunks(movie, bytes, bytes.size());
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(movie.getFrameSize(width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    EXPECT_EQ(movie.frameRate(), 24.0);
    EXPECT_EQ(movie.lmvVersion(), 13);
    EXPECT_TRUE(movie.isScriptVersion3());
    EXPECT_EQ(movie.declaredLength(), int32_t(bytes.size()));
}

// The smallest whole movie: an empty frame RECT, rate, count and End; it is complete at once.
TEST(MovieLoadTest, AMovieShorterThanTheHeaderWaitIsReadWhenWhole) {
    // The 8-byte file header declares 15 bytes, the full size. The RECT takes one byte, the rate
    // 00 0C is 12.0 in 8.8 fixed point with the low byte first, and the frame count takes two
    // bytes. That puts the first tag, End, at 8 + 1 + 2 + 2 = 13.
    const std::vector<uint8_t> bytes = {'F', 'W', 'S', 10, 15, 0, 0, 0, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00};
    RecordingMovieHost host;
    ScriptPlayer movie(host, "tiny.lmv");
    pushInChunks(movie, bytes, 1);
    EXPECT_EQ(movie.status(), LoadStatus::Ok);
    EXPECT_TRUE(movie.headerProcessed());
    EXPECT_TRUE(movie.movieHeaderParsed());
    EXPECT_EQ(movie.frameRate(), 12.0);
    EXPECT_EQ(movie.firstTagPosition(), 13);
    EXPECT_EQ(movie.lastCompleteFrame(), ScriptPlayer::kAllFramesComplete);
}

// The composer's dump of the same movie: "@OFFSET CODE NAME LENGTH" for each top-level tag.
TEST(MovieLoadTest, TheTagWalkMatchesTheComposersDump) {
    const std::string command = buildPath(LMVC_COMMAND).string() + " --dump " + buildPath(MOVIE_LMVC_NONE).string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string dump;
    char line[4096];
    while (fgets(line, sizeof line, pipe) != nullptr) dump += line;
    // The output is read to its end before pclose, which then gives the command's exit status; a
    // failed dump is not compared.
    ASSERT_EQ(pclose(pipe), 0) << dump;

    std::vector<TagLine> dumped;
    std::istringstream lines(dump);
    std::string text;
    while (std::getline(lines, text)) {
        // Top-level tags start at the line's start; a sprite's tags are indented.
        if (text.empty() || text[0] != '@') continue;
        // Dropping the @ lets the offset parse as a number: "@13 0 End 0" gives offset 13, code 0
        // and length 0.
        std::istringstream fields(text.substr(1));
        TagLine tag{};
        std::string name;
        fields >> tag.offset >> tag.code >> name >> tag.length;
        // TagLine holds no name, so the name is checked here against the tag catalogue.
        EXPECT_EQ(tagName(uint16_t(tag.code)), name) << text;
        dumped.push_back(tag);
    }
    EXPECT_EQ(dumped, reference().tags) << dump;
}

}  // namespace
}  // namespace lumio::testing
