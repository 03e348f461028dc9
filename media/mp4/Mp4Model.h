#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumio::media {

// A four-character box or sample type as the big-endian number it is in the file.
[[nodiscard]] constexpr uint32_t fourcc(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
           uint32_t(uint8_t(text[3]));
}

inline constexpr uint32_t kMp4MaxTracks = 64;
inline constexpr uint32_t kMp4MaxTags = 256;
inline constexpr uint32_t kMp4MaxTagValues = 64;
// A movie whose index would pass this many records is refused.
inline constexpr uint64_t kMp4MaxMessageCount = 16777215;

// What a sample becomes in the stream's message index.
enum class Mp4MessageKind : int32_t {
    kNone = 0,
    kScriptAmf0 = 1,
    kScriptAmf3 = 2,
    kVp6 = 3,
    kVp6Alpha = 4,
    kAvcSample = 5,
    kAvcConfig = 6,
    kAvcEndOfSequence = 7,
    kMp3 = 8,
    kAacConfig = 9,
    kAacSample = 10,
    kText = 11,
    kImage = 12,
};

// The audio codec chosen for playback.
enum class Mp4AudioCodec : uint32_t { kNone = 0, kMp3 = 8, kAac = 10 };

struct Mp4Chapter {
    // In the chapter list's units of 100 ns.
    int64_t time = 0;
    std::string title;
};

struct Mp4DownloadRate {
    uint32_t rate = 0;
    uint32_t initialDelay = 0;
};

// One metadata item. Texts keep their length: a UTF-16 text holds zero bytes of its own.
struct Mp4Tag {
    uint32_t fourcc = 0;
    int32_t dataType = 0;
    uint32_t valueCount = 0;
    std::array<uint32_t, kMp4MaxTagValues> values{};
    std::string text;
    std::vector<uint8_t> data;
    // Packed ISO 639-2/T code: three 5-bit letters, each less 0x60; 0 for none.
    uint16_t language = 0;
};

struct Mp4Font {
    uint32_t fontId = 0;
    std::string name;
};

struct Mp4TextBox {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
};

struct Mp4TextStyle {
    uint32_t startChar = 0, endChar = 0, fontId = 0, faceStyleFlags = 0, fontSize = 0, textColor = 0;
};

// One sample description of a track.
struct Mp4SampleEntry {
    uint32_t type = 0;
    // The data reference index word at bytes 12-15 of the entry: what the chunk map names.
    uint32_t key = 0;
    uint32_t channels = 0;
    uint32_t sampleSize = 0;
    double sampleRate = 0;
    // Video: the size the track's matrix shows.
    int32_t width = 0;
    int32_t height = 0;
    // The decoder configuration's payload in the file.
    int64_t configOffset = 0;
    uint32_t configLength = 0;
    // Timed text.
    uint32_t displayFlags = 0;
    int32_t horizontalJustification = 0;
    int32_t verticalJustification = 0;
    uint32_t backgroundColor = 0;
    Mp4TextBox textBox;
    Mp4TextStyle defaultStyle;
    std::vector<Mp4Font> fonts;
};

// A run of the sample-to-chunk table, from its (0-based) first chunk on.
struct Mp4ChunkRun {
    uint32_t firstChunk = 0;
    uint32_t samplesPerChunk = 0;
    uint32_t entryKey = 0;
};

struct Mp4TimeToSample {
    uint32_t count = 0;
    uint32_t delta = 0;
};

struct Mp4CompositionOffset {
    uint32_t count = 0;
    int32_t offset = 0;
};

struct Mp4SyncPoint {
    // 1-based sample number.
    uint32_t sample = 0;
    // Decode time in media timescale units and file offset, filled once the movie box is read.
    int64_t time = 0;
    int64_t offset = 0;
};

// Where the sample iterator stands in one track.
struct Mp4TrackCursor {
    uint32_t chunkIndex = 0;
    uint32_t sampleInChunk = 0;
    uint32_t sampleIndex = 0;
    uint32_t chunkMapIndex = 0;
    uint32_t samplesPerChunk = 0;
    int64_t decodeTime = 0;
    uint64_t nextOffset = 0;
    uint32_t timeToSampleIndex = 0;
    uint32_t timeToSampleUsed = 0;
    uint32_t compositionIndex = 0;
    uint32_t compositionUsed = 0;
    uint32_t syncIndex = 0;
    int64_t lastEntryKey = -1;
    Mp4MessageKind kind = Mp4MessageKind::kNone;
    bool markSync = false;
};

// The tables of which a track needs one each to be played.
enum class Mp4Table : uint32_t {
    kMediaHeader = 1 << 0,
    kSampleDescriptions = 1 << 1,
    kTimeToSample = 1 << 2,
    kSampleToChunk = 1 << 3,
    kSampleSizes = 1 << 4,
    kChunkOffsets = 1 << 5,
    kCompositionOffsets = 1 << 6,
    kSyncSamples = 1 << 7,
};
inline constexpr uint32_t kMp4RequiredTables = 0x3F;

// What a track's fragment runs take for the fields they leave out (its trex box).
struct Mp4FragmentDefaults {
    uint32_t descriptionIndex = 0;
    uint32_t duration = 0;
    uint32_t size = 0;
    uint32_t flags = 0;
};

struct Mp4Track {
    bool isVideo = false;
    bool isAudio = false;
    bool isText = false;
    // Chosen for playback.
    bool enabled = false;
    // a, b, u, c, d, v, x, y, w: a, b, c, d, x, y in 16.16, u, v, w in 2.30.
    std::array<int32_t, 9> matrix{0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
    // Mp4Table bits of the tables read.
    uint32_t tables = 0;
    std::vector<Mp4SampleEntry> entries;
    // Ends with a terminator run {0xFFFFFFFF, 0}.
    std::vector<Mp4ChunkRun> chunkMap;
    // One size when every sample has it.
    std::vector<uint32_t> sizes;
    std::vector<uint64_t> chunkOffsets;
    std::vector<Mp4TimeToSample> timeToSample;
    std::vector<Mp4CompositionOffset> compositionOffsets;
    std::vector<Mp4SyncPoint> syncPoints;
    uint32_t timescale = 0;
    uint64_t duration = 0;
    uint16_t language = 0;
    Mp4TrackCursor cursor;
    uint32_t avcProfile = 0;
    uint32_t avcLevel = 0;
    uint32_t aacObjectType = 0;
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    std::string sphericalInfo;
    // Movie fragments: the id they name the track by, its defaults, and how far they filled its
    // tables (samples so far, and the decode time where the next fragment's samples follow on).
    uint32_t trackId = 0;
    Mp4FragmentDefaults fragmentDefaults;
    // A required table of the movie box listed nothing: only fragments can give the track samples.
    bool emptyTable = false;
    bool fragmentsBegun = false;
    uint32_t tableSamples = 0;
    int64_t fragmentEnd = 0;
    // The decode time of the first sample: a fragmented track may start later than the others.
    int64_t startTime = 0;

    [[nodiscard]] bool complete() const { return (tables & kMp4RequiredTables) == kMp4RequiredTables; }
    [[nodiscard]] bool playable() const { return complete() && enabled; }
    [[nodiscard]] uint32_t chunkCount() const { return static_cast<uint32_t>(chunkOffsets.size()); }
};

// One record of the message index: where a sample lies, how long it is, when it plays.
struct Mp4SampleRecord {
    uint64_t offset = 0;
    uint32_t size = 0;
    // Decode time and presentation less decode time, in milliseconds.
    int32_t time = 0;
    int32_t compositionOffset = 0;
    Mp4MessageKind kind = Mp4MessageKind::kNone;
    int8_t track = 0;
    // Bits 0-1: the sync mark, 1 for key frames of video and image tracks, 2 for other tracks.
    uint8_t flags = 0;
};

// What the parser read of a file.
struct Mp4Movie {
    int32_t videoTrack = 0;
    int32_t audioTrack = 0;
    std::vector<Mp4DownloadRate> downloadRates;
    std::vector<Mp4Chapter> chapters;
    // The parse must not run again: the file cannot be played, or its movie box comes too late.
    bool stopped = false;
    bool moovComplete = false;
    // The movie box announced fragments (mvex): its tracks' samples come in the moof boxes after it.
    bool fragmented = false;
    // Samples the fragments added, over all tracks.
    uint64_t fragmentSamples = 0;
    Mp4AudioCodec audioCodecId = Mp4AudioCodec::kNone;
    bool hasAvc = false;
    bool hasVideo = false;
    bool hasData = false;
    bool hasText = false;
    bool hasImage = false;
    std::array<Mp4Tag, kMp4MaxTags> tags;
    std::array<Mp4Track, kMp4MaxTracks> tracks;
    uint32_t tagCount = 0;
    uint32_t trackCount = 0;
    uint32_t movieTimescale = 0;
    // Records the sample iterator will yield, known once the movie box is read.
    uint64_t messageCount = 0;
    // The movie box payload's position; 0 until one was seen.
    int64_t moovPosition = 0;
    int64_t lengthLimit = 0;
};

}  // namespace lumio::media
