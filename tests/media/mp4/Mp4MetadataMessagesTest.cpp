// The script data messages, read back with the engine's AMF0 decoder (AMF3 byte data after its
// switch marker) and compared as tables of property paths and values: "onMetaData" of ffmpeg-made
// files, "onTextData" of their timed text samples and of hand-made samples, "onImageData" and
// "onXMPData".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "media/mp4/MediaScriptDataWriter.h"
#include "media/mp4/Mp4MetadataMessages.h"
#include "media/mp4/XmpBoxScanner.h"
#include "tests/media/mp4/Mp4TestFiles.h"
#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "vm/bytearray/Amf0ScriptReader.h"
#include "vm/bytearray/Amf3Reader.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/ToplevelStreamHost.h"
#include "vm/core/StringUtf8Buffer.h"

namespace lumio::media {
namespace {

using namespace testing;
using vexcore::Atom;

// The AMF0 decoder, reading a value after the AMF3 switch marker with the AMF3 decoder.
class DataMessageReader final : public vexcore::Amf0ScriptReader {
public:
    using Amf0ScriptReader::Amf0ScriptReader;

protected:
    // Returning false leaves a value of another marker to the base decoder. The 0x11 byte is
    // already consumed when the hook runs, so the AMF3 reader starts on the AMF3 type marker
    // itself.
    bool readHook(uint8_t marker, Atom* value) override {
        if (marker != 0x11) return false;
        // The AMF3 reader is built over this reader, so both draw on the same bytes and AMF0
        // reading can go on behind the value. It is a new object for each switched value, so it
        // carries no reader state from an earlier one.
        vexcore::Amf3Reader amf3(scriptToplevel(), *this);
        *value = amf3.readAtom();
        return true;
    }
};

// Shared steps of the message tests: decode() turns a payload into a handler name and a property
// object, at() walks to one value in that object, and text() turns the value into a string that a
// table row can hold.
class Mp4MessagesTest : public vexcore::testing::ToplevelTest {
protected:
    // Properties starts as undefined, which at() accepts: a path looked up in it gives undefined
    // again instead of touching an object.
    struct Message {
        std::string handler;
        Atom properties = vexcore::kUndefinedAtom;
    };

    // The handler name and the property object of a message.
    Message decode(const std::vector<uint8_t>& payload, bool amf3Mode) {
        vexcore::ToplevelStreamHost host(toplevel());
        vexcore::ByteArray bytes(host);
        // The payload is copied into an engine byte array because the reader takes its input from
        // there.
        bytes.write(payload.data(), static_cast<uint32_t>(payload.size()));
        // Reading has to start at the front again after the write. An AMF3 mode payload has one
        // byte ahead of the handler name, which is skipped here; starting at 0 would take that
        // byte for the marker of the name.
        bytes.setPosition(amf3Mode ? 1 : 0);
        DataMessageReader reader(toplevel(), bytes);
        Message message;
        // The order of the two reads is that of the message: first the name, then the properties.
        message.handler = text(reader.readAtom());
        message.properties = reader.readAtom();
        // Left-over bytes mean that the writer put out more than the two values, or closed the
        // object too early. This is an EXPECT because gtest's ASSERT macros need a function
        // returning void.
        EXPECT_EQ(bytes.available(), 0u);
        return message;
    }

    // The value at a dotted path ("tags.trkn.1").
    Atom at(Atom value, const std::string& path) {
        // Walks one part per round. For "tags.trkn.1" the parts are [0,4), [5,9) and [10,11);
        // find() then gives npos, which min() turns into the length 11, so start becomes 12 and
        // the loop ends.
        size_t start = 0;
        while (start <= path.size()) {
            const size_t dot = std::min(path.find('.', start), path.size());
            const std::string part = path.substr(start, dot - start);
            // A step into something that is not an object, or into null, ends the walk with
            // undefined. A missing parent thus shows up as a mismatch in the table row, not as a
            // crash.
            if (!vexcore::isObjectAtom(value) || value == vexcore::kNullObjectAtom) return vexcore::kUndefinedAtom;
            // A part that begins with a digit is an array index, anything else a public property
            // name, so "seekpoints.length" works as well as "seekpoints.1". The cast is needed
            // because isdigit() is undefined for negative values, and names such as "\xC2\xA9nam"
            // begin with a byte that is negative where char is signed.
            if (!part.empty() && std::isdigit(static_cast<unsigned char>(part[0])))
                value = vexcore::atomObject(value)->getUintProperty(static_cast<uint32_t>(std::stoul(part)));
            else
                value = toplevel().getPublicProperty(
                    value, core().internStringUTF8(part.data(), static_cast<int32_t>(part.size())));
            start = dot + 1;
        }
        return value;
    }

    // Numbers as %.10g, strings as themselves, anything else by its kind.
    std::string text(Atom value) {
        if (vexcore::isStringAtom(value)) {
            const vexcore::StringUtf8Buffer utf8(vexcore::atomString(value));
            return std::string(utf8.c_str(), utf8.length());
        }
        if (vexcore::isNumericAtom(value)) {
            char buffer[32];
            // Ten significant digits keep a 32-bit colour whole (4278190335 has exactly ten),
            // where plain %g would give 4.27819e+09. Short fractions stay short: 0.5 prints as
            // "0.5". Expected numbers made in the tests use the same format, so that the strings
            // can be equal.
            std::snprintf(buffer, sizeof buffer, "%.10g", vexcore::numericAtomValue(value));
            return buffer;
        }
        // Undefined has its own word so that a table can also state that a property is missing.
        if (value == vexcore::kUndefinedAtom) return "undefined";
        return "object";
    }

    // Checks the listed paths and ignores other properties of the object. A mismatch does not stop
    // the loop, and each failure prints its path.
    void expectTable(Atom properties, const std::vector<std::pair<std::string, std::string>>& table) {
        for (const auto& [path, expected] : table) EXPECT_EQ(text(at(properties, path)), expected) << path;
    }

    // The bytes of a byte array value.
    std::vector<uint8_t> bytesOf(Atom value) {
        // The cast is not checked at run time: the value must be a byte array object, so call this
        // just for properties that are written as one.
        auto* array = static_cast<vexcore::ByteArrayObject*>(vexcore::atomObject(value));
        vexcore::ByteArray& bytes = array->array();
        return {bytes.data(), bytes.data() + bytes.length()};
    }
};

TEST_F(Mp4MessagesTest, MetaDataOfAnFfmpegFileAsATable) {
    const std::vector<uint8_t> file = makeMp4File("described");
    const ParsedMp4 parsed = parseMp4(file);
    ASSERT_TRUE(parsed.complete);
    const Mp4Movie& movie = parsed.parser->movie();
    // The longest track as ffprobe reads the sample tables: the audio with its encoder delay.
    const auto facts = probeMp4File("described");
    char duration[32];
    // Formatted like text() does it, since the table compares strings. The tick count is divided
    // by 8000, which holds only for a 1/8000 time base; the assertion below makes sure of that
    // before the result is used.
    std::snprintf(duration, sizeof duration, "%.10g", std::stod(facts.at("streams.1.duration_ts")) / 8000);
    ASSERT_EQ(facts.at("streams.1.time_base"), "1/8000");
    // Both encodings must give the same table, so a property that is written differently in AMF0
    // and AMF3 does not belong in it.
    for (const bool amf3Mode : {false, true}) {
        MediaScriptDataWriter writer(amf3Mode);
        const Message message = decode(buildOnMetaData(writer, movie), amf3Mode);
        EXPECT_EQ(message.handler, "onMetaData");
        // The paths pick samples out of each part of the message: movie values, codec values,
        // tags, chapters and track descriptions. The second seek point follows from the file: with
        // a key frame every fifth frame at 10 frames a second, frame 5 lies at 0.5 seconds.
        expectTable(message.properties, {
                                            {"duration", duration},
                                            {"moovposition", std::to_string(movie.moovPosition)},
                                            {"width", "32"},
                                            {"height", "24"},
                                            {"videocodecid", "avc1"},
                                            {"audiocodecid", "mp4a"},
                                            {"avclevel", "10"},
                                            {"aacaot", "2"},
                                            {"videoframerate", "10"},
                                            {"audiosamplerate", "8000"},
                                            {"audiochannels", "1"},
                                            {"seekpoints.1.time", "0.5"},
                                            {"tags.\xC2\xA9nam", "Tiny Movie"},
                                            {"tags.\xC2\xA9"
                                             "cmt",
                                             "caf\xC3\xA9 \xC3\xA0 la carte"},
                                            {"tags.trkn.0", "3"},
                                            {"tags.trkn.1", "12"},
                                            {"chapters.0.title", "Opening"},
                                            {"chapters.1.time", "0.5"},
                                            {"chapters.1.title", "Ending"},
                                            {"trackinfo.0.timescale", "10240"},
                                            {"trackinfo.0.language", "und"},
                                            {"trackinfo.1.sampledescription.0.sampletype", "mp4a"},
                                            {"trackinfo.2.sampledescription.0.sampletype", "tx3g"},
                                            // ffmpeg's default subtitle style.
                                            {"trackinfo.2.sampledescription.0.defaultstyle.fontsize", "16"},
                                            {"trackinfo.2.sampledescription.0.fonttable.0.fontname", "Arial"},
                                            {"trackinfo.3.sampledescription.0.sampletype", "text"},
                                        });
        // The seek points are the key frames ffmpeg made (every fifth frame).
        EXPECT_EQ(text(at(message.properties, "seekpoints.length")), "2");
        // The expected offset comes from the parser's own sync point, so this shows that the
        // message passes it on unchanged. The fragmented file's test compares offsets with those
        // of ffprobe instead.
        EXPECT_EQ(text(at(message.properties, "seekpoints.1.offset")),
                  std::to_string(movie.tracks[0].syncPoints[1].offset));
    }
}

// A fragmented file whose first video sample carries the start offset: the frame rate is that of
// most samples, the duration that of the longest track's samples, the seek points the key frames
// ffprobe finds, at the offsets it gives, in their fragments.
TEST_F(Mp4MessagesTest, MetaDataOfAFragmentedFile) {
    const ParsedMp4 parsed = parseMp4(makeMp4File("fragmented"));
    ASSERT_TRUE(parsed.complete);
    const auto facts = probeMp4File("fragmented");
    ASSERT_EQ(facts.at("streams.0.time_base"), "1/10240");
    ASSERT_EQ(facts.at("streams.1.time_base"), "1/8000");
    char duration[32];
    // Each stream's ticks are divided by its own time base, which the assertions above pin down,
    // before the longer one is taken.
    std::snprintf(duration, sizeof duration, "%.10g",
                  std::max(std::stod(facts.at("streams.0.duration_ts")) / 10240,
                           std::stod(facts.at("streams.1.duration_ts")) / 8000));
    std::vector<std::string> keyFrames;
    // The facts are a flat map with keys like "packets.0.pos". The packets are numbered without
    // gaps, so the first missing index ends the list.
    for (int32_t index = 0; facts.count("packets." + std::to_string(index) + ".pos") != 0; ++index) {
        const std::string packet = "packets." + std::to_string(index) + ".";
        // Stream 0 is the video. The flags of a key frame packet begin with 'K'; packets of the
        // other stream are left out because audio packets carry that flag too.
        if (facts.at(packet + "stream_index") == "0" && facts.at(packet + "flags").front() == 'K')
            keyFrames.push_back(facts.at(packet + "pos"));
    }
    // Must stop the test on failure, as the table below indexes the first two entries.
    ASSERT_EQ(keyFrames.size(), 2u);
    MediaScriptDataWriter writer(false);
    const Message message = decode(buildOnMetaData(writer, parsed.parser->movie()), false);
    expectTable(message.properties, {
                                        {"duration", duration},
                                        {"videoframerate", "10"},
                                        {"seekpoints.length", "2"},
                                        {"seekpoints.0.offset", keyFrames[0]},
                                        {"seekpoints.1.offset", keyFrames[1]},
                                    });
}

// The frame rate's sample duration: the first sample's in a track of the movie box, the one most
// samples have (over every entry giving it) in a fragmented track.
TEST(Mp4FrameDelta, FirstSampleOrMostSamples) {
    // Each entry of times is a sample count followed by the duration of those samples.
    struct Case {
        bool fragmented;
        std::vector<Mp4TimeToSample> times;
        uint32_t delta;
    };
    // The first two cases have the same entries and differ in the flag alone: the first sample
    // gives 100, the majority (three against one) gives 50. In the third, 100 wins with 2 + 2 = 4
    // samples against 3 of 40, though 40 has the largest single entry. No entries give 0.
    const Case cases[] = {
        {false, {{1, 100}, {3, 50}}, 100},
        {true, {{1, 100}, {3, 50}}, 50},
        {true, {{2, 100}, {3, 40}, {2, 100}}, 100},
        {true, {}, 0},
    };
    for (const Case& c : cases) {
        Mp4Track track;
        track.fragmentsBegun = c.fragmented;
        track.timeToSample = c.times;
        // The flag and the number of entries are printed to tell which case failed.
        EXPECT_EQ(mp4FrameDelta(track), c.delta) << c.fragmented << " " << c.times.size();
    }
}

TEST_F(Mp4MessagesTest, TimedTextOfFfmpegSubtitles) {
    const std::vector<uint8_t> file = makeMp4File("described");
    const ParsedMp4 parsed = parseMp4(file);
    ASSERT_TRUE(parsed.complete);
    std::vector<std::string> texts;
    std::string bold;
    // The samples of all tracks come out of one sequence, so the loop filters them. A record gives
    // an offset and a size within the file, which is why the file bytes are kept for the whole
    // test.
    for (Mp4SampleRecord record; parsed.parser->nextSample(record);) {
        // Track 2 is the tx3g subtitle track. The kind alone would not do, as track 3 of this file
        // is described as text as well.
        if (record.kind != Mp4MessageKind::kText || record.track != 2) continue;
        MediaScriptDataWriter writer(false);
        const std::vector<uint8_t> payload =
            buildOnTextData(writer, parsed.parser->movie(), 2, file.data() + record.offset, record.size);
        // An empty payload would mean that no message is sent. Subtitle gaps must still give one,
        // with an empty text, so that the previous subtitle can be cleared.
        ASSERT_FALSE(payload.empty());
        const Message message = decode(payload, false);
        EXPECT_EQ(text(at(message.properties, "trackid")), "2");
        texts.push_back(text(at(message.properties, "text")));
        // The style property is there only for samples with a style list. The range is joined into
        // one string for a single comparison at the end.
        if (at(message.properties, "style") != vexcore::kUndefinedAtom) {
            bold = text(at(message.properties, "style.0.startchar")) + "-" +
                   text(at(message.properties, "style.0.endchar")) + " " +
                   text(at(message.properties, "style.0.facestyleflags"));
        }
    }
    // The gaps between subtitles are empty samples.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "Hello there", "", "Bye", ""}));
    // "Hello " takes characters 0 to 5, so "there" is 6 to 11 with the end not included. Face
    // style flag 1 is bold.
    EXPECT_EQ(bold, "6-11 1");
}

TEST_F(Mp4MessagesTest, TextSamples) {
    // The unique_ptr on the next line owns the movie, so it is freed even when an ASSERT leaves
    // the test early.
    Mp4Movie& movie = *new Mp4Movie;
    const std::unique_ptr<Mp4Movie> owner(&movie);
    // One track makes index 0 valid and index 1 the missing track tested below. With a timescale
    // of 1000, times in the boxes read as milliseconds: 500 becomes 0.5 and 250 becomes 0.25.
    movie.trackCount = 1;
    movie.movieTimescale = 1000;
    // A text sample is a 16-bit length in bytes, the text, and then optional boxes. The length
    // counts bytes and not characters: the UTF-16 case has 10 of them for its mark, two letters
    // and a surrogate pair.
    const auto sample = [](const Bytes& text, const Bytes& boxes) { return cat({be(text.size(), 2), text, boxes}); };
    struct Case {
        const char* what;
        Bytes sample;
        std::vector<std::pair<std::string, std::string>> table;  // empty: no message
    };
    const Bytes hi = {'h', 'i'};
    // Numbers worth following: the pair D83D DE00 is U+1F600, four bytes in UTF-8. A style entry
    // takes 12 bytes, so a count of 2 over 12 bytes is one short. The colour 0xFF0000FF is
    // 4278190335, hence unsigned, while the shadow offset 0xFFFD reads as -3, hence signed. A box
    // size of 7 is below the 8 bytes of its own header, and a URL length of 9 has one character
    // behind it.
    const Case cases[] = {
        {"empty", sample({}, {}), {{"trackid", "0"}, {"text", ""}}},
        {"UTF-16 with its mark",
         sample({0xFE, 0xFF, 0, 'H', 0, 'i', 0xD8, 0x3D, 0xDE, 0x00}, {}),
         {{"text", "Hi\xF0\x9F\x98\x80"}}},
        {"wrap flag box of 9 bytes", sample(hi, box("twrp", {1})), {{"text", "hi"}, {"wrapflag", "1"}}},
        {"styles",
         sample(hi, box("styl", cat({be(1, 2), be(0, 2), be(2, 2), be(1, 2), {1, 12}, be(0xFF0000FF, 4)}))),
         {{"style.0.endchar", "2"}, {"style.0.fontsize", "12"}, {"style.0.textcolor", "4278190335"}}},
        {"a style list holding fewer than it says", sample(hi, box("styl", cat({be(2, 2), Bytes(12, 0)}))), {}},
        {"karaoke",
         sample(hi, box("krok", cat({be(500, 4), be(1, 2), be(1500, 4), be(0, 2), be(1, 2)}))),
         {{"karaoke.starttime", "0.5"}, {"karaoke.highlight.0.endtime", "1.5"}, {"karaoke.highlight.0.endchar", "1"}}},
        {"hypertext",
         sample(hi, box("href", cat({be(0, 2), be(2, 2), {3, 'u', 'r', 'l', 2, 'a', 'b'}}))),
         {{"hypertext.url", "url"}, {"hypertext.alt", "ab"}}},
        {"drop shadow and delay",
         sample(hi, cat({box("drpo", cat({be(uint16_t(-3), 2), be(4, 2)})), box("dlay", be(250, 4))})),
         {{"dropshadowoffsetx", "-3"}, {"dropshadowoffsety", "4"}, {"scrolldelay", "0.25"}}},
        {"a box smaller than its header", cat({sample(hi, {}), be(7, 4), Bytes{'t', 'w', 'r', 'p'}}), {}},
        {"a hypertext past its box", sample(hi, box("href", cat({be(0, 2), be(2, 2), {9, 'u'}}))), {}},
        {"unknown boxes are passed over",
         sample(hi, cat({box("zzzz", {1, 2, 3}), box("hclr", be(7, 4))})),
         {{"highlightcolor", "7"}}},
    };
    for (const Case& c : cases) {
        MediaScriptDataWriter writer(false);
        const std::vector<uint8_t> payload =
            buildOnTextData(writer, movie, 0, c.sample.data(), static_cast<uint32_t>(c.sample.size()));
        // A malformed box drops the whole message, the readable text "hi" included; an unknown but
        // well-formed box does not.
        if (c.table.empty()) {
            EXPECT_TRUE(payload.empty()) << c.what;
            continue;
        }
        ASSERT_FALSE(payload.empty()) << c.what;
        // Names the case in failures that are reported from inside decode() and expectTable(),
        // which know nothing of it.
        SCOPED_TRACE(c.what);
        expectTable(decode(payload, false).properties, c.table);
    }
    MediaScriptDataWriter writer(false);
    EXPECT_TRUE(buildOnTextData(writer, movie, 1, nullptr, 0).empty()) << "no such track";
    // The longest text a sample holds still fits a short string.
    const Bytes longText(65535, 'x');
    // 65535 is the largest value of the sample's 16-bit length and also the largest length of an
    // AMF0 short string, so both limits meet here.
    const Bytes longSample = cat({be(longText.size(), 2), longText});
    const std::vector<uint8_t> payload =
        buildOnTextData(writer, movie, 0, longSample.data(), uint32_t(longSample.size()));
    EXPECT_EQ(text(at(decode(payload, false).properties, "text")).size(), 65535u);
}

TEST_F(Mp4MessagesTest, CoverArtImagesAndXmp) {
    const std::vector<uint8_t> file = makeMp4File("cover-art");
    const ParsedMp4 parsed = parseMp4(file);
    ASSERT_TRUE(parsed.complete);
    const Mp4Movie& movie = parsed.parser->movie();
    // Two pictures: one key with both images in AMF3, a plain 0 in AMF0.
    MediaScriptDataWriter amf3(true);
    // In AMF3 the pictures are an array of byte arrays under the one key, compared byte for byte
    // with the image files.
    const Message withBytes = decode(buildOnMetaData(amf3, movie), true);
    EXPECT_EQ(bytesOf(at(withBytes.properties, "tags.covr.0")), mp4Folder().bytes("cover.png"));
    EXPECT_EQ(bytesOf(at(withBytes.properties, "tags.covr.1")), mp4Folder().bytes("cover2.png"));
    EXPECT_EQ(text(at(withBytes.properties, "tags.covr.length")), "2");
    MediaScriptDataWriter amf0(false);
    EXPECT_EQ(text(at(decode(buildOnMetaData(amf0, movie), false).properties, "tags.covr")), "0");
    // Image samples: the track alone in AMF0, with the bytes in AMF3.
    const Bytes image = {0x89, 'P', 'N', 'G'};
    // The writer has already made a message above and is used again, so each build has to start
    // from empty output; left-overs would show up in the handler name or as unread bytes in
    // decode().
    const Message plain = decode(buildOnImageData(amf0, movie, 0, image.data(), 4), false);
    EXPECT_EQ(plain.handler, "onImageData");
    expectTable(plain.properties, {{"trackid", "0"}, {"data", "undefined"}});
    EXPECT_EQ(bytesOf(at(decode(buildOnImageData(amf3, movie, 0, image.data(), 4), true).properties, "data")), image);
    EXPECT_TRUE(buildOnImageData(amf0, movie, 1, image.data(), 4).empty());
    // An XMP packet after the movie box, with only a uuid box between them; long enough for a long string.
    const std::string packet = "<x:xmpmeta>" + std::string(70000, ' ') + "</x:xmpmeta>";
    const Bytes xmpId = {0xbe, 0x7a, 0xcf, 0xcb, 0x97, 0xa9, 0x42, 0xe8,
                         0x9c, 0x71, 0x99, 0x94, 0x91, 0xe3, 0xaf, 0xac};
    // The first uuid box has an id of sixteen 1 bytes, which is not the XMP id, so the scanner has
    // to step over it and go on to the second.
    const Bytes withXmp =
        cat({file, box("uuid", Bytes(20, 1)), box("uuid", cat({xmpId, Bytes(packet.begin(), packet.end())}))});
    MemoryMediaSource source(withXmp);
    const std::atomic<bool> abort{false};
    XmpBoxScanner scanner;
    ASSERT_TRUE(scanner.scan(source, abort, -1));
    // A text of 65,536 bytes or more is a long string.
    const std::vector<uint8_t> xmpPayload = buildOnXMPData(scanner, false);
    // Decoding alone would not show which string form was used, so the raw payload is searched for
    // the key "data" followed directly by 0x0C, the AMF0 long string marker. The packet is 11 +
    // 70000 + 12 = 70023 bytes, above the 65535 of a short string.
    const std::vector<uint8_t> longHead = {'d', 'a', 't', 'a', 0x0C};
    EXPECT_NE(std::search(xmpPayload.begin(), xmpPayload.end(), longHead.begin(), longHead.end()), xmpPayload.end());
    const Message xmp = decode(xmpPayload, false);
    EXPECT_EQ(xmp.handler, "onXMPData");
    EXPECT_EQ(text(at(xmp.properties, "data")), packet);
    // Another box between them ends the search.
    XmpBoxScanner late;
    // The XMP box is the same as before, so the empty "free" box ahead of it is what makes the
    // scan fail. done() tells that the search is over and not waiting for more data.
    const Bytes blocked = cat({file, box("free", {}), box("uuid", cat({xmpId, Bytes(packet.begin(), packet.end())}))});
    MemoryMediaSource blockedSource(blocked);
    EXPECT_FALSE(late.scan(blockedSource, abort, -1));
    EXPECT_TRUE(late.done());
}

// 3GPP text tags in UTF-16 keep their whole text (Latin letters in UTF-16 are half zero bytes).
TEST_F(Mp4MessagesTest, Utf16TagsKeepTheirLength) {
    // 0x15C7 packs the language in three 5-bit letters: 5, 14 and 7, which are e, n and g, and
    // give the key "titl-eng". After the byte order mark each letter has a zero high byte, so
    // stopping at the first zero byte would lose the whole title.
    const Bytes title = cat({be(0x15C7, 2), {0xFE, 0xFF, 0, 'N', 0, 'i', 0, 'g', 0, 'h', 0, 't', 0x00, 0xE9}});
    const Bytes userData = box("udta", fullBox("titl", 0, title));
    SyntheticTrack video;
    // The box is rebuilt below instead of appended to: dropping its 8 header bytes and wrapping
    // the contents again gives a size that includes the user data, which would otherwise lie
    // behind the movie box.
    Bytes movie = movieOf({video});
    // The user data at the end of the movie box.
    movie = box("moov", cat({Bytes(movie.begin() + 8, movie.end()), userData}));
    const ParsedMp4 parsed = parseMp4(movie);
    ASSERT_TRUE(parsed.complete);
    ASSERT_EQ(parsed.parser->movie().tagCount, 1u);
    MediaScriptDataWriter writer(false);
    const Message message = decode(buildOnMetaData(writer, parsed.parser->movie()), false);
    EXPECT_EQ(text(at(message.properties, "tags.titl-eng")), "Night\xC3\xA9");
}

// Spherical video metadata of a video track reaches AMF3 streams only.
TEST_F(Mp4MessagesTest, SphericalVideoInfo) {
    const Bytes id = {0xff, 0xcc, 0x82, 0x63, 0xf8, 0x55, 0x4a, 0x93, 0x88, 0x14, 0x58, 0x7a, 0x02, 0x52, 0x1f, 0xdd};
    const std::string info = "<rdf:SphericalVideo>true</rdf:SphericalVideo>";
    // The box holds the 16-byte id, the text and one closing zero byte. The comparisons with info
    // below also show that this zero does not become part of the text.
    const Bytes spherical = box("uuid", cat({id, Bytes(info.begin(), info.end()), Bytes{0}}));
    const Bytes file = insertInFirstTrack(movieOf({SyntheticTrack{}}), "mdia", spherical);
    const ParsedMp4 parsed = parseMp4(file);
    ASSERT_TRUE(parsed.complete);
    // Checked on the parsed movie first, so that the missing property in AMF0 further down is
    // known to come from the writing and not from a failed parse.
    EXPECT_EQ(parsed.parser->movie().tracks[0].sphericalInfo, info);
    MediaScriptDataWriter amf3(true);
    EXPECT_EQ(text(at(decode(buildOnMetaData(amf3, parsed.parser->movie()), true).properties, "sphericalVideoInfo.0")),
              info);
    MediaScriptDataWriter amf0(false);
    EXPECT_EQ(text(at(decode(buildOnMetaData(amf0, parsed.parser->movie()), false).properties, "sphericalVideoInfo")),
              "undefined");
}

}  // namespace
}  // namespace lumio::media
