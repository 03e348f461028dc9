// MP4 files made by ffmpeg, parsed and iterated, against what ffprobe reads in them: tracks, codecs,
// timescales, durations, display sizes, rates, tags and chapters, and every sample's offset, size,
// times and key-frame mark in play order.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "media/mp4/MediaScriptDataWriter.h"
#include "media/mp4/Mp4MetadataMessages.h"
#include "tests/media/mp4/Mp4TestFiles.h"

namespace lumio::media {
namespace {

// Looks up one of ffprobe's values by its flat key, such as "streams.0.codec_type". A missing key
// gives an empty string, the same as an empty value, and the loops below rely on that to find the
// end of a numbered list.
std::string fact(const std::map<std::string, std::string>& facts, const std::string& key) {
    const auto found = facts.find(key);
    return found == facts.end() ? std::string() : found->second;
}

// Takes the number after the slash: "1/12800" gives 12800. An empty string makes stoul throw, so
// the fact has to exist.
uint32_t timeBaseDenominator(const std::string& timeBase) {
    return static_cast<uint32_t>(std::stoul(timeBase.substr(timeBase.find('/') + 1)));
}

// One packet as ffprobe lists it. Both times are in units of the stream's time base, not
// milliseconds.
struct ProbedPacket {
    uint64_t pos;
    uint32_t size;
    int64_t dts;
    int64_t pts;
    bool key;
};

// Parses the bytes once, then compares the movie's tables and after them the records of the
// iterator with the facts. A failed ASSERT leaves only this function, so the caller still goes on
// to its next kind of file.
void checkAgainstFfprobe(const std::string& kind, const std::vector<uint8_t>& bytes,
                         const std::map<std::string, std::string>& facts) {
    SCOPED_TRACE(kind);
    testing::ParsedMp4 parsed = testing::parseMp4(bytes);
    ASSERT_TRUE(parsed.complete);
    const Mp4Movie& movie = parsed.parser->movie();
    EXPECT_FALSE(movie.stopped);
    // Streams that are tracks (attached pictures are items of the tag list), in track order.
    std::vector<std::string> streams;
    // The list position becomes the track index while the string keeps ffprobe's own number: if
    // stream 1 of three is a picture, streams[1] is "streams.2.".
    for (int32_t index = 0; !fact(facts, "streams." + std::to_string(index) + ".index").empty(); ++index) {
        const std::string stream = "streams." + std::to_string(index) + ".";
        if (fact(facts, stream + "disposition.attached_pic") != "1") streams.push_back(stream);
    }
    // The loop below indexes streams by track, so unequal counts must end the check here.
    ASSERT_EQ(movie.trackCount, streams.size());
    for (uint32_t index = 0; index < movie.trackCount; ++index) {
        const std::string& stream = streams[index];
        const Mp4Track& track = movie.tracks[index];
        SCOPED_TRACE(stream);
        EXPECT_EQ(MediaScriptDataWriter::fourccToUtf8(track.entries.at(0).type),
                  fact(facts, stream + "codec_tag_string"));
        EXPECT_EQ(track.timescale, timeBaseDenominator(fact(facts, stream + "time_base")));
        const std::string type = fact(facts, stream + "codec_type");
        if (type == "video" || type == "audio") {
            EXPECT_EQ(std::to_string(track.duration), fact(facts, stream + "duration_ts"));
        }
        if (type == "video") {
            // A quarter turn shows the picture on its side.
            const std::string rotation = fact(facts, stream + "side_data_list.0.rotation");
            // Only quarter turns swap the sides. A stream without rotation yields an empty string
            // and, like a half turn, keeps width and height as they are.
            const bool sideways = rotation == "90" || rotation == "-90";
            EXPECT_EQ(std::to_string(track.displayWidth), fact(facts, stream + (sideways ? "height" : "width")));
            EXPECT_EQ(std::to_string(track.displayHeight), fact(facts, stream + (sideways ? "width" : "height")));
            EXPECT_EQ(std::to_string(track.avcLevel), fact(facts, stream + "level"));
            // The frame rate the metadata gives is the one ffprobe finds.
            const std::string rate = fact(facts, stream + "r_frame_rate");
            // Units per second divided by units per frame is the frame rate: 12800 / 512 = 25. On
            // the other side stod stops at the slash, so "30000/1001" is read as 30000 and then
            // divided by 1001.
            EXPECT_DOUBLE_EQ(double(track.timescale) / mp4FrameDelta(track),
                             std::stod(rate) / std::stod(rate.substr(rate.find('/') + 1)));
        }
        if (type == "audio") {
            EXPECT_EQ(std::to_string(int(track.entries[0].sampleRate)), fact(facts, stream + "sample_rate"));
            EXPECT_EQ(std::to_string(track.entries[0].channels), fact(facts, stream + "channels"));
        }
    }
    // Tags: the items ffprobe names.
    const std::map<std::string, std::string> tagNames = {{"\xC2\xA9nam", "title"},
                                                         {"\xC2\xA9"
                                                          "ART",
                                                          "artist"},
                                                         {"\xC2\xA9"
                                                          "cmt",
                                                          "comment"},
                                                         {"\xC2\xA9too", "encoder"}};
    // In the table above, the literals for ART and cmt are split because a hex escape takes in
    // every hex digit after it, and A and c are such digits. Tags that are neither in the table
    // nor trkn are passed over.
    for (uint32_t index = 0; index < movie.tagCount; ++index) {
        const Mp4Tag& tag = movie.tags[index];
        const std::string name = MediaScriptDataWriter::fourccToUtf8(tag.fourcc);
        if (const auto known = tagNames.find(name); known != tagNames.end()) {
            EXPECT_EQ(MediaScriptDataWriter::textToUtf8(tag.text), fact(facts, "format.tags." + known->second)) << name;
        }
        // The track number is a pair of integers, not text, so it is joined as ffprobe prints it,
        // for example "3/12".
        if (name == "trkn") {
            EXPECT_EQ(std::to_string(tag.values[0]) + "/" + std::to_string(tag.values[1]),
                      fact(facts, "format.tags.track"));
        }
    }
    // Chapters.
    size_t chapters = 0;
    while (!fact(facts, "chapters." + std::to_string(chapters) + ".id").empty()) ++chapters;
    ASSERT_EQ(movie.chapters.size(), chapters);
    for (size_t index = 0; index < chapters; ++index) {
        const std::string chapter = "chapters." + std::to_string(index) + ".";
        // Chapter times count units of 100 nanoseconds: 25,000,000 is 2.5 seconds.
        EXPECT_DOUBLE_EQ(movie.chapters[index].time / 1e7, std::stod(fact(facts, chapter + "start_time")));
        EXPECT_EQ(movie.chapters[index].title, fact(facts, chapter + "tags.title"));
    }
    // Samples: each track's in order, as ffprobe lists them.
    std::map<int32_t, std::vector<ProbedPacket>> probed;
    // Packets of all streams share one numbered list, so they are sorted into a list per stream,
    // each keeping its order.
    for (int32_t index = 0; !fact(facts, "packets." + std::to_string(index) + ".stream_index").empty(); ++index) {
        const std::string packet = "packets." + std::to_string(index) + ".";
        // Attached pictures have no time: they are no samples.
        if (fact(facts, packet + "dts").empty()) continue;
        const int64_t dts = std::stoll(fact(facts, packet + "dts"));
        // The key is ffprobe's stream index, but the lists are read by track index below, so the
        // two must agree for the tracks compared. A packet without a pts takes its dts, which
        // makes its expected composition offset 0.
        probed[std::stoi(fact(facts, packet + "stream_index"))].push_back(
            {std::stoull(fact(facts, packet + "pos")), static_cast<uint32_t>(std::stoul(fact(facts, packet + "size"))),
             dts, fact(facts, packet + "pts") == "N/A" ? dts : std::stoll(fact(facts, packet + "pts")),
             fact(facts, packet + "flags").front() == 'K'});
    }
    std::map<int32_t, std::vector<Mp4SampleRecord>> records;
    Mp4SampleRecord record;
    uint64_t count = 0;
    // The lowest value lets the first record pass whatever its time.
    int32_t lastTime = INT32_MIN;
    while (parsed.parser->nextSample(record)) {
        ++count;
        // The ends of sequence follow every sample.
        if (record.kind != Mp4MessageKind::kAvcEndOfSequence) {
            // Equal times are allowed, since samples of different tracks can fall on the same
            // millisecond.
            EXPECT_GE(record.time, lastTime) << "records in decode-time order";
            lastTime = record.time;
        }
        // Configurations and ends of sequence have no packet in ffprobe's list; keeping them would
        // shift every later sample against its packet.
        if (record.kind != Mp4MessageKind::kAvcConfig && record.kind != Mp4MessageKind::kAacConfig &&
            record.kind != Mp4MessageKind::kAvcEndOfSequence)
            records[record.track].push_back(record);
    }
    // The announced count covers every record, including those left out of the lists above.
    EXPECT_EQ(count, movie.messageCount);
    for (uint32_t index = 0; index < movie.trackCount; ++index) {
        const std::vector<ProbedPacket>& packets = probed[static_cast<int32_t>(index)];
        // Tracks that are not enabled are not played, so they have no samples to compare.
        if (packets.empty() || !movie.tracks[index].enabled) continue;
        const std::vector<Mp4SampleRecord>& ours = records[static_cast<int32_t>(index)];
        ASSERT_EQ(ours.size(), packets.size()) << "track " << index;
        const uint32_t timescale = movie.tracks[index].timescale;
        const bool video = movie.tracks[index].isVideo;
        for (size_t sample = 0; sample < packets.size(); ++sample) {
            SCOPED_TRACE("track " + std::to_string(index) + " sample " + std::to_string(sample));
            const ProbedPacket& packet = packets[sample];
            EXPECT_EQ(ours[sample].offset, packet.pos);
            EXPECT_EQ(ours[sample].size, packet.size);
            // Times are taken from the track's first packet: if that has dts -1024, a packet at
            // -512 is expected at 512 units, which is 40 ms at 12800 units a second.
            const int64_t dts = packet.dts - packets[0].dts;
            EXPECT_EQ(ours[sample].time, mp4Milliseconds(dts, timescale));
            // Both times are converted before subtracting. Converting the difference instead could
            // be a millisecond off through rounding.
            EXPECT_EQ(ours[sample].compositionOffset,
                      mp4Milliseconds(packet.pts - packets[0].dts, timescale) - mp4Milliseconds(dts, timescale));
            // Audio is left out because its flags do not use 1 as a key-frame mark.
            if (video) {
                EXPECT_EQ(ours[sample].flags == 1, packet.key);
            }
        }
    }
}

TEST(Mp4Files, TracksTagsChaptersAndSamplesEqualFfprobe) {
    for (const char* kind : {"moov-last", "moov-first", "size-64", "b-frames", "described", "cover-art", "rotated",
                             "fragmented", "fragmented-moof-base", "fragmented-first-in-moov"}) {
        const std::vector<uint8_t> bytes = testing::makeMp4File(kind);
        // An empty result means the file could not be made, and ends the whole test.
        ASSERT_FALSE(bytes.empty()) << kind;
        checkAgainstFfprobe(kind, bytes, testing::probeMp4File(kind));
    }
}

TEST(Mp4Files, LateMovieBoxesCannotPlayProgressively) {
    // A progressive download of a file whose movie box follows its media data: the limit comes
    // before the movie box, so no amount of waiting helps.
    const std::vector<uint8_t> last = testing::makeMp4File("moov-last");
    // The second argument is the limit and the third the number of bytes present; here both stop
    // at 2000, before the movie box.
    const testing::ParsedMp4 early = testing::parseMp4(last, 2000, 2000);
    EXPECT_FALSE(early.complete);
    // An incomplete parse alone could mean that more data is awaited; stopped makes the refusal
    // final.
    EXPECT_TRUE(early.parser->movie().stopped);
    // The same file arrived whole plays; one with the movie box first plays from its first bytes.
    EXPECT_TRUE(testing::parseMp4(last, int64_t(last.size())).complete);
    const std::vector<uint8_t> first = testing::makeMp4File("moov-first");
    // Half the file: the movie box and the start of the media data.
    const testing::ParsedMp4 partial = testing::parseMp4(first, int64_t(first.size()), first.size() / 2);
    // Media data still to come does not hold up the parse, because the limit covers the whole
    // file.
    EXPECT_TRUE(partial.complete);
}

}  // namespace
}  // namespace lumio::media
