#pragma once

#include "media/mp4/Mp4Model.h"

#include <atomic>
#include <cstdint>

namespace lumio::media {

class MediaDataSource;
class MediaDataRangeView;
class Mp4BoxReader;

// Reads the box structure of an MP4 file into an Mp4Movie: tracks with their sample tables and
// descriptions, metadata tags, chapters, progressive download rates and the movie box's place. It
// only reads: sample data stays in the file, the model holds its offsets and sizes.
//
// A top-level parse (levelEnd -1) starts again from an empty model each time, so it can be repeated
// as more of a progressive file arrives. Its result is whether the movie box was read whole: false
// with stopped clear asks for another try with more data, false with stopped set means the file
// cannot be played (and every later call answers false at once). A fragmented file's movie box is
// followed by movie fragments whose runs of samples join its tracks' tables: its parse succeeds
// only once the source holds the whole file (before, it answers false with stopped clear); a
// fragment, or a run's data, cut by the file's end ends the fragments with those before it. Counts
// are held against the bytes of their box (a fragment's samples, and its runs' data, also against
// the file's length) before anything is allocated for them, so no file makes a table larger than
// itself.
// The parser is large (its tags and tracks are fixed arrays): keep it on the heap.
class Mp4BoxParser {
public:
    Mp4BoxParser() = default;
    Mp4BoxParser(const Mp4BoxParser&) = delete;
    Mp4BoxParser& operator=(const Mp4BoxParser&) = delete;

    // abort may be set from another thread at any time; lengthLimit is the length of data the
    // caller takes as present (negative: no limit).
    [[nodiscard]] bool parse(MediaDataSource& source, const std::atomic<bool>& abort, int64_t lengthLimit,
                             int64_t levelEnd = -1);
    // Back to an empty model (stopped included).
    void reset();

    // Once the movie box is read: the file offset and decode time of every sync sample, and
    // messageCount.
    void indexSyncPoints();
    // The next record in decode-time order across the playable tracks; false when none is left.
    [[nodiscard]] bool nextSample(Mp4SampleRecord& record);

    [[nodiscard]] const Mp4Movie& movie() const { return movie_; }

private:
    // What the box loop does after a box's handler.
    enum class BoxStep : uint8_t {
        kNext,          // go on at the box's end
        kFail,          // the file cannot be played: false, stopped set
        kDrop,          // false, stopped unchanged
        kEndLevel,      // the level ends with its result
        kEndLevelTrue,  // the level ends with success
        kMovieRead,     // the movie box is complete: the whole parse ends with success
    };
    struct Box {
        uint32_t type = 0;
        int64_t start = 0;
        int64_t end = 0;
        int64_t payload = 0;
    };

    [[nodiscard]] BoxStep handleBox(const Box& box, MediaDataRangeView& view, Mp4BoxReader& reader,
                                    const std::atomic<bool>& abort);
    // A container's payload as a nested level: a failure drops the parse.
    [[nodiscard]] BoxStep parseNested(MediaDataRangeView& view, const std::atomic<bool>& abort, const Box& box);
    [[nodiscard]] BoxStep readMovie(const Box& box, MediaDataRangeView& view, Mp4BoxReader& reader,
                                    const std::atomic<bool>& abort);
    [[nodiscard]] Mp4Track* currentTrack();

    // Headers.
    [[nodiscard]] BoxStep readMovieHeader(Mp4BoxReader& reader);
    [[nodiscard]] BoxStep readTrackHeader(Mp4BoxReader& reader);
    [[nodiscard]] BoxStep readMediaHeader(Mp4BoxReader& reader);
    // Sample tables (Mp4SampleTables.cpp).
    [[nodiscard]] BoxStep readTable(uint32_t type, MediaDataRangeView& view, Mp4BoxReader& reader);
    [[nodiscard]] BoxStep readSampleSizes(MediaDataRangeView& view, Mp4BoxReader& reader);
    // Sample descriptions and decoder configurations (Mp4SampleEntries.cpp).
    [[nodiscard]] BoxStep readSampleDescriptions(MediaDataRangeView& view, Mp4BoxReader& reader,
                                                 const std::atomic<bool>& abort);
    [[nodiscard]] BoxStep readSampleEntry(Mp4SampleEntry& entry, int64_t entryEnd, MediaDataRangeView& view,
                                          Mp4BoxReader& reader, const std::atomic<bool>& abort);
    [[nodiscard]] BoxStep readVisualEntry(Mp4SampleEntry& entry, int64_t entryEnd, MediaDataRangeView& view,
                                          Mp4BoxReader& reader, const std::atomic<bool>& abort);
    [[nodiscard]] BoxStep readAudioEntry(Mp4SampleEntry& entry, int64_t entryEnd, MediaDataRangeView& view,
                                         Mp4BoxReader& reader, const std::atomic<bool>& abort);
    [[nodiscard]] BoxStep readTextEntry(Mp4SampleEntry& entry, MediaDataRangeView& view, Mp4BoxReader& reader);
    // Looks for the configuration box name in the entry's extension boxes and reads it.
    [[nodiscard]] BoxStep findConfiguration(uint32_t name, Mp4SampleEntry& entry, int64_t entryEnd,
                                            MediaDataRangeView& view, Mp4BoxReader& reader,
                                            const std::atomic<bool>& abort);
    [[nodiscard]] BoxStep readAvcConfiguration(const Box& box, Mp4BoxReader& reader);
    [[nodiscard]] BoxStep readAacConfiguration(Mp4BoxReader& reader);
    // Metadata (Mp4MetadataBoxes.cpp).
    [[nodiscard]] BoxStep readItemList(const Box& box, Mp4BoxReader& reader);
    [[nodiscard]] BoxStep readItem(uint32_t itemType, int64_t itemEnd, Mp4BoxReader& reader);
    [[nodiscard]] BoxStep readTextTag(const Box& box, Mp4BoxReader& reader);
    [[nodiscard]] BoxStep readChapters(MediaDataRangeView& view, Mp4BoxReader& reader);
    [[nodiscard]] BoxStep readDownloadRates(MediaDataRangeView& view, Mp4BoxReader& reader);
    [[nodiscard]] BoxStep readUuid(const Box& box, MediaDataRangeView& view, Mp4BoxReader& reader);
    // Movie fragments (Mp4Fragments.cpp).
    [[nodiscard]] BoxStep readTrackExtends(Mp4BoxReader& reader);
    [[nodiscard]] BoxStep readTrackFragmentHeader(Mp4BoxReader& reader);
    [[nodiscard]] BoxStep readFragmentDecodeTime(Mp4BoxReader& reader);
    [[nodiscard]] BoxStep readTrackRun(MediaDataRangeView& view, Mp4BoxReader& reader);
    // Every track has an id, none another's.
    [[nodiscard]] bool uniqueTrackIds() const;
    // Readies a track's tables for the runs of its first fragment; false when they disagree.
    [[nodiscard]] bool beginFragments(Mp4Track& track);
    // At the file's end: the tables the fragments filled make their tracks playable, and the
    // movie is indexed as a movie box's tables are.
    void finishFragments();

    // The iterator's steps (Mp4SampleIterator.cpp).
    [[nodiscard]] int32_t earliestTrack() const;
    [[nodiscard]] bool endOfSequence(Mp4SampleRecord& record);
    [[nodiscard]] uint32_t cappedSize(uint32_t size) const;

    // Where the reading of the current movie fragment stands.
    struct FragmentCursor {
        int64_t fragmentStart = 0;
        // The end of the previous track fragment's data, where one without a base starts.
        int64_t previousDataEnd = 0;
        // The track of the track fragment being read; null for one of no known track.
        Mp4Track* track = nullptr;
        Mp4FragmentDefaults defaults;
        // Where the track fragment's next run without an offset of its own starts.
        int64_t dataEnd = 0;
        int64_t baseOffset = 0;
    };

    Mp4Movie movie_;
    // The sample entry being read, for the configuration boxes nested in it.
    Mp4SampleEntry* currentEntry_ = nullptr;
    // The movie box of a fragmented file was read: moof boxes add samples.
    bool readingFragments_ = false;
    FragmentCursor fragment_;
    int64_t fileLength_ = 0;
    // The source held the whole file when the parse began.
    bool allPresent_ = false;
    // A run past the end of the whole file: the fragments end before it.
    bool fragmentsEnded_ = false;
    // The type of the box whose children are being read; 0 at the top level.
    uint32_t container_ = 0;
    // Levels of boxes being read; a real file nests about ten deep.
    static constexpr uint32_t kMaxNestingDepth = 64;
    uint32_t depth_ = 0;
};

// A decode time in the track's timescale as whole milliseconds, to the nearest.
[[nodiscard]] int32_t mp4Milliseconds(int64_t time, uint32_t timescale);

}  // namespace lumio::media
