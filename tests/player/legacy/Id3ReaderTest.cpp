/*
 * Builds ID3 tags byte by byte and checks what the reader makes of them, then feeds tags to the
 * watch that collects them from a sound's data. The builders nest: frames go into a tag, with
 * sizes written in the form the version calls for, and the reading helper parses the header first
 * and then walks the frames. The reader's tests are mostly tables of input bytes and expected
 * answers. Tags made by ffmpeg check the reader against bytes these builders did not produce. The
 * watch's tests collect data first and then ask whether to announce, passing along whether a
 * version 1 block was known before.
 */
#include "base/records/Id3Reader.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "player/legacy/natives/Id3TagWatch.h"

namespace lumio {
namespace {

using namespace std::string_literals;

// Spreads the low 28 bits over four bytes of seven bits each, so the top bit of each byte stays
// clear; higher bits of the number are lost. For example 1000 is 7 * 128 + 104 and gives 00 00 07
// 68.
std::string syncsafe(uint32_t n) {
    return {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F), static_cast<char>((n >> 7) & 0x7F),
            static_cast<char>(n & 0x7F)};
}

// Uses all eight bits of each byte, most significant first: 500 gives 00 00 01 F4. Besides version
// 3 frame sizes, it writes the inflated size in front of a compressed version 3 body.
std::string bigEndian(uint32_t n) {
    return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}

// A frame of a version 3 or 4 tag: id, size (big-endian or syncsafe), status 0, format byte, body.
std::string frame(int version, const char* id, const std::string& body, uint8_t format = 0) {
    // The size counts the body alone, not the ten bytes of id, size and flags before it.
    const auto size = static_cast<uint32_t>(body.size());
    return id + (version == 4 ? syncsafe(size) : bigEndian(size)) + '\0' + static_cast<char>(format) + body;
}

// A tag of the given major version holding the frames, then a little padding.
std::string tag(int version, const std::string& frames, uint8_t flags = 0) {
    // The six zero bytes stand where a further frame's id would begin, which ends the list. They
    // count in the tag's size, so a tag without frames is 10 + 6 = 16 bytes long.
    const std::string body = frames + std::string(6, '\0');
    return "ID3"s + static_cast<char>(version) + '\0' + static_cast<char>(flags) +
           syncsafe(static_cast<uint32_t>(body.size())) + body;
}

using Frames = std::vector<std::pair<std::string, std::string>>;

// Every frame the reader delivers, with its text ("-" for a frame delivered without text).
Frames readFrames(const std::string& bytes) {
    // A refused header (-1) and an incomplete tag (0) both give an empty list, so an empty
    // expectation does not tell them apart from a tag whose frames all went unread.
    Id3Reader reader;
    Frames frames;
    if (reader.parseHeader(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())) <= 0) {
        return frames;
    }
    const char* id = nullptr;
    const char* text = nullptr;
    // The text is set back to null before every call, so a frame delivered without text shows as
    // "-" rather than with the text of the frame before it. The id and text are copied into
    // strings before the reader moves on.
    for (text = nullptr; reader.nextFrame(id, text); text = nullptr) frames.emplace_back(id, text != nullptr ? text : "-");
    return frames;
}

std::string deflated(const std::string& text) {
    // The buffer starts at zlib's worst-case size; compress then sets the length to the bytes it
    // really wrote, and the string is cut to that.
    uLongf length = compressBound(static_cast<uLong>(text.size()));
    std::string out(length, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(text.data()),
                       static_cast<uLong>(text.size())),
              Z_OK);
    out.resize(length);
    return out;
}

// A positive result is the whole tag's length with its header, 0 means that more bytes are needed,
// and -1 is a refusal. The size is checked apart from the result because it is also known for an
// incomplete tag, and even for a version or flag that is refused; it is -1 only where no full
// header with the marker was found.
TEST(Id3Reader, HeaderSizesAndRefusals) {
    struct Case {
        const char* what;
        std::string bytes;
        int32_t result;
        int32_t size;
    };
    // The s suffix keeps the zero bytes inside the literals; as plain C strings they would end at
    // the first one.
    const Case cases[] = {
        {"empty tag", tag(3, ""), 16, 16},
        {"version 2.2 header", "ID3\x02\0\0"s + syncsafe(0), 10, 10},
        {"version 5", "ID3\x05\0\0"s + syncsafe(0), -1, 10},
        {"version 1", "ID3\x01\0\0"s + syncsafe(0), -1, 10},
        {"flag 0x20", "ID3\x03\0\x20"s + syncsafe(0), -1, 10},
        {"no marker", "ID4\x03\0\0"s + syncsafe(0), -1, -1},
        {"shorter than a header", "ID3\x03\0\0\0\0"s, -1, -1},
        // 1000 bytes announced, 200 present.
        {"incomplete body", "ID3\x04\0\0"s + syncsafe(1000) + std::string(190, '\0'), 0, 1010},
        // The size bytes carry seven bits each: 0x7F 0x7F is 16383, not 32767.
        {"syncsafe size", "ID3\x03\0\0\0\0\x7F\x7F"s, 0, 16393},
    };
    for (const Case& c : cases) {
        // A new reader for each case keeps the size found in one from showing up in the next.
        Id3Reader reader;
        EXPECT_EQ(reader.parseHeader(reinterpret_cast<const uint8_t*>(c.bytes.data()), static_cast<int32_t>(c.bytes.size())),
                  c.result)
            << c.what;
        EXPECT_EQ(reader.size(), c.size) << c.what;
    }
}

TEST(Id3Reader, FramesAndTheirTexts) {
    // One zero byte, the encoding mark for Latin-1 at the start of a text body. Without the suffix
    // the string would be empty.
    const std::string latin = "\x00"s;
    // Compressed frames inflating to the largest size read, and to one byte more.
    const std::string largest(Id3Reader::kMaxInflatedFrameBytes - 1, 'a');
    // The encoding byte counts towards the inflated size, which is why the text is one byte
    // shorter than the limit.
    const std::string largestPacked = bigEndian(Id3Reader::kMaxInflatedFrameBytes) + deflated(latin + largest);
    // The announced size is true here, one byte over the limit, so the frame is skipped for its
    // size and not for a mismatch.
    const std::string tooLargePacked = bigEndian(Id3Reader::kMaxInflatedFrameBytes + 1) + deflated(latin + largest + "a");
    struct Case {
        const char* what;
        std::string bytes;
        Frames expected;
    };
    // Literals are split where a letter after a hex escape would be read as part of it, as in
    // "\x03" "Caf". The surrogate pair D83D DE00 is 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, four
    // bytes in UTF-8. "packed" and its encoding byte make the announced 7. An extended header's
    // size leaves out its own four bytes in version 3 (6 means 10 bytes) but includes them in
    // version 4 (6 means 6). Where a bad frame is merely skipped, a following TALB proves that
    // reading went on.
    const Case cases[] = {
        {"UTF-16 little-endian mark", tag(3, frame(3, "TIT2", "\x01\xFF\xFEH\0i\0"s)), {{"TIT2", "Hi"}}},
        {"UTF-16 big-endian mark", tag(3, frame(3, "TIT2", "\x01\xFE\xFF\0H\0i"s)), {{"TIT2", "Hi"}}},
        {"UTF-16 without a mark", tag(3, frame(3, "TIT2", "\x01\0H\0i"s)), {{"TIT2", "Hi"}}},
        {"UTF-16 big-endian", tag(4, frame(4, "TIT2", "\x02\0O\0k\0\0\0X"s)), {{"TIT2", "Ok"}}},
        {"UTF-8 copied", tag(4, frame(4, "TPE1", "\x03" "Caf\xC3\xA9"s)), {{"TPE1", "Caf\xC3\xA9"}}},
        {"Latin-1 to UTF-8", tag(3, frame(3, "TALB", latin + "\xE9t\xE9"s)), {{"TALB", "\xC3\xA9t\xC3\xA9"}}},
        {"comment value", tag(3, frame(3, "COMM", latin + "engd\0v"s)), {{"COMM", "v"}}},
        {"user text value", tag(3, frame(3, "TXXX", latin + "desc\0value"s)), {{"TXXX", "value"}}},
        // The description in UTF-16, the URL always Latin-1.
        {"user URL", tag(3, frame(3, "WXXX", "\x01\xFF\xFE" "d\0\0\0http://a"s)), {{"WXXX", "http://a"}}},
        {"surrogate pair", tag(3, frame(3, "TIT2", "\x02\xD8\x3D\xDE\x00"s)), {{"TIT2", "\xF0\x9F\x98\x80"}}},
        {"lone high half drops both", tag(3, frame(3, "TIT2", "\x02\xD8\x3D\0A\0B"s)), {{"TIT2", "B"}}},
        // The description's unpaired high half neither swallows its terminator nor reaches the value.
        {"unpaired half before a terminator", tag(3, frame(3, "TXXX", "\x02\xD8\x3D\0\0\0A"s)), {{"TXXX", "A"}}},
        {"encoding 4 dropped", tag(3, frame(3, "TIT2", "\x04x"s) + frame(3, "TALB", latin + "b")), {{"TALB", "b"}}},
        {"other ids skipped", tag(3, frame(3, "APIC", latin + "image") + frame(3, "TYER", latin + "1999")),
         {{"TYER", "1999"}}},
        {"padding ends the list", tag(3, frame(3, "TIT2", latin + "a") + std::string(10, '\0') + frame(3, "TALB", latin + "b")),
         {{"TIT2", "a"}}},
        {"frame past the tag ends the list", tag(3, "TIT2"s + bigEndian(500) + "\0\0\0x"s), {}},
        {"encoding byte only", tag(3, frame(3, "TIT2", latin)), {{"TIT2", ""}}},
        {"comment without its language", tag(3, frame(3, "COMM", latin + "en")), {{"COMM", "-"}}},
        {"empty frame skipped", tag(3, frame(3, "TIT2", "") + frame(3, "TALB", latin + "b")), {{"TALB", "b"}}},
        {"version 3 encrypted skipped", tag(3, frame(3, "TIT2", "\x01" "\0x"s, 0x40) + frame(3, "TALB", latin + "b")),
         {{"TALB", "b"}}},
        {"version 4 encrypted skipped", tag(4, frame(4, "TIT2", "\x01" "\0x"s, 0x04) + frame(4, "TALB", latin + "b")),
         {{"TALB", "b"}}},
        {"version 4 group id", tag(4, frame(4, "TIT2", "\x07" "\0grouped"s, 0x40)), {{"TIT2", "grouped"}}},
        {"version 4 unknown flag", tag(4, frame(4, "TIT2", latin + "x", 0x20) + frame(4, "TALB", latin + "b")),
         {{"TALB", "b"}}},
        {"version 2.2 frames are not read", "ID3\x02\0\0"s + syncsafe(12) + "TT2\0\0\x04\0abc"s + "\0\0"s, {}},
        // Unsynchronisation: the zero after 0xFF goes, and it counts against the frame's size.
        {"tag unsynchronisation", tag(3, frame(3, "TIT2", latin + "A\xFF\x00" "B"s), 0x80), {{"TIT2", "A\xC3\xBF" "B"}}},
        {"frame unsynchronisation", tag(4, frame(4, "TIT2", latin + "A\xFF\x00" "B"s, 0x02)), {{"TIT2", "A\xC3\xBF" "B"}}},
        {"no unsynchronisation", tag(4, frame(4, "TIT2", latin + "A\xFF\x00" "B"s)), {{"TIT2", "A\xC3\xBF"}}},
        {"version 3 extended header",
         "ID3\x03\0\x40"s + syncsafe(10 + 6 + 8) + bigEndian(6) + std::string(6, '\0') + frame(3, "TIT2", latin + "ext"),
         {{"TIT2", "ext"}}},
        {"version 4 extended header",
         "ID3\x04\0\x40"s + syncsafe(6 + 14) + syncsafe(6) + "\x01\0"s + frame(4, "TIT2", latin + "ext"),
         {{"TIT2", "ext"}}},
        {"version 3 compressed", tag(3, frame(3, "TIT2", bigEndian(7) + deflated(latin + "packed"), 0x80)),
         {{"TIT2", "packed"}}},
        {"version 4 compressed", tag(4, frame(4, "TIT2", syncsafe(7) + deflated(latin + "packed"), 0x09)),
         {{"TIT2", "packed"}}},
        // A compressed frame that does not inflate to its announced size ends the whole read.
        {"bad compressed size",
         tag(3, frame(3, "TIT2", bigEndian(9) + deflated(latin + "packed"), 0x80) + frame(3, "TALB", latin + "b")), {}},
        {"announced size beyond any inflation", tag(3, frame(3, "TIT2", bigEndian(600000000) + "xx"s, 0x80)), {}},
        {"largest inflated size", tag(3, frame(3, "TIT2", largestPacked, 0x80)), {{"TIT2", largest}}},
        // Inflating it would be possible, but the frame is skipped without a buffer made for it.
        {"inflated size beyond the limit skipped",
         tag(3, frame(3, "TIT2", tooLargePacked, 0x80) + frame(3, "TALB", latin + "b")), {{"TALB", "b"}}},
        {"version 4 inflated size beyond the limit skipped",
         tag(4, frame(4, "TIT2", syncsafe(Id3Reader::kMaxInflatedFrameBytes + 1) + tooLargePacked.substr(4), 0x09) +
                    frame(4, "TALB", latin + "b")),
         {{"TALB", "b"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(readFrames(c.bytes), c.expected) << c.what;
}

// Tags written by an independent tool: ffmpeg's ID3v2.3 (UTF-16 text, the comment as a user text
// frame) and ID3v2.4 (UTF-8 text) of the same metadata.
TEST(Id3Reader, ReadsTagsWrittenByFfmpeg) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                            ("lumio-id3-ffmpeg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Holds characters of two, three and four UTF-8 bytes; the last needs a surrogate pair in the
    // UTF-16 text of version 3.
    const std::string title = "Caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x98\x80";
    for (const int version : {3, 4}) {
        const std::filesystem::path file = folder / ("tagged" + std::to_string(version) + ".mp3");
        const std::string command = "ffmpeg -y -v error -f lavfi -i anullsrc=r=44100:cl=mono -t 0.05 -metadata 'title=" + title +
                                    "' -metadata 'artist=\xC3\x84rtist' -metadata comment=note -id3v2_version " +
                                    std::to_string(version) + " -c:a libmp3lame '" + file.string() + "' 2>/dev/null";
        // The skip leaves the test at once, so a machine without the tool reports it as skipped,
        // not failed.
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "ffmpeg with libmp3lame is not available";
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const Frames frames = readFrames(bytes);
        Frames known;
        for (const auto& [id, text] : frames) {
            // TSSE names the encoder's software and settings, which vary with the installed
            // ffmpeg, so it is left out of the comparison.
            if (id != "TSSE") known.emplace_back(id, text);
        }
        EXPECT_EQ(known, (Frames{{"TIT2", title}, {"TPE1", "\xC3\x84rtist"}, {"TXXX", "note"}})) << "version " << version;
        Id3Reader reader;
        // More than 10 means that the tag is complete and holds more than its bare header.
        EXPECT_GT(reader.parseHeader(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())), 10);
        EXPECT_EQ(reader.version(), version);
    }
    std::filesystem::remove_all(folder);
}

// The field is cut in place, but the answer is its length before the cut: "Title" and five blank
// characters give 10, and three spaces give 3 though nothing remains.
TEST(Id3Reader, TrimsVersion1Fields) {
    char field[] = "Title \t\r\n ";
    EXPECT_EQ(trimTrailingSpace(field), 10u);
    EXPECT_STREQ(field, "Title");
    char blank[] = "   ";
    EXPECT_EQ(trimTrailingSpace(blank), 3u);
    EXPECT_STREQ(blank, "");
}

// The span only points into the string, which must stay alive and unchanged while the span is
// used.
std::span<const uint8_t> spanOf(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// A streamed sound's tag is kept from its chunks and announced once when whole.
TEST(Id3TagWatch, CollectsAStreamedTagAndAnnouncesItOnce) {
    // The tag takes 35 bytes: a 10-byte header, a 19-byte frame and 6 of padding. In chunks of 16
    // it becomes whole within the third, which also carries the first sound bytes after it.
    const std::string mp3 = tag(3, frame(3, "TIT2", "\0Streamed"s)) + std::string(300, '\x55');
    // The character's data has no tag of its own, so an announcement can only come from the
    // streamed bytes.
    const std::string character(400, '\x55');
    Id3TagWatch watch;
    std::vector<bool> answers;
    for (size_t at = 0; at < mp3.size(); at += 16) {
        const std::string chunk = mp3.substr(at, 16);
        // Read before collecting, since collecting may itself store the version 1 block, and the
        // check needs to know whether it was there earlier.
        const bool hadV1 = watch.v1.has_value();
        if (!watch.collect(reinterpret_cast<const uint8_t*>(chunk.data()), static_cast<int32_t>(chunk.size()),
                           Id3TagWatch::Phase::kStreamChunk)) {
            continue;
        }
        answers.push_back(watch.shouldAnnounce(spanOf(character), hadV1));
    }
    ASSERT_TRUE(watch.v2.has_value());
    // The third chunk ends at byte 48, yet only the tag's 35 bytes may be kept.
    EXPECT_EQ(std::string(watch.v2->begin(), watch.v2->end()), mp3.substr(0, static_cast<size_t>(watch.v2Total)));
    EXPECT_TRUE(watch.v2Done);
    // The first chunk for which collecting answers true must announce the tag, and later ones must
    // not repeat it.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), true), 1);
    EXPECT_TRUE(answers.front());
}

// A header may announce a tag of 256 MB in its first ten bytes; only what arrives is kept.
TEST(Id3TagWatch, KeepsOnlyTheBytesThatArrive) {
    // The largest size four syncsafe bytes can hold, followed by just six bytes of body.
    const std::string start = "ID3\x03\0\0"s + syncsafe(0x0FFFFFFF) + std::string(6, 'x');
    Id3TagWatch watch;
    EXPECT_FALSE(watch.collect(reinterpret_cast<const uint8_t*>(start.data()), static_cast<int32_t>(start.size()),
                               Id3TagWatch::Phase::kStreamChunk));
    EXPECT_EQ(watch.v2Total, 0x0FFFFFFF + 10);
    ASSERT_TRUE(watch.v2.has_value());
    EXPECT_EQ(watch.v2->size(), start.size());
    // The size alone would not show memory reserved ahead for the announced length; the capacity
    // does.
    EXPECT_LT(watch.v2->capacity(), 4096u);
}

TEST(Id3TagWatch, AnnouncementRules) {
    // The marker's 3 bytes and 125 spaces make the 128 bytes of a version 1 block.
    const std::string v1Block = "TAG"s + std::string(125, ' ');
    const std::string plain(400, '\x55');
    const std::string v22 = "ID3\x02\0\0"s + syncsafe(12) + std::string(12, '\0') + plain;
    struct Case {
        const char* what;
        std::string whole;      // the data the sound loads in one piece
        std::string character;  // the sound character's data
        bool announce;
    };
    // The watch looks at both the loaded data and the character's data: a version 2.3 tag in
    // either one is enough. The last row has a version 1 block in the loaded data and is still not
    // announced, because the character is too short.
    const Case cases[] = {
        {"no tags", plain, plain, false},
        {"a version 1 block", plain + v1Block, plain + v1Block, true},
        {"a version 2.3 tag", tag(3, frame(3, "TIT2", "\0x"s)) + plain, plain, true},
        {"a version 2.2 tag is not collected", v22, plain, false},
        {"the character's own version 2.3 tag", plain, tag(3, frame(3, "TIT2", "\0x"s)) + plain, true},
        {"a character shorter than 128 bytes", plain + v1Block, "short", false},
    };
    for (const Case& c : cases) {
        Id3TagWatch watch;
        // Data loaded in one piece is ready for the check at once, so collecting answers true even
        // when it found no tag.
        EXPECT_TRUE(watch.collect(reinterpret_cast<const uint8_t*>(c.whole.data()), static_cast<int32_t>(c.whole.size()),
                                  Id3TagWatch::Phase::kWholeSound));
        EXPECT_EQ(watch.shouldAnnounce(spanOf(c.character), false), c.announce) << c.what;
    }
    // The last bytes of a stream bring the version 1 block; a later check without data finds it kept.
    Id3TagWatch watch;
    // 228 bytes, of which only the last 128 are the block to be kept.
    const std::string tail = plain.substr(0, 100) + v1Block;
    EXPECT_TRUE(watch.collect(reinterpret_cast<const uint8_t*>(tail.data()), static_cast<int32_t>(tail.size()),
                              Id3TagWatch::Phase::kStreamTail));
    ASSERT_TRUE(watch.v1.has_value());
    EXPECT_EQ(std::string(watch.v1->begin(), watch.v1->end()), v1Block);
    EXPECT_TRUE(watch.shouldAnnounce(spanOf(plain), false));
    // No bytes arrive here, but the answer is still true, so the check below runs against the
    // block kept earlier.
    EXPECT_TRUE(watch.collect(nullptr, 0, Id3TagWatch::Phase::kRecheck));
    // The same block and character as before, but now the block was already known, so it is not
    // announced a second time.
    EXPECT_FALSE(watch.shouldAnnounce(spanOf(plain), true));
}

}  // namespace
}  // namespace lumio
