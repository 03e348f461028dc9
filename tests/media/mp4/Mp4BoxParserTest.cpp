// The box parser and sample iterator on files put together box by box: the box loop's edges, the
// track limit, movie boxes beyond the data, impossible table counts, and the order, configuration
// records and counts of the iterator.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/media/mp4/Mp4TestFiles.h"

namespace lumio::media {
namespace {

using namespace testing;

TEST(Mp4BoxParser, BoxLoopEdges) {
    const Bytes movie = movieOf({SyntheticTrack{}});
    // A first box of size 0 runs to the end: nothing after it is read.
    const ParsedMp4 sizeZero = parseMp4(cat({be(0, 4), Bytes{'f', 'r', 'e', 'e'}, movie}));
    EXPECT_FALSE(sizeZero.complete);
    EXPECT_FALSE(sizeZero.parser->movie().stopped);
    // A box with a 64-bit size ends at its start plus that size: the movie box after it is found.
    const Bytes wide = cat({be(1, 4), Bytes{'f', 'r', 'e', 'e'}, be(24, 8), Bytes(8, 0xEE)});
    const ParsedMp4 sized = parseMp4(cat({kFileType, wide, movie}));
    ASSERT_TRUE(sized.complete);
    EXPECT_EQ(sized.parser->movie().moovPosition, int64_t(kFileType.size() + wide.size() + 8));
    // 65 tracks: the parse gives up, but the file is not condemned.
    Bytes tracks = fullBox("mvhd", 0, cat({Bytes(8, 0), be(1000, 4), be(1000, 4), Bytes(80, 0)}));
    for (int32_t index = 0; index < 65; ++index) tracks = cat({tracks, box("trak", {})});
    const ParsedMp4 crowded = parseMp4(cat({kFileType, box("moov", tracks)}));
    EXPECT_FALSE(crowded.complete);
    EXPECT_FALSE(crowded.parser->movie().stopped);
    EXPECT_EQ(crowded.parser->movie().trackCount, 64u);
    // A movie box beyond the data: with a limit before its end it never comes; without one, later.
    const Bytes file = cat({kFileType, movie});
    const ParsedMp4 limited = parseMp4(file, 100, 100);
    EXPECT_FALSE(limited.complete);
    EXPECT_TRUE(limited.parser->movie().stopped);
    const ParsedMp4 waiting = parseMp4(file, -1, 100);
    EXPECT_FALSE(waiting.complete);
    EXPECT_FALSE(waiting.parser->movie().stopped);
    // Boxes nested 100,000 deep, each of them a container the parser reads into: the file is
    // refused, the stack kept.
    constexpr uint32_t kDepth = 100000;
    Bytes nested;
    for (uint32_t level = 0; level < kDepth; ++level) {
        putBE(nested, uint64_t{kDepth - level} * 8, 4);
        nested.insert(nested.end(), {'u', 'd', 't', 'a'});
    }
    const ParsedMp4 deep = parseMp4(cat({kFileType, nested}));
    EXPECT_FALSE(deep.complete);
    EXPECT_TRUE(deep.parser->movie().stopped);
    // A size too small for its header, and a 64-bit size past every file.
    EXPECT_TRUE(parseMp4(cat({be(4, 4), Bytes{'f', 'r', 'e', 'e'}})).parser->movie().stopped);
    EXPECT_TRUE(parseMp4(cat({be(1, 4), Bytes{'f', 'r', 'e', 'e'}, be(~0ull, 8)})).parser->movie().stopped);
}

// A count that its box cannot hold fails the parse before anything is allocated for it.
TEST(Mp4BoxParser, ImpossibleCountsFailThePlay) {
    struct Case {
        const char* what;
        Bytes table;
    };
    const Case cases[] = {
        {"time-to-sample", tableBox("stts", 1000000, Bytes(8, 0))},
        {"composition offsets", tableBox("ctts", 1398101, Bytes(8, 0))},
        {"sample-to-chunk", tableBox("stsc", 900000, Bytes(12, 0))},
        {"sync samples", tableBox("stss", 1000, Bytes(4, 0))},
        {"chunk offsets", tableBox("stco", 1000000, Bytes(4, 0))},
        {"64-bit chunk offsets", tableBox("co64", 1000000, Bytes(8, 0))},
        {"sample descriptions", tableBox("stsd", 149796, Bytes(16, 0))},
        {"too many entries", tableBox("stts", 1398102, Bytes(8, 0))},
        {"no entries", tableBox("stco", 0, {})},
        {"sizes with the top byte set", fullBox("stsz", 0, cat({be(0x01000000, 4), be(1, 4)}))},
    };
    for (const Case& c : cases) {
        const Bytes trackBoxes = box("trak", box("mdia", box("minf", box("stbl", c.table))));
        const ParsedMp4 parsed = parseMp4(cat({kFileType, box("moov", trackBoxes)}));
        EXPECT_FALSE(parsed.complete) << c.what;
        EXPECT_TRUE(parsed.parser->movie().stopped) << c.what;
    }
}

// The record count of one AVC track of 100 samples and one AAC track of 200: every sample, the
// two configurations and the AVC end of sequence; and the records are exactly that many.
TEST(Mp4SampleIterator, CountsAndOrdersTheRecords) {
    SyntheticTrack video;
    video.samples = 100;
    video.delta = 100;
    video.samplesPerChunk = 10;
    video.syncSamples = {1, 51};
    SyntheticTrack audio;
    audio.type = "mp4a";
    audio.timescale = 8000;
    audio.samples = 200;
    audio.delta = 400;
    audio.samplesPerChunk = 20;
    audio.uniformSize = true;
    const ParsedMp4 parsed = parseMp4(cat({kFileType, movieOf({video, audio})}));
    ASSERT_TRUE(parsed.complete);
    const Mp4Movie& movie = parsed.parser->movie();
    EXPECT_EQ(movie.messageCount, 303u);
    EXPECT_EQ(movie.tracks[1].entries[0].sampleRate, 8000);
    std::vector<Mp4SampleRecord> records;
    for (Mp4SampleRecord record; parsed.parser->nextSample(record);) records.push_back(record);
    ASSERT_EQ(records.size(), 303u);
    // Both tracks start at 0: the lower index first, each with its configuration before its samples.
    EXPECT_EQ(records[0].kind, Mp4MessageKind::kAvcConfig);
    EXPECT_EQ(records[0].flags, 1);
    EXPECT_EQ(records[1].kind, Mp4MessageKind::kAvcSample);
    EXPECT_EQ(records[1].flags, 1);
    EXPECT_EQ(records[2].kind, Mp4MessageKind::kAacConfig);
    EXPECT_EQ(records[2].flags, 2);
    EXPECT_EQ(records[3].kind, Mp4MessageKind::kAacSample);
    EXPECT_EQ(records[3].time, 0);
    // Audio at 50 ms steps, video at 100: equal times alternate, video (track 0) first.
    EXPECT_EQ(records[4].kind, Mp4MessageKind::kAacSample);
    EXPECT_EQ(records[4].time, 50);
    EXPECT_EQ(records[5].track, 0);
    EXPECT_EQ(records[5].time, 100);
    EXPECT_EQ(records[6].track, 1);
    EXPECT_EQ(records[6].time, 100);
    // The second sync sample, its seek point filled in; one size for every audio sample.
    uint32_t keyFrames = 0;
    for (const Mp4SampleRecord& record : records) {
        if (record.kind == Mp4MessageKind::kAvcSample && record.flags == 1) ++keyFrames;
        if (record.kind == Mp4MessageKind::kAacSample) {
            EXPECT_EQ(record.size, audio.size);
        }
    }
    EXPECT_EQ(keyFrames, 2u);
    EXPECT_EQ(movie.tracks[0].syncPoints[1].time, 5000);
    EXPECT_EQ(movie.tracks[0].syncPoints[1].offset, 4096 + 50 * 10);
    EXPECT_EQ(records.back().kind, Mp4MessageKind::kAvcEndOfSequence);
    EXPECT_EQ(records.back().time, 10000);
    Mp4SampleRecord after;
    EXPECT_FALSE(parsed.parser->nextSample(after));
}

// Billions of samples of one size in huge chunks, with a sync sample: the count passes the limit
// and the movie is refused, without visiting every sample first.
TEST(Mp4SampleIterator, AMovieOfTooManyRecordsIsRefusedWithoutWalkingThem) {
    SyntheticTrack video;
    video.samplesPerChunk = 16777215;
    video.samples = 255 * video.samplesPerChunk;
    video.uniformSize = true;
    video.syncSamples = {1};
    const ParsedMp4 parsed = parseMp4(cat({kFileType, movieOf({video})}));
    EXPECT_FALSE(parsed.complete);
    EXPECT_FALSE(parsed.parser->movie().stopped);
    EXPECT_GT(parsed.parser->movie().messageCount, kMp4MaxMessageCount);
}

TEST(Mp4SampleIterator, ADescriptionChangeBringsANewConfiguration) {
    SyntheticTrack video;
    video.samples = 4;
    video.secondEntryFromChunk = 2;
    const ParsedMp4 parsed = parseMp4(cat({kFileType, movieOf({video})}));
    ASSERT_TRUE(parsed.complete);
    std::vector<Mp4MessageKind> kinds;
    for (Mp4SampleRecord record; parsed.parser->nextSample(record);) kinds.push_back(record.kind);
    using K = Mp4MessageKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::kAvcConfig, K::kAvcSample, K::kAvcSample, K::kAvcConfig, K::kAvcSample,
                                     K::kAvcSample, K::kAvcEndOfSequence}));
}

TEST(Mp4BoxParser, DecoderConfigurationsChooseThePlayedTracks) {
    SyntheticTrack video;
    SyntheticTrack audio;
    audio.type = "mp4a";
    // Frequency index 15: 44,100 Hz written out in 24 bits; two channels.
    audio.aacConfig = {0x17, 0x80, 0x56, 0x22, 0x10};
    const ParsedMp4 parsed = parseMp4(cat({kFileType, movieOf({video, video, audio, audio})}));
    ASSERT_TRUE(parsed.complete);
    const Mp4Movie& movie = parsed.parser->movie();
    EXPECT_EQ(movie.tracks[2].entries[0].sampleRate, 44100);
    EXPECT_EQ(movie.tracks[2].entries[0].channels, 2u);
    EXPECT_EQ(movie.tracks[2].aacObjectType, 2u);
    // The first of each kind plays; a second AVC or AAC track changes nothing.
    EXPECT_EQ(movie.videoTrack, 0);
    EXPECT_EQ(movie.audioTrack, 2);
    EXPECT_EQ(movie.audioCodecId, Mp4AudioCodec::kAac);
    EXPECT_TRUE(movie.hasAvc);
    EXPECT_EQ(movie.tracks[0].avcProfile, 0x42u);
    EXPECT_EQ(movie.tracks[0].avcLevel, 0x0Du);
    const bool enabled[] = {true, false, true, false};
    for (uint32_t index = 0; index < 4; ++index) EXPECT_EQ(movie.tracks[index].enabled, enabled[index]) << index;
}

TEST(Mp4BoxParser, QuarterTurnSwapsTheDisplaySize) {
    for (const bool turned : {false, true}) {
        SyntheticTrack video;
        video.width = 640;
        video.height = 480;
        Bytes matrix = turned ? cat({be(0, 4), be(0x10000, 4), be(0, 4), be(uint32_t(-0x10000), 4), be(0, 4)})
                              : cat({be(0x10000, 4), be(0, 4), be(0, 4), be(0, 4), be(0x10000, 4)});
        matrix = cat({matrix, be(0, 4), be(0, 4), be(0, 4), be(0x40000000, 4)});
        // A track header whose matrix turns the picture by 90 degrees, before the media box.
        const Bytes header = fullBox("tkhd", 0, cat({Bytes(20, 0), Bytes(16, 0), matrix, Bytes(8, 0)}));
        const Bytes file = insertInFirstTrack(cat({kFileType, movieOf({video})}), "mdia", header);
        const ParsedMp4 parsed = parseMp4(file);
        ASSERT_TRUE(parsed.complete);
        EXPECT_EQ(parsed.parser->movie().tracks[0].displayWidth, turned ? 480 : 640);
        EXPECT_EQ(parsed.parser->movie().tracks[0].displayHeight, turned ? 640 : 480);
    }
}

}  // namespace
}  // namespace lumio::media
