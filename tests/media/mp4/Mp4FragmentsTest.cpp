// Fragmented files put together box by box, for what ffmpeg does not write: track fragments without
// a base of their own, runs that follow on from the previous one, a fragment starting after its
// track's last sample ended, per-sample flags and composition offsets in one run only, fragments of
// an unknown track, fragments not here yet, and counts no file of this length can hold.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "media/mp4/MediaScriptDataWriter.h"
#include "media/mp4/Mp4MetadataMessages.h"
#include "tests/media/mp4/Mp4TestFiles.h"

namespace lumio::media {
namespace {

using namespace testing;

Bytes trackHeader(uint32_t trackId) {
    const Bytes matrix = cat({be(0x10000, 4), Bytes(12, 0), be(0x10000, 4), Bytes(12, 0), be(0x40000000, 4)});
    return fullBox("tkhd", 0,
                   cat({Bytes(8, 0), be(trackId, 4), Bytes(24, 0), matrix, be(32u << 16, 4), be(24u << 16, 4)}));
}

// A track of a fragmented movie: its description and empty sample tables.
Bytes fragmentedTrack(const SyntheticTrack& track, uint32_t trackId) {
    const Bytes header = trackHeader(trackId);
    const Bytes mediaHeader =
        fullBox("mdhd", 0, cat({Bytes(8, 0), be(track.timescale, 4), be(0, 4), be(0x55C4, 2), be(0, 2)}));
    const Bytes tables = cat({fullBox("stsd", 0, cat({be(1, 4), sampleEntry(track, 1)})), tableBox("stts", 0, {}),
                              tableBox("stsc", 0, {}), fullBox("stsz", 0, cat({be(0, 4), be(0, 4)})),
                              tableBox("stco", 0, {})});
    return box("trak", cat({header, box("mdia", cat({mediaHeader, box("minf", box("stbl", tables))}))}));
}

// Track 1: AVC at 1000 units a second, samples of 100 units and 10 bytes, none a sync sample
// unless it says so. Track 2: AAC at 8000, samples of 1024 units and 7 bytes, all sync samples.
Bytes fragmentedMovie(uint32_t videoId = 1, uint32_t audioId = 2) {
    SyntheticTrack video;
    SyntheticTrack audio;
    audio.type = "mp4a";
    audio.timescale = 8000;
    const auto extends = [](uint32_t id, uint32_t duration, uint32_t size, uint32_t flags) {
        return fullBox("trex", 0, cat({be(id, 4), be(1, 4), be(duration, 4), be(size, 4), be(flags, 4)}));
    };
    const Bytes header = fullBox("mvhd", 0, cat({Bytes(8, 0), be(1000, 4), be(0, 4), Bytes(80, 0)}));
    return box("moov", cat({header, fragmentedTrack(video, videoId), fragmentedTrack(audio, audioId),
                            box("mvex", cat({extends(1, 100, 10, 0x10000), extends(2, 1024, 7, 0)}))}));
}

// A fragmented movie whose track 1 has samples of the movie box's own (AVC at 8000 units a second,
// samples of 1024 units and 7 bytes, its fragments' defaults the same, all sync samples), its
// chunks at the offsets and its chunk map's runs (first chunk from 1, samples per chunk,
// description); track 2 is the audio of fragmentedMovie.
Bytes movieWithSamples(uint32_t samples, const std::vector<uint32_t>& chunkOffsets,
                       const std::vector<std::array<uint32_t, 3>>& chunkMap) {
    SyntheticTrack video;
    video.timescale = 8000;
    SyntheticTrack audio;
    audio.type = "mp4a";
    audio.timescale = 8000;
    Bytes offsets;
    for (const uint32_t offset : chunkOffsets) putBE(offsets, offset, 4);
    Bytes runs;
    for (const auto& run : chunkMap) runs = cat({runs, be(run[0], 4), be(run[1], 4), be(run[2], 4)});
    const Bytes tables = cat({fullBox("stsd", 0, cat({be(1, 4), sampleEntry(video, 1)})),
                              tableBox("stts", 1, cat({be(samples, 4), be(1024, 4)})),
                              tableBox("stsc", static_cast<uint32_t>(chunkMap.size()), runs),
                              fullBox("stsz", 0, cat({be(7, 4), be(samples, 4)})),
                              tableBox("stco", static_cast<uint32_t>(chunkOffsets.size()), offsets)});
    const Bytes mediaHeader =
        fullBox("mdhd", 0, cat({Bytes(8, 0), be(8000, 4), be(samples * 1024, 4), be(0x55C4, 2), be(0, 2)}));
    const Bytes track =
        box("trak", cat({trackHeader(1), box("mdia", cat({mediaHeader, box("minf", box("stbl", tables))}))}));
    const Bytes header = fullBox("mvhd", 0, cat({Bytes(8, 0), be(1000, 4), be(0, 4), Bytes(80, 0)}));
    const auto extends = [](uint32_t id, uint32_t duration, uint32_t size) {
        return fullBox("trex", 0, cat({be(id, 4), be(1, 4), be(duration, 4), be(size, 4), be(0, 4)}));
    };
    return box("moov", cat({header, track, fragmentedTrack(audio, 2),
                            box("mvex", cat({extends(1, 1024, 7), extends(2, 1024, 7)}))}));
}

Bytes trackFragment(uint32_t flags, uint32_t trackId, const Bytes& headerFields, const Bytes& rest) {
    return box("traf", cat({box("tfhd", cat({be(flags, 4), be(trackId, 4), headerFields})), rest}));
}
Bytes run(uint32_t flags, uint32_t count, const Bytes& fields) {
    return box("trun", cat({be(flags, 4), be(count, 4), fields}));
}
Bytes decodeTime(uint64_t time) {
    return fullBox("tfdt", 1, be(time, 8));
}
Bytes fragment(const std::vector<Bytes>& trackFragments) {
    Bytes content = fullBox("mfhd", 0, be(1, 4));
    for (const Bytes& traf : trackFragments) content = cat({content, traf});
    return box("moof", content);
}

// The audio and video samples of a parse, in play order.
std::vector<Mp4SampleRecord> samplesOf(const ParsedMp4& parsed) {
    std::vector<Mp4SampleRecord> samples;
    for (Mp4SampleRecord record; parsed.parser->nextSample(record);)
        if (record.kind == Mp4MessageKind::kAvcSample || record.kind == Mp4MessageKind::kAacSample)
            samples.push_back(record);
    return samples;
}

// The movie, the bytes given, then one fragment of the video's: a run of three samples at a start
// time, its data after it.
Bytes oneFragmentAfter(const Bytes& between, uint64_t startTime = 0) {
    const auto moof = [&](uint32_t dataOffset) {
        return fragment({trackFragment(0, 1, {}, cat({decodeTime(startTime), run(0x001, 3, be(dataOffset, 4))}))});
    };
    const Bytes sized = moof(0);
    return cat({kFileType, fragmentedMovie(), between, moof(static_cast<uint32_t>(sized.size() + 8)),
                box("mdat", Bytes(30, 0xC3))});
}

struct Layout {
    Bytes file;
    // Where each fragment's data starts, where the second fragment starts, and the audio's base
    // in it.
    uint64_t firstData = 0;
    uint64_t secondData = 0;
    uint64_t secondFragment = 0;
    uint64_t absoluteBase = 0;
};

// Two fragments with their data:
// - the first: the video's track fragment without a base (the fragment's start), its run at an
//   offset, the first sample a sync sample; the audio's without a base either (the end of the
//   video's data), its run following on, sizes per sample;
// - the second: the video's from the fragment's start, a start time 100 units after its samples
//   end and a duration of 50 for each, a run at an offset and one following it with flags per
//   sample; the audio's at a base of its own, one sample with a composition offset; and a track
//   fragment of a track the movie does not have.
Layout twoFragments() {
    Layout layout;
    const Bytes movie = fragmentedMovie();
    const uint64_t first = kFileType.size() + movie.size();
    const auto firstFragment = [](uint32_t dataOffset) {
        return fragment({trackFragment(0, 1, {}, cat({decodeTime(0), run(0x005, 3, cat({be(dataOffset, 4), be(0, 4)}))})),
                         trackFragment(0, 2, {}, run(0x200, 2, cat({be(5, 4), be(6, 4)})))});
    };
    const uint32_t firstData = static_cast<uint32_t>(firstFragment(0).size() + 8);
    const Bytes moofA = firstFragment(firstData);
    layout.firstData = first + firstData;
    const Bytes mdatA = box("mdat", Bytes(30 + 11, 0xA1));
    layout.secondFragment = first + moofA.size() + mdatA.size();
    const auto secondFragment = [&](uint32_t dataOffset, uint64_t base) {
        const Bytes video = trackFragment(
            0x020008, 1, be(50, 4),
            cat({decodeTime(400), run(0x001, 1, be(dataOffset, 4)), run(0x400, 2, cat({be(0, 4), be(0x10000, 4)}))}));
        const Bytes audio = trackFragment(0x000001, 2, be(base, 8), run(0x801, 1, cat({be(0, 4), be(512, 4)})));
        const Bytes unknown = trackFragment(0, 9, {}, run(0x200, 1000, {}));
        return fragment({video, audio, unknown});
    };
    const Bytes sized = secondFragment(0, 0);
    const auto secondData = static_cast<uint32_t>(sized.size() + 8);
    layout.secondData = layout.secondFragment + secondData;
    layout.absoluteBase = layout.secondData + 30;
    const Bytes moofB = secondFragment(secondData, layout.absoluteBase);
    const Bytes mdatB = box("mdat", Bytes(30 + 7, 0xB2));
    layout.file = cat({kFileType, movie, moofA, mdatA, moofB, mdatB});
    return layout;
}

TEST(Mp4Fragments, RunsBecomeSamplesInPlayOrder) {
    const Layout layout = twoFragments();
    const ParsedMp4 parsed = parseMp4(layout.file);
    ASSERT_TRUE(parsed.complete);
    const Mp4Movie& movie = parsed.parser->movie();
    EXPECT_FALSE(movie.stopped);
    const uint64_t firstData = layout.firstData;
    const uint64_t secondData = layout.secondData;
    struct Expected {
        int8_t track;
        uint64_t offset;
        uint32_t size;
        int32_t time;
        int32_t compositionOffset;
        uint8_t flags;
    };
    const Expected expected[] = {
        {0, firstData, 10, 0, 0, 1},
        {1, firstData + 30, 5, 0, 0, 2},
        {0, firstData + 10, 10, 100, 0, 0},
        {1, firstData + 35, 6, 128, 0, 2},
        // The third video sample lasts until the second fragment's start time, 400.
        {0, firstData + 20, 10, 200, 0, 0},
        {1, layout.absoluteBase, 7, 256, 64, 2},
        {0, secondData, 10, 400, 0, 0},
        {0, secondData + 10, 10, 450, 0, 1},
        {0, secondData + 20, 10, 500, 0, 0},
    };
    std::vector<Mp4SampleRecord> samples;
    uint64_t count = 0;
    for (Mp4SampleRecord record; parsed.parser->nextSample(record); ++count)
        if (record.kind == Mp4MessageKind::kAvcSample || record.kind == Mp4MessageKind::kAacSample)
            samples.push_back(record);
    EXPECT_EQ(count, movie.messageCount);
    ASSERT_EQ(samples.size(), std::size(expected));
    for (size_t index = 0; index < samples.size(); ++index) {
        SCOPED_TRACE("sample " + std::to_string(index));
        EXPECT_EQ(samples[index].track, expected[index].track);
        EXPECT_EQ(samples[index].offset, expected[index].offset);
        EXPECT_EQ(samples[index].size, expected[index].size);
        EXPECT_EQ(samples[index].time, expected[index].time);
        EXPECT_EQ(samples[index].compositionOffset, expected[index].compositionOffset);
        EXPECT_EQ(samples[index].flags, expected[index].flags);
    }
    // The tracks last as long as their samples; the video's sync samples are indexed with their
    // offsets and times.
    EXPECT_EQ(movie.tracks[0].duration, 550u);
    EXPECT_EQ(movie.tracks[1].duration, 3072u);
    ASSERT_EQ(movie.tracks[0].syncPoints.size(), 2u);
    EXPECT_EQ(movie.tracks[0].syncPoints[1].offset, int64_t(secondData + 10));
    EXPECT_EQ(movie.tracks[0].syncPoints[1].time, 450);
}

TEST(Mp4Fragments, FragmentsNotHereYetAreWaitedForNeverComingOnesCondemn) {
    const Layout layout = twoFragments();
    const ParsedMp4 early = parseMp4(layout.file, -1, layout.secondFragment + 20);
    EXPECT_FALSE(early.complete);
    EXPECT_FALSE(early.parser->movie().stopped);
    // A fragmented file whose fragments never came, read to its end, cannot be played.
    const ParsedMp4 noFragments = parseMp4(cat({kFileType, fragmentedMovie(), box("mdat", Bytes(16, 0))}));
    EXPECT_FALSE(noFragments.complete);
    EXPECT_TRUE(noFragments.parser->movie().stopped);
    // Without fragments the movie box's empty tables condemn the file, as before.
    const ParsedMp4 unfragmented = parseMp4(cat({kFileType, box("moov", cat({fullBox("mvhd", 0, Bytes(96, 0)),
                                                                            fragmentedTrack(SyntheticTrack{}, 1)}))}));
    EXPECT_FALSE(unfragmented.complete);
    EXPECT_TRUE(unfragmented.parser->movie().stopped);
}

// A run, header or start time no file can hold fails the play before anything is allocated.
TEST(Mp4Fragments, ImpossibleRunsFailThePlay) {
    struct Case {
        const char* what;
        Bytes trackFragment;
    };
    const Case cases[] = {
        {"sizes beyond the box", trackFragment(0, 1, {}, run(0x200, 1000000, Bytes(8, 0)))},
        {"more samples than the file has bytes", trackFragment(0, 1, {}, run(0, 0xFFFFFFFF, {}))},
        {"a base past every file", trackFragment(0x000001, 1, be(~0ull, 8), run(0, 1, {}))},
        {"data before the file", trackFragment(0, 1, {}, run(0x001, 1, be(0x80000000, 4)))},
        {"an end time past every clock", trackFragment(0, 1, {}, cat({decodeTime(INT64_MAX - 5), run(0, 1, {})}))},
        {"a sample larger than any", trackFragment(0x000010, 1, be(0x01000000, 4), run(0, 1, {}))},
        // In a whole file, a run past its end ends the fragments before it: here none is left.
        {"data past the file's end", trackFragment(0x000001, 1, be(1u << 20, 8), run(0, 1, {}))},
    };
    for (const Case& c : cases) {
        const ParsedMp4 parsed = parseMp4(cat({kFileType, fragmentedMovie(), fragment({c.trackFragment})}));
        EXPECT_FALSE(parsed.complete) << c.what;
        EXPECT_TRUE(parsed.parser->movie().stopped) << c.what;
    }
}

TEST(Mp4Fragments, DataStillArrivingIsWaitedForACutFileKeepsWhatCameWhole) {
    const Layout layout = twoFragments();
    // However much has arrived, more may follow: no answer yet, and nothing condemned.
    for (size_t present = kFileType.size() + fragmentedMovie().size(); present < layout.file.size(); ++present) {
        const ParsedMp4 parsed = parseMp4(layout.file, -1, present);
        ASSERT_FALSE(parsed.complete) << present;
        ASSERT_FALSE(parsed.parser->movie().stopped) << present;
    }
    // A whole file cut short: the fragments end with the last run whose data it holds.
    struct Cut {
        const char* what;
        uint64_t length;
        size_t samples;
    };
    const Cut cuts[] = {
        {"at the first fragment's end", layout.secondFragment, 5},
        {"inside the second fragment", layout.secondFragment + 20, 5},
        {"inside the second fragment's data", layout.secondData + 15, 6},
    };
    for (const Cut& cut : cuts) {
        const Bytes file(layout.file.begin(), layout.file.begin() + static_cast<ptrdiff_t>(cut.length));
        const ParsedMp4 parsed = parseMp4(file);
        EXPECT_TRUE(parsed.complete) << cut.what;
        EXPECT_FALSE(parsed.parser->movie().stopped) << cut.what;
        EXPECT_EQ(samplesOf(parsed).size(), cut.samples) << cut.what;
    }
}

// Boxes of fragments where they do not belong change nothing; a start time no sample can last
// until makes the last sample as long as one can be.
TEST(Mp4Fragments, StrayBoxesAndFarStartTimesStillPlay) {
    SyntheticTrack plain;
    plain.samples = 3;
    const Bytes plainTrack = trackBox(plain, 4096);
    const Bytes strayRun = cat({box("tfhd", cat({be(0x000002, 4), be(0, 4), be(1, 4)})), run(0, 50, {})});
    const Bytes plainMovie =
        box("moov", cat({fullBox("mvhd", 0, cat({Bytes(8, 0), be(1000, 4), be(1000, 4), Bytes(80, 0)})),
                         box("trak", cat({Bytes(plainTrack.begin() + 8, plainTrack.end()), strayRun}))}));
    const Bytes farStart = cat({kFileType, fragmentedMovie(),
                                fragment({trackFragment(0, 1, {}, cat({run(0, 1, {}), decodeTime(uint64_t{1} << 40),
                                                                       run(0, 1, {})}))})});
    struct Case {
        const char* what;
        Bytes file;
        size_t samples;
    };
    const Case cases[] = {
        {"a run in a movie box's track", cat({kFileType, plainMovie, box("mdat", Bytes(4096, 0))}), 3},
        {"a configuration box between the movie and its fragments", oneFragmentAfter(box("avcC", Bytes(7, 1))), 3},
        {"a run after a start time far ahead", farStart, 2},
    };
    for (const Case& c : cases) {
        const ParsedMp4 parsed = parseMp4(c.file);
        EXPECT_TRUE(parsed.complete) << c.what;
        EXPECT_EQ(samplesOf(parsed).size(), c.samples) << c.what;
    }
}

// The movie box's chunk map gives its track no sample and no fragment gives it a run: the track
// is not played, and the metadata is built without it.
TEST(Mp4Fragments, ATrackLeftWithoutSamplesIsNotPlayed) {
    const Bytes movie = movieWithSamples(1, {4096}, {{2, 1, 1}});
    const auto moof = [&](uint32_t dataOffset) {
        return fragment({trackFragment(0, 1, {}, decodeTime(0)),
                         trackFragment(0, 2, {}, run(0x001, 1, be(dataOffset, 4)))});
    };
    const Bytes file = cat({kFileType, movie, moof(static_cast<uint32_t>(moof(0).size() + 8)), box("mdat", Bytes(7, 0))});
    const ParsedMp4 parsed = parseMp4(file);
    ASSERT_TRUE(parsed.complete);
    EXPECT_FALSE(parsed.parser->movie().tracks[0].complete());
    EXPECT_EQ(samplesOf(parsed).size(), 1u);
    MediaScriptDataWriter writer(false);
    EXPECT_FALSE(buildOnMetaData(writer, parsed.parser->movie()).empty());
}

// Chunk map runs from chunks the movie box does not have never apply to the fragments' runs.
TEST(Mp4Fragments, RunsFollowTheMovieBoxsChunks) {
    const Bytes movie = movieWithSamples(4, {1000, 1100}, {{1, 2, 1}, {6, 2, 2}});
    Bytes runs = decodeTime(0);
    for (int32_t index = 0; index < 5; ++index) runs = cat({runs, run(0, 1, {})});
    const Bytes file =
        cat({kFileType, movie, fragment({trackFragment(0x000001, 1, be(1200, 8), runs)}), box("mdat", Bytes(1300, 0))});
    const ParsedMp4 parsed = parseMp4(file);
    ASSERT_TRUE(parsed.complete);
    std::vector<uint64_t> offsets;
    for (const Mp4SampleRecord& record : samplesOf(parsed)) offsets.push_back(record.offset);
    EXPECT_EQ(offsets, (std::vector<uint64_t>{1000, 1007, 1100, 1107, 1200, 1207, 1214, 1221, 1228}));
}

// Each track starts where its first fragment says, against the earliest track's start.
TEST(Mp4Fragments, TracksStartAsFarApartAsTheirFirstFragments) {
    struct Case {
        uint64_t videoStart;  // at 1000 units a second
        uint64_t audioStart;  // at 8000
        int32_t videoTime;
        int32_t audioTime;
    };
    const Case cases[] = {{0, 8000, 0, 1000}, {1000, 16000, 0, 1000}, {500, 0, 500, 0}};
    for (const Case& c : cases) {
        const auto moof = [&](uint32_t dataOffset) {
            return fragment(
                {trackFragment(0, 1, {}, cat({decodeTime(c.videoStart), run(0x001, 3, be(dataOffset, 4))})),
                 trackFragment(0, 2, {}, cat({decodeTime(c.audioStart), run(0x200, 2, cat({be(5, 4), be(6, 4)}))}))});
        };
        const Bytes file = cat({kFileType, fragmentedMovie(), moof(static_cast<uint32_t>(moof(0).size() + 8)),
                                box("mdat", Bytes(41, 0))});
        const ParsedMp4 parsed = parseMp4(file);
        ASSERT_TRUE(parsed.complete);
        std::vector<int32_t> videoTimes;
        std::vector<int32_t> audioTimes;
        for (const Mp4SampleRecord& record : samplesOf(parsed))
            (record.track == 0 ? videoTimes : audioTimes).push_back(record.time);
        EXPECT_EQ(videoTimes, (std::vector<int32_t>{c.videoTime, c.videoTime + 100, c.videoTime + 200}));
        EXPECT_EQ(audioTimes, (std::vector<int32_t>{c.audioTime, c.audioTime + 128}));
    }
}

// Fragments name their tracks by id: a movie of a track without one, or of two sharing one, fails.
TEST(Mp4Fragments, TracksNeedIdsOfTheirOwn) {
    const std::array<uint32_t, 2> ids[] = {{1, 1}, {0, 2}};
    for (const auto& pair : ids) {
        const ParsedMp4 parsed =
            parseMp4(cat({kFileType, fragmentedMovie(pair[0], pair[1]), fragment({trackFragment(0, 1, {}, run(0, 1, {}))})}));
        EXPECT_FALSE(parsed.complete) << pair[0] << "," << pair[1];
        EXPECT_TRUE(parsed.parser->movie().stopped) << pair[0] << "," << pair[1];
    }
}

}  // namespace
}  // namespace lumio::media
