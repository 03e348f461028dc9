// Fragmented files: the movie box names the tracks and the defaults of their fragments (mvex, trex),
// and each movie fragment after it (moof) adds runs of samples to its tracks (traf: tfhd, tfdt,
// trun). Each run becomes one chunk of its track's sample tables, so the indexing and the sample
// iterator walk fragments as they walk chunks, in decode-time order across the tracks.
#include "media/mp4/MediaDataRangeView.h"
#include "media/mp4/Mp4BoxParser.h"
#include "media/mp4/Mp4BoxReader.h"

#include <algorithm>

namespace lumio::media {

namespace {

// Track fragment header flags.
constexpr uint32_t kBaseDataOffset = 0x000001;
constexpr uint32_t kDescriptionIndex = 0x000002;
constexpr uint32_t kDefaultDuration = 0x000008;
constexpr uint32_t kDefaultSize = 0x000010;
constexpr uint32_t kDefaultFlags = 0x000020;
constexpr uint32_t kBaseIsFragment = 0x020000;
// Track run flags.
constexpr uint32_t kDataOffset = 0x000001;
constexpr uint32_t kFirstSampleFlags = 0x000004;
constexpr uint32_t kSampleDuration = 0x000100;
constexpr uint32_t kSampleSize = 0x000200;
constexpr uint32_t kSampleFlags = 0x000400;
constexpr uint32_t kSampleCompositionOffset = 0x000800;
// Sample flags: the sample is no sync sample.
constexpr uint32_t kNonSyncSample = 0x010000;

// Fragments add at most this many samples to a movie (a two-hour file holds about 600,000).
constexpr uint64_t kMaxFragmentSamples = 4194304;
// The abort flag is tested once per this many samples of a run.
constexpr uint32_t kAbortCheckSamples = 4096;
// A sample's size, as in a sample size table, fits in 24 bits.
constexpr uint32_t kOversizedSample = 0xFF000000;
// The tables the fragments fill.
constexpr uint32_t kFragmentTables = uint32_t(Mp4Table::kTimeToSample) | uint32_t(Mp4Table::kSampleToChunk) |
                                     uint32_t(Mp4Table::kSampleSizes) | uint32_t(Mp4Table::kChunkOffsets) |
                                     uint32_t(Mp4Table::kSyncSamples);

Mp4Track* trackWithId(Mp4Movie& movie, uint32_t trackId) {
    for (uint32_t index = 0; index < movie.trackCount; ++index)
        if (movie.tracks[index].trackId == trackId) return &movie.tracks[index];
    return nullptr;
}

// The samples the movie box's chunks hold.
uint64_t samplesInChunks(const Mp4Track& track) {
    uint64_t samples = 0;
    const std::vector<Mp4ChunkRun>& map = track.chunkMap;
    for (size_t index = 0; index < map.size(); ++index) {
        const uint64_t first = map[index].firstChunk;
        if (first >= track.chunkCount()) break;
        const uint64_t next = index + 1 < map.size() ? std::min<uint64_t>(map[index + 1].firstChunk, track.chunkCount())
                                                     : track.chunkCount();
        if (next > first) samples += (next - first) * map[index].samplesPerChunk;
    }
    return samples;
}

template <typename Entry>
uint64_t countedEntries(const std::vector<Entry>& table) {
    uint64_t total = 0;
    for (const Entry& entry : table) total += entry.count;
    return total;
}

// How far a track's tables reached before a run, to take the run back off.
struct RunMarks {
    size_t sizes = 0;
    size_t syncPoints = 0;
    size_t times = 0;
    size_t offsets = 0;
    Mp4TimeToSample lastTime;
    Mp4CompositionOffset lastOffset;
    int64_t fragmentEnd = 0;

    static RunMarks of(const Mp4Track& track) {
        RunMarks marks{track.sizes.size(), track.syncPoints.size(), track.timeToSample.size(),
                       track.compositionOffsets.size(), {}, {}, track.fragmentEnd};
        if (marks.times != 0) marks.lastTime = track.timeToSample.back();
        if (marks.offsets != 0) marks.lastOffset = track.compositionOffsets.back();
        return marks;
    }
    void restore(Mp4Track& track) const {
        track.sizes.resize(sizes);
        track.syncPoints.resize(syncPoints);
        track.timeToSample.resize(times);
        if (times != 0) track.timeToSample.back() = lastTime;
        track.compositionOffsets.resize(offsets);
        if (offsets != 0) track.compositionOffsets.back() = lastOffset;
        track.fragmentEnd = fragmentEnd;
    }
};

void appendDelta(Mp4Track& track, uint32_t delta) {
    if (!track.timeToSample.empty() && track.timeToSample.back().delta == delta) {
        ++track.timeToSample.back().count;
    } else {
        track.timeToSample.push_back({1, delta});
    }
}

void appendCompositionOffsets(Mp4Track& track, uint32_t count, int32_t offset) {
    if (!track.compositionOffsets.empty() && track.compositionOffsets.back().offset == offset) {
        track.compositionOffsets.back().count += count;
    } else {
        track.compositionOffsets.push_back({count, offset});
    }
}

// Whether a's start time comes before b's, each in its own timescale.
bool startsEarlier(const Mp4Track& a, const Mp4Track& b) {
    return static_cast<__int128>(a.startTime) * b.timescale < static_cast<__int128>(b.startTime) * a.timescale;
}

}  // namespace

bool Mp4BoxParser::uniqueTrackIds() const {
    for (uint32_t index = 0; index < movie_.trackCount; ++index) {
        const uint32_t id = movie_.tracks[index].trackId;
        if (id == 0) return false;
        for (uint32_t other = 0; other < index; ++other)
            if (movie_.tracks[other].trackId == id) return false;
    }
    return true;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readTrackExtends(Mp4BoxReader& reader) {
    if (!reader.skip(4)) return BoxStep::kNext;
    const uint32_t trackId = reader.u32();
    Mp4FragmentDefaults defaults;
    defaults.descriptionIndex = reader.u32();
    defaults.duration = reader.u32();
    defaults.size = reader.u32();
    defaults.flags = reader.u32();
    if (reader.failed()) return BoxStep::kNext;
    if (Mp4Track* track = trackWithId(movie_, trackId)) track->fragmentDefaults = defaults;
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readTrackFragmentHeader(Mp4BoxReader& reader) {
    fragment_.track = nullptr;
    const uint32_t flags = reader.u32() & 0xFFFFFF;
    Mp4Track* track = trackWithId(movie_, reader.u32());
    if (reader.failed() || track == nullptr) return BoxStep::kNext;
    Mp4FragmentDefaults defaults = track->fragmentDefaults;
    int64_t base = (flags & kBaseIsFragment) != 0 ? fragment_.fragmentStart : fragment_.previousDataEnd;
    if ((flags & kBaseDataOffset) != 0) {
        const uint64_t offset = reader.u64();
        if (offset > uint64_t(INT64_MAX)) return BoxStep::kFail;
        base = static_cast<int64_t>(offset);
    }
    if ((flags & kDescriptionIndex) != 0) defaults.descriptionIndex = reader.u32();
    if ((flags & kDefaultDuration) != 0) defaults.duration = reader.u32();
    if ((flags & kDefaultSize) != 0) defaults.size = reader.u32();
    if ((flags & kDefaultFlags) != 0) defaults.flags = reader.u32();
    if (reader.failed()) return BoxStep::kNext;
    if (!track->fragmentsBegun && !beginFragments(*track)) return BoxStep::kFail;
    fragment_.track = track;
    fragment_.defaults = defaults;
    fragment_.baseOffset = base;
    fragment_.dataEnd = base;
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readFragmentDecodeTime(Mp4BoxReader& reader) {
    Mp4Track* track = fragment_.track;
    if (track == nullptr) return BoxStep::kNext;
    const uint32_t version = reader.u32() >> 24;
    const uint64_t time = version == 1 ? reader.u64() : reader.u32();
    if (reader.failed() || time > uint64_t(INT64_MAX)) return BoxStep::kNext;
    const auto decodeTime = static_cast<int64_t>(time);
    // The track's first fragment sets where its samples start (against the other tracks' starts
    // once all are read).
    if (track->tableSamples == 0) {
        track->fragmentEnd = decodeTime;
        track->startTime = decodeTime;
        return BoxStep::kNext;
    }
    // A fragment that starts later than the last sample ends: the last sample lasts until it, or as
    // long as a sample can, the next ones following on from there.
    const int64_t gap = decodeTime - track->fragmentEnd;
    if (gap <= 0) return BoxStep::kNext;
    Mp4TimeToSample& last = track->timeToSample.back();
    const auto longer = static_cast<uint32_t>(std::min<int64_t>(int64_t{last.delta} + gap, INT32_MAX));
    track->fragmentEnd += longer - last.delta;
    if (last.count > 1) {
        --last.count;
        track->timeToSample.push_back({1, longer});
    } else {
        last.delta = longer;
    }
    return BoxStep::kNext;
}

bool Mp4BoxParser::beginFragments(Mp4Track& track) {
    track.fragmentsBegun = true;
    // The movie box's own chunks come first; the fragments' runs follow them.
    const uint64_t samples = track.chunkOffsets.empty() ? 0 : samplesInChunks(track);
    if (samples == 0) {
        track.tables &= ~(kFragmentTables | uint32_t(Mp4Table::kCompositionOffsets));
        track.chunkMap.clear();
        track.chunkOffsets.clear();
        track.sizes.clear();
        track.timeToSample.clear();
        track.compositionOffsets.clear();
        track.syncPoints.clear();
        return true;
    }
    if (samples > kMaxFragmentSamples || samples + movie_.fragmentSamples > uint64_t(fileLength_)) return false;
    if (track.sizes.size() == 1) track.sizes.assign(samples, track.sizes[0]);
    if (track.timeToSample.size() == 1) track.timeToSample[0].count = static_cast<uint32_t>(samples);
    if (track.sizes.size() != samples || countedEntries(track.timeToSample) != samples) return false;
    if (!track.compositionOffsets.empty() && countedEntries(track.compositionOffsets) != samples) return false;
    // No sync table: every sample of the movie box is a sync sample.
    if (track.syncPoints.empty()) {
        track.syncPoints.resize(samples);
        for (uint32_t index = 0; index < samples; ++index) track.syncPoints[index].sample = index + 1;
    }
    // Runs from chunks the movie box does not have (its terminator among them) would claim the
    // fragments' chunks: the terminator goes back on at the end.
    std::erase_if(track.chunkMap, [&](const Mp4ChunkRun& run) { return run.firstChunk >= track.chunkCount(); });
    track.tableSamples = static_cast<uint32_t>(samples);
    movie_.fragmentSamples += samples;
    for (const Mp4TimeToSample& entry : track.timeToSample)
        track.fragmentEnd += int64_t{entry.count} * entry.delta;
    return true;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readTrackRun(MediaDataRangeView& view, Mp4BoxReader& reader) {
    Mp4Track* track = fragment_.track;
    if (track == nullptr) return BoxStep::kNext;
    const uint32_t word = reader.u32();
    const uint32_t flags = word & 0xFFFFFF;
    const uint32_t count = reader.u32();
    int64_t start = fragment_.dataEnd;
    const bool offsetOverflows = (flags & kDataOffset) != 0 &&
                                 __builtin_add_overflow(fragment_.baseOffset, static_cast<int32_t>(reader.u32()), &start);
    uint32_t firstFlags = fragment_.defaults.flags;
    if ((flags & kFirstSampleFlags) != 0) firstFlags = reader.u32();
    if (reader.failed()) return BoxStep::kNext;
    if (offsetOverflows || start < 0) return BoxStep::kFail;
    if (count == 0) return BoxStep::kNext;
    // The count against the bytes of the box and the samples a file of this length can hold,
    // before anything grows.
    const uint32_t fieldBytes = 4 * uint32_t(((flags & kSampleDuration) != 0) + ((flags & kSampleSize) != 0) +
                                             ((flags & kSampleFlags) != 0) + ((flags & kSampleCompositionOffset) != 0));
    if (uint64_t{count} * fieldBytes > uint64_t(view.remaining())) return BoxStep::kFail;
    const uint64_t samples = movie_.fragmentSamples + count;
    if (samples > kMaxFragmentSamples || samples > uint64_t(fileLength_)) return BoxStep::kFail;
    const uint32_t key = fragment_.defaults.descriptionIndex;
    const auto chunk = static_cast<uint32_t>(track->chunkOffsets.size());
    const bool withOffsets = (flags & kSampleCompositionOffset) != 0;
    const RunMarks marks = RunMarks::of(*track);
    if (withOffsets && track->compositionOffsets.empty() && track->tableSamples > 0)
        track->compositionOffsets.push_back({track->tableSamples, 0});
    uint64_t end = static_cast<uint64_t>(start);
    for (uint32_t sample = 0; sample < count; ++sample) {
        if (sample % kAbortCheckSamples == 0 && reader.aborted()) return BoxStep::kDrop;
        uint32_t delta = (flags & kSampleDuration) != 0 ? reader.u32() : fragment_.defaults.duration;
        const uint32_t size = (flags & kSampleSize) != 0 ? reader.u32() : fragment_.defaults.size;
        uint32_t sampleFlags = sample == 0 ? firstFlags : fragment_.defaults.flags;
        if ((flags & kSampleFlags) != 0) sampleFlags = reader.u32();
        const auto offset = static_cast<int32_t>(withOffsets ? reader.u32() : 0);
        if (reader.failed() || (size & kOversizedSample) != 0) return BoxStep::kFail;
        // A negative duration counts as none, as in a time-to-sample table.
        if (static_cast<int32_t>(delta) < 0) delta = 0;
        if (__builtin_add_overflow(track->fragmentEnd, int64_t{delta}, &track->fragmentEnd)) return BoxStep::kFail;
        appendDelta(*track, delta);
        track->sizes.push_back(size);
        end += size;
        if ((sampleFlags & kNonSyncSample) == 0) track->syncPoints.push_back({track->tableSamples + sample + 1, 0, 0});
        if (withOffsets) appendCompositionOffsets(*track, 1, offset);
    }
    // Data past the end of the data: in a whole file the fragments end before this run; in one
    // still arriving the run is read again with more data.
    if (end > uint64_t(fileLength_)) {
        marks.restore(*track);
        if (!allPresent_) return BoxStep::kDrop;
        fragmentsEnded_ = true;
        return BoxStep::kNext;
    }
    if (!withOffsets && !track->compositionOffsets.empty()) appendCompositionOffsets(*track, count, 0);
    track->chunkOffsets.push_back(static_cast<uint64_t>(start));
    if (track->chunkMap.empty() || track->chunkMap.back().samplesPerChunk != count ||
        track->chunkMap.back().entryKey != key)
        track->chunkMap.push_back({chunk, count, key});
    track->tableSamples += count;
    movie_.fragmentSamples = samples;
    fragment_.dataEnd = static_cast<int64_t>(end);
    return BoxStep::kNext;
}

void Mp4BoxParser::finishFragments() {
    bool anySamples = false;
    const Mp4Track* earliest = nullptr;
    for (uint32_t index = 0; index < movie_.trackCount; ++index) {
        Mp4Track& track = movie_.tracks[index];
        anySamples = anySamples || !track.chunkOffsets.empty();
        if (track.chunkOffsets.empty() || track.timescale == 0) continue;
        if (earliest == nullptr || startsEarlier(track, *earliest)) earliest = &track;
    }
    // The tracks start as far apart as their first fragments say, the earliest at 0.
    const int64_t earliestStart = earliest == nullptr ? 0 : earliest->startTime;
    const uint32_t earliestTimescale = earliest == nullptr ? 1 : earliest->timescale;
    for (uint32_t index = 0; index < movie_.trackCount; ++index) {
        Mp4Track& track = movie_.tracks[index];
        if (!track.fragmentsBegun || track.chunkOffsets.empty()) continue;
        if (track.timescale != 0)
            track.startTime -= static_cast<int64_t>(static_cast<__int128>(earliestStart) * track.timescale /
                                                    earliestTimescale);
        track.cursor.decodeTime = track.startTime;
        track.chunkMap.push_back({0xFFFFFFFF, 0, 0});
        track.tables |= kFragmentTables;
        if (!track.compositionOffsets.empty()) track.tables |= uint32_t(Mp4Table::kCompositionOffsets);
        // The movie box's duration covers its own samples at most (none when it was made before
        // the fragments): the track lasts as long as all its samples.
        uint64_t duration = 0;
        for (const Mp4TimeToSample& entry : track.timeToSample) duration += uint64_t{entry.count} * entry.delta;
        track.duration = std::max(track.duration, duration);
        if (track.timescale != 0 && track.duration != 0) track.tables |= uint32_t(Mp4Table::kMediaHeader);
    }
    // The whole file read, and no track has a sample: it cannot be played.
    if (!anySamples) {
        movie_.stopped = true;
        return;
    }
    indexSyncPoints();
    movie_.moovComplete = movie_.messageCount <= kMp4MaxMessageCount;
}

}  // namespace lumio::media
