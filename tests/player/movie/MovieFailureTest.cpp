/*
 * Feeds the movie loader broken, truncated, oversized and unusual byte streams and checks which
 * status it settles on and who is told. The bad movies are edited copies of fixture movies read
 * from disk once, or are assembled from the plain one. pushInChunks both delivers the bytes and
 * ends the stream, so limits, hold-back and expected length are set before it is called. A root
 * movie's failure goes to the host, while a movie given a loader reports to that loader as IO
 * error text and leaves the host untouched.
 */
#include <gtest/gtest.h>

#include <lzma.h>
#include <zlib.h>

#include <functional>

#include "platform/os/VirtualMemory.h"
#include "player/movie/CorePlayerMovieHost.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Read at first use and then shared by the tests of this file, so a test that wants to change
// bytes must take a copy first.
const Bytes& plainMovie() {
    static const Bytes bytes = readFileBytes(MOVIE_LMVC_NONE);
    return bytes;
}
const Bytes& zlibMovie() {
    static const Bytes bytes = readFileBytes(MOVIE_LMVC_ZLIB);
    return bytes;
}
const Bytes& lzmaMovie() {
    static const Bytes bytes = readFileBytes(MOVIE_LMVC_LZMA);
    return bytes;
}

// Writes the length into bytes 4 to 7, low byte first, so the movie must already hold at least 8
// bytes. For example 0x20000000 is stored as 00 00 00 20. The data itself is neither cut nor
// extended, which is how the tests make header and data disagree.
void setDeclaredLength(Bytes& movie, uint32_t length) {
    for (int i = 0; i < 4; ++i) movie[4 + i] = static_cast<uint8_t>(length >> (8 * i));
}

// The movie with its first bytes replaced.
Bytes withPrefix(const Bytes& movie, std::initializer_list<uint8_t> prefix) {
    // The copy overwrites in place and keeps the size, so the prefix must not be longer than the
    // movie.
    Bytes out = movie;
    std::copy(prefix.begin(), prefix.end(), out.begin());
    return out;
}

// The offset of the first top-level tag of a code in the plain movie.
int32_t tagOffset(TagCode code) {
    // The scan uses a host and movie of its own, so looking up an offset leaves no trace in the
    // movie under test.
    RecordingMovieHost host;
    ScriptPlayer movie(host, "scan.lmv");
    pushInChunks(movie, plainMovie(), plainMovie().size());
    for (const TagLine& tag : defineCharacters(movie))
        if (tag.code == static_cast<int>(code)) return tag.offset;
    return -1;
}

// The plain movie cut after its first frame, then a tag header with a negative long length; the declared
// length promises more, so the frame scan meets the header while the movie is still arriving.
Bytes movieWithNegativeTagLength() {
    // ShowFrame has no body: its tag is just the two header bytes, so the offset plus 2 is the
    // first byte after the frame.
    const int32_t cut = tagOffset(TagCode::ShowFrame) + 2;
    Bytes movie(plainMovie().begin(), plainMovie().begin() + cut);
    // The first two bytes read low byte first as 0x003F: code 0 in the upper bits and 0x3F in the
    // lower six, which announces a four-byte length. Those four bytes are all 0xFF and read as -1
    // in a signed length.
    for (uint8_t b : {0x3F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}) movie.push_back(b);
    // With 100 bytes still promised, the end of the pushed data is not the end of the movie.
    setDeclaredLength(movie, static_cast<uint32_t>(movie.size() + 100));
    return movie;
}

// An LZMA movie whose stream has no end mark: the decoder must stop at the declared length.
Bytes lzmaMovieWithoutEndMark() {
    const Bytes& plain = plainMovie();
    lzma_options_lzma options;
    lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
    options.ext_flags = 0;  // no end mark
    options.ext_size_low = 0;
    options.ext_size_high = 0;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    // The raw encoder writes the bare LZMA stream without any container, so the size field and the
    // properties are put in front by hand below.
    EXPECT_EQ(lzma_raw_encoder(&stream, filters), LZMA_OK);
    // A single lzma_code call must finish the stream. Twice the input plus 64 bytes leaves room
    // even for data that does not shrink; with too little room the call would not return
    // LZMA_STREAM_END.
    Bytes packed(plain.size() * 2 + 64);
    // The first 8 bytes, signature, version and declared length, stay uncompressed in the file and
    // are therefore left out of the stream.
    stream.next_in = plain.data() + 8;
    stream.avail_in = plain.size() - 8;
    stream.next_out = packed.data();
    stream.avail_out = packed.size();
    EXPECT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
    packed.resize(stream.total_out);
    lzma_end(&stream);
    // The properties are encoded from the same options the stream was made with, so the decoder is
    // set up with matching parameters.
    uint32_t propertiesSize = 0;
    EXPECT_EQ(lzma_properties_size(&propertiesSize, &filters[0]), LZMA_OK);
    Bytes properties(propertiesSize);
    EXPECT_EQ(lzma_properties_encode(&filters[0], properties.data()), LZMA_OK);

    // The copied header keeps the plain movie's declared length, which counts these 8 bytes plus
    // the unpacked data. That is the length at which the decoder has to stop.
    Bytes movie(plain.begin(), plain.begin() + 8);
    movie[0] = 'Z';
    // The packed size goes in low byte first at offsets 8 to 11 and does not count the properties.
    // The properties then start at offset 12: one byte of coding parameters, then the dictionary
    // size at 13 to 16, the bytes the dictionary cases below overwrite.
    for (int i = 0; i < 4; ++i) movie.push_back(static_cast<uint8_t>(packed.size() >> (8 * i)));
    movie.insert(movie.end(), properties.begin(), properties.end());
    movie.insert(movie.end(), packed.begin(), packed.end());
    return movie;
}

// One row of the table below. The last two fields have defaults, so a row names them only when it
// departs from them, and a row that sets the worker flag must also spell out the size limit before
// it.
struct FailureCase {
    const char* name;
    // A function rather than ready bytes, so a movie is built when its row is run and the fixtures
    // are read inside the test.
    std::function<Bytes()> bytes;
    LoadStatus status;
    // Settings before the push.
    int64_t sizeLimit = ScriptPlayer::kDefaultSizeLimit;
    bool worker = false;
};

// Every load of the table in whole and in 1-byte and 7-byte chunks, as the root movie: the status, and
// exactly one report to the host for a failed load.
TEST(MovieFailureTest, DamagedHeadersAndStreamsGiveTheirStatus) {
    // The rows lean on a few boundaries. A declared length of 7 is below the 8-byte file header,
    // and 0xFFFFFFF0 would be -16 as a signed 32-bit number. The 512 MiB dictionary row raises the
    // size limit to 8 GiB so that the limit does not answer first with TooLarge. The rows with 10
    // bytes more or less keep the compressed data intact and change just the declared length, so
    // the mismatch shows up during unpacking.
    const FailureCase cases[] = {
        {"intact plain", [] { return plainMovie(); }, LoadStatus::Ok},
        {"intact LZMA without an end mark", lzmaMovieWithoutEndMark, LoadStatus::Ok},
        {"bad signature", [] { return withPrefix(plainMovie(), {'X', 'W', 'S'}); }, LoadStatus::BadHeader},
        {"lower-case signature", [] { return withPrefix(plainMovie(), {'f', 'w', 's'}); }, LoadStatus::BadHeader},
        {"version 0", [] { return withPrefix(plainMovie(), {'F', 'W', 'S', 0}); }, LoadStatus::BadHeader},
        {"declared length 7", [] { Bytes m = plainMovie(); setDeclaredLength(m, 7); return m; }, LoadStatus::BadHeader},
        {"declared length 0xFFFFFFF0", [] { Bytes m = plainMovie(); setDeclaredLength(m, 0xFFFFFFF0u); return m; },
         LoadStatus::BadHeader},
        {"file header cut short", [] { return Bytes(plainMovie().begin(), plainMovie().begin() + 5); },
         LoadStatus::BadHeader},
        {"LZMA below version 13", [] { Bytes m = lzmaMovie(); m[3] = 12; return m; }, LoadStatus::DecompressionFailed},
        {"zlib garbage", [] { Bytes m = zlibMovie(); std::fill(m.begin() + 8, m.end(), 0x55); return m; },
         LoadStatus::DecompressionFailed},
        {"zlib cut short", [] { return Bytes(zlibMovie().begin(), zlibMovie().end() - 10); },
         LoadStatus::DecompressionFailed},
        {"LZMA cut short", [] { return Bytes(lzmaMovie().begin(), lzmaMovie().end() - 10); },
         LoadStatus::DecompressionFailed},
        // A dictionary of 4 GiB asked for a small movie is cut to the movie and the movie loads; one
        // for a movie declared past the dictionary cap fails.
        {"LZMA asking for a 4 GiB dictionary",
         [] { Bytes m = lzmaMovie(); std::fill(m.begin() + 13, m.begin() + 17, 0xFF); return m; }, LoadStatus::Ok},
        {"LZMA asking for a 4 GiB dictionary for 512 MiB",
         [] { Bytes m = lzmaMovie(); std::fill(m.begin() + 13, m.begin() + 17, 0xFF); setDeclaredLength(m, 0x20000000u); return m; },
         LoadStatus::DecompressionFailed, int64_t{1} << 33},
        {"zlib yields more than declared",
         [] { Bytes m = zlibMovie(); setDeclaredLength(m, uint32_t(plainMovie().size() - 10)); return m; },
         LoadStatus::DecompressionFailed},
        {"zlib ends before the declared length",
         [] { Bytes m = zlibMovie(); setDeclaredLength(m, uint32_t(plainMovie().size() + 10)); return m; },
         LoadStatus::DecompressionFailed},
        {"LZMA yields more than declared",
         [] { Bytes m = lzmaMovie(); setDeclaredLength(m, uint32_t(plainMovie().size() - 10)); return m; },
         LoadStatus::DecompressionFailed},
        {"negative long tag length", movieWithNegativeTagLength, LoadStatus::Damaged},
        {"version-3 scripts in a version 8 movie", [] { Bytes m = plainMovie(); m[3] = 8; return m; },
         LoadStatus::Damaged},
        {"legacy movie in a worker",
         [] {
             // The flags are the first body byte, right after the two-byte tag header. Clearing
             // bit 0x08 turns the movie into a legacy one, which a worker host must refuse.
             Bytes m = plainMovie();
             m[tagOffset(TagCode::FileAttributes) + 2] &= ~0x08;
             return m;
         },
         LoadStatus::Damaged, ScriptPlayer::kDefaultSizeLimit, true},
        {"plain movie past the size limit", [] { return plainMovie(); }, LoadStatus::TooLarge, 100},
        {"zlib movie past the size limit", [] { return zlibMovie(); }, LoadStatus::TooLarge, 100},
    };
    for (const FailureCase& c : cases) {
        const Bytes bytes = c.bytes();
        // One-byte chunks split every header field and stream boundary, and 7-byte chunks fall out
        // of step with the 8-byte header. The result may not depend on where the data is split.
        for (size_t chunk : {bytes.size(), size_t{1}, size_t{7}}) {
            // A fresh host and movie for each chunk size keep the count of reports to a single
            // load.
            RecordingMovieHost host;
            host.worker = c.worker;
            ScriptPlayer movie(host, "damaged.lmv");
            movie.setSizeLimit(c.sizeLimit);
            pushInChunks(movie, bytes, chunk);
            EXPECT_EQ(movie.status(), c.status) << c.name << " in chunks of " << chunk;
            // After a failure in small chunks, the remaining chunks and the end of the stream
            // still arrive; they must not add a second report.
            EXPECT_EQ(host.failures.size(), c.status == LoadStatus::Ok ? 0u : 1u) << c.name;
            // EXPECT does not stop the test, so the list is checked again before its first entry
            // is read.
            if (c.status != LoadStatus::Ok && !host.failures.empty()) {
                EXPECT_EQ(host.failures[0].url, "damaged.lmv");
                EXPECT_FALSE(host.failures[0].reason.empty()) << c.name;
            }
        }
    }
}

TEST(MovieFailureTest, ADamagedTagInTheRootMovieNamesItsOffset) {
    RecordingMovieHost host;
    ScriptPlayer movie(host, "root.lmv");
    const Bytes bytes = movieWithNegativeTagLength();
    pushInChunks(movie, bytes, bytes.size());
    ASSERT_EQ(host.failures.size(), 1u);
    // The damaged header is the last 6 bytes of the movie, so its tag starts 6 bytes before the
    // end.
    EXPECT_EQ(host.failures[0].tagOffset, int32_t(bytes.size() - 6));
    EXPECT_EQ(host.failures[0].reason, "damaged tag header");
}

// Root and child share one host, so an empty failure list there shows that the child's damage went
// to its loader and did not reach the root movie.
TEST(MovieFailureTest, ADamagedLoadedMovieStopsAloneAndItsLoaderGetsAnIoError) {
    RecordingMovieHost host;
    RecordingLoader loader;
    ScriptPlayer root(host, "root.lmv");
    ScriptPlayer child(host, "http://example.test/child.lmv", &loader);
    pushInChunks(root, plainMovie(), 64);
    pushInChunks(child, movieWithNegativeTagLength(), 64);
    EXPECT_EQ(child.status(), LoadStatus::Damaged);
    EXPECT_EQ(loader.ioErrors,
              std::vector<std::string>{"Error #2136: The LMV file http://example.test/child.lmv contains invalid data."});
    EXPECT_EQ(loader.unloads, 1);
    EXPECT_TRUE(host.failures.empty());
    EXPECT_EQ(root.status(), LoadStatus::Ok);
    // Later chunks of the stopped movie are ignored.
    child.pushData(plainMovie().data(), 8);
    EXPECT_EQ(loader.unloads, 1);
}

// A header may declare nearly 2 GB: the movie takes memory as its data arrives, not at the declared length.
TEST(MovieFailureTest, AHugeDeclaredLengthCostsOnlyTheDataReceived) {
    Bytes bytes = plainMovie();
    setDeclaredLength(bytes, 0x7FFFFFF0u);
    // Measured after the fixture is loaded and copied but before the movie exists, so the growth
    // is that of the movie and its host.
    const size_t pagesBefore = platform::processPrivatePages();
    RecordingMovieHost host;
    ScriptPlayer movie(host, "huge.lmv");
    // The limit of 2147483648 lies just above the declared 2147483632, so the size check lets the
    // movie through.
    movie.setSizeLimit(int64_t{1} << 31);
    movie.setExpectedLength(0x7FFFFFF0);
    pushInChunks(movie, bytes, 16);
    EXPECT_EQ(movie.status(), LoadStatus::Ok);
    EXPECT_EQ(movie.dataLength(), int32_t(bytes.size()));
    EXPECT_EQ(movie.frameCount(), 3);
    // Frames count from 0, so 2 is the third and last frame. It is not kAllFramesComplete, because
    // the declared length was never reached.
    EXPECT_EQ(movie.lastCompleteFrame(), 2);
    // Read once: the process may give pages back between two reads, which would wrap the difference.
    const size_t pagesAfter = platform::processPrivatePages();
    const size_t grown = pagesAfter > pagesBefore ? pagesAfter - pagesBefore : 0;
    // The bound is 16 MiB, far below the nearly 2 GiB that reserving the declared length would
    // take.
    EXPECT_LT(grown * platform::systemPageSize(), size_t{16} << 20);
}

// Data whose kind is still open is held as it arrives, whatever length the stream announced.
TEST(MovieFailureTest, HeldDataGrowsWithTheDataUpToTheLimit) {
    RecordingMovieHost host;
    RecordingLoader loader;
    ScriptPlayer movie(host, "image.bin", &loader);
    movie.setExpectedLength(0x7FFFFFF0);
    movie.setSizeLimit(1000);
    const Bytes unknown(600, 0x11);
    movie.pushData(unknown.data(), int32_t(unknown.size()));
    EXPECT_EQ(movie.contentKind(), ContentKind::Unknown);
    EXPECT_EQ(movie.preSniffData().size(), 600u);
    // The announced length is nearly 2 GiB, yet 600 held bytes must not reserve even 1 MiB.
    EXPECT_LT(movie.preSniffData().capacity(), size_t{1} << 20);
    // The second 600 bytes bring the total to 1200, past the limit of 1000.
    movie.pushData(unknown.data(), int32_t(unknown.size()));
    EXPECT_EQ(movie.status(), LoadStatus::TooLarge);
    EXPECT_EQ(loader.ioErrors.size(), 1u);
}

class MovieHostTest : public PlayerFixture {};

TEST_F(MovieHostTest, ADamagedRootMovieShutsThePlayerDownAndKeepsTheReason) {
    TestPlayer& player = makePlayer();
    CorePlayerMovieHost host(player);
    EXPECT_FALSE(host.isWorkerPlayer());
    ScriptPlayer movie(host, "root.lmv");
    // Changing one letter of the signature is enough to make the header bad.
    const Bytes bytes = withPrefix(plainMovie(), {'f'});
    pushInChunks(movie, bytes, bytes.size());
    EXPECT_TRUE(player.exitRequested());
    ASSERT_TRUE(host.rootMovieFailure().has_value());
    EXPECT_EQ(host.rootMovieFailure()->url, "root.lmv");
    EXPECT_EQ(host.rootMovieFailure()->reason, "not a movie file (bad signature)");

    // A player made from another player counts as a worker, while the first one, made without a
    // parent, does not.
    TestPlayer& worker = makePlayer(&player);
    EXPECT_TRUE(CorePlayerMovieHost(worker).isWorkerPlayer());
}

}  // namespace
}  // namespace lumio::testing

namespace lumio::testing {
namespace {

// How a loaded movie's stream ends, and what its loader hears.
TEST(MovieCompletionTest, TheLoaderHearsHowTheLoadEnded) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool opened;
        bool success;
        int completions;
        const char* ioError;  // null: none
    };
    // The error text depends on how far the load got: a stream that opened and then failed never
    // completed, while one that never opened was not found. Unknown data ends successfully as a
    // stream and still gives an error instead of a completion.
    const Case cases[] = {
        {"whole movie", plainMovie(), true, true, 1, nullptr},
        {"unknown data", Bytes(40, 0x42), true, true, 0, "Error #2124: Loaded file is an unknown type."},
        {"failed after opening", Bytes(plainMovie().begin(), plainMovie().begin() + 40), true, false, 0,
         "Error #2036: Load Never Completed."},
        {"never opened", Bytes{}, false, false, 0, "Error #2035: URL Not Found."},
    };
    for (const Case& c : cases) {
        RecordingMovieHost host;
        RecordingLoader loader;
        ScriptPlayer movie(host, "child.lmv", &loader);
        if (c.opened) movie.streamOpened();
        // The row without data skips the push altogether, so the movie sees nothing but the end of
        // the stream.
        if (!c.bytes.empty()) movie.pushData(c.bytes.data(), int32_t(c.bytes.size()));
        movie.streamDone(c.success);
        EXPECT_EQ(loader.completions, c.completions) << c.name;
        EXPECT_EQ(loader.ioErrors, c.ioError ? std::vector<std::string>{c.ioError} : std::vector<std::string>{}) << c.name;
        EXPECT_TRUE(host.failures.empty()) << c.name;
    }
}

TEST(MovieCompletionTest, HeldDataWaitsForItsReleaseAndGrowsOnlyToTheLimit) {
    RecordingMovieHost host;
    RecordingLoader loader;
    ScriptPlayer movie(host, "held.lmv", &loader);
    movie.setHoldBack(true);
    pushInChunks(movie, plainMovie(), 50);
    // pushInChunks has already ended the stream, yet the bytes are just held: the declared length
    // is still -1 because the header has not been read, and the loader has heard nothing.
    EXPECT_EQ(movie.heldLength(), int64_t(plainMovie().size()));
    EXPECT_EQ(movie.declaredLength(), -1);
    EXPECT_EQ(loader.completions, 0);
    movie.releaseHeld(true);
    EXPECT_TRUE(movie.allBytesPresent());
    EXPECT_EQ(loader.completions, 1);

    // The loader is shared with the movie above, so the single error expected below also shows
    // that the first load raised none.
    ScriptPlayer refused(host, "refused.lmv", &loader);
    refused.setHoldBack(true);
    refused.streamOpened();
    pushInChunks(refused, plainMovie(), 50);
    // Refusing the release counts as a failed load even though the stream itself ended well.
    refused.releaseHeld(false);
    EXPECT_EQ(loader.ioErrors, std::vector<std::string>{"Error #2036: Load Never Completed."});

    ScriptPlayer capped(host, "capped.lmv", &loader);
    capped.setSizeLimit(100);
    capped.setHoldBack(true);
    // The second chunk would bring the held data from 60 to 120 bytes, past the limit of 100.
    pushInChunks(capped, plainMovie(), 60);
    EXPECT_EQ(capped.status(), LoadStatus::TooLarge);
    EXPECT_LE(capped.heldLength(), 100);
}

}  // namespace
}  // namespace lumio::testing
