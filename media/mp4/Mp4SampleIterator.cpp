// The samples of the playable tracks in decode-time order, with the decoder configurations that AVC
// and AAC decoders need before their first sample and one end of sequence per AVC video track.
#include "media/mp4/Mp4BoxParser.h"

namespace lumio::media {

namespace {

// Length limits of none or below: records are cut at this size.
constexpr uint32_t kDefaultSizeLimit = 16777216;

// What a sample entry's type means to the iterator. nextSample copies both fields into the track's
// cursor, where they hold for every sample until another run begins.
struct SampleTypeKind {
    Mp4MessageKind kind;
    // Whether its sync samples are key frames (mark 1) rather than plain sync points (mark 2).
    bool markSync;
};

// An unknown type gives kNone, as does the 0 that nextSample passes when a run names no listed
// entry. Such samples still move the cursor but are not returned.
SampleTypeKind sampleTypeKind(uint32_t type) {
    switch (type) {
        case fourcc("amf0"): return {Mp4MessageKind::kScriptAmf0, false};
        case fourcc("amf3"): return {Mp4MessageKind::kScriptAmf3, false};
        case fourcc("VP60"):
        case fourcc("VP61"):
        case fourcc("VP62"):
        case fourcc("VP6F"): return {Mp4MessageKind::kVp6, false};
        case fourcc("VP6A"): return {Mp4MessageKind::kVp6Alpha, false};
        case fourcc("avc1"):
        case fourcc("H264"):
        case fourcc("h264"): return {Mp4MessageKind::kAvcSample, true};
        case fourcc(".mp3"): return {Mp4MessageKind::kMp3, false};
        case fourcc("mp4a"): return {Mp4MessageKind::kAacSample, false};
        case fourcc("text"):
        case fourcc("tx3g"): return {Mp4MessageKind::kText, false};
        case fourcc("jpeg"):
        case fourcc("png "):
        case fourcc("gif "): return {Mp4MessageKind::kImage, true};
        default: return {Mp4MessageKind::kNone, false};
    }
}

// The delta of the next sample from the time-to-sample table; false when the table is used up.
bool nextDelta(const Mp4Track& track, uint32_t& index, uint32_t& used, uint32_t& delta) {
    const std::vector<Mp4TimeToSample>& table = track.timeToSample;
    // A table of one entry gives its delta to every sample whatever its count, so it is never used
    // up and index and used stay as they are.
    if (table.size() == 1) {
        delta = table[0].delta;
        return true;
    }
    // A loop, since entries of count 0 are stepped over too. With counts 2 and 3, the third call
    // finds used at 2, moves to index 1 and leaves used at 1.
    while (index < table.size() && used >= table[index].count) {
        ++index;
        used = 0;
    }
    if (index >= table.size()) return false;
    ++used;
    delta = table[index].delta;
    return true;
}

// The sample-to-chunk run that begins at chunk, if one does (of several with the same first chunk,
// the last); index moves past it.
const Mp4ChunkRun* runStartingAt(const Mp4Track& track, uint32_t chunk, uint32_t& index) {
    const std::vector<Mp4ChunkRun>& map = track.chunkMap;
    while (index + 1 < map.size() && map[index].firstChunk == map[index + 1].firstChunk) ++index;
    // Null for a chunk inside a longer run: the caller then goes on with the samplesPerChunk it
    // has. On a match index stays on the run returned, and the callers step over it themselves,
    // nextSample only when no configuration is due.
    if (index >= map.size() || map[index].firstChunk != chunk) return nullptr;
    return &map[index];
}

// The first entry with the key; null when a run refers to a key that no entry has.
const Mp4SampleEntry* entryWithKey(const Mp4Track& track, uint32_t key) {
    for (const Mp4SampleEntry& entry : track.entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

// Puts the cursor where the last sample would have left it, the state that earliestTrack passes
// over and endOfSequence looks for. Needed when a table is used up before the chunks are.
void finish(Mp4Track& track) {
    track.cursor.chunkIndex = track.chunkCount();
    track.cursor.sampleInChunk = 0;
}

}  // namespace

// Counts the messages of the movie and, on the way, gives each sync point the file offset and
// decode time of its sample. The walk keeps its position in local variables, so the cursors that
// nextSample moves are not touched.
void Mp4BoxParser::indexSyncPoints() {
    uint64_t total = 0;
    for (uint32_t trackIndex = 0; trackIndex < movie_.trackCount && total <= kMp4MaxMessageCount; ++trackIndex) {
        Mp4Track& track = movie_.tracks[trackIndex];
        if (!track.playable() || track.chunkOffsets.empty()) continue;
        uint32_t mapIndex = 0;
        uint32_t samplesPerChunk = 0;
        uint32_t sampleIndex = 0;
        uint32_t syncIndex = 0;
        uint32_t timeIndex = 0;
        uint32_t timeUsed = 0;
        int64_t decodeTime = track.startTime;
        // Without sync points there is nothing to locate, so samples are counted a whole chunk at
        // a time.
        const bool walkSamples = !track.syncPoints.empty();
        for (uint32_t chunk = 0; chunk < track.chunkCount(); ++chunk) {
            if (const Mp4ChunkRun* run = runStartingAt(track, chunk, mapIndex)) {
                samplesPerChunk = run->samplesPerChunk;
                ++mapIndex;
            }
            if (!walkSamples) {
                total += samplesPerChunk;
                continue;
            }
            // Each sample of the chunk: its offset and decode time, given to its sync point.
            uint64_t offset = track.chunkOffsets[chunk];
            // Cleared when the sizes or deltas are used up, to end the chunk loop as well: the
            // break leaves only the inner one.
            bool walking = true;
            for (uint32_t sample = 0; sample < samplesPerChunk && walking; ++sample) {
                // A single size stands for all samples, so only a longer table can be used up.
                if (track.sizes.size() != 1 && sampleIndex >= track.sizes.size()) {
                    walking = false;
                    break;
                }
                uint32_t delta = 0;
                if (!nextDelta(track, timeIndex, timeUsed, delta)) {
                    walking = false;
                    break;
                }
                // Sync points number samples from 1, sampleIndex counts from 0: numbers 1 and 31
                // match at indexes 0 and 30. syncIndex moves only on a match, so the numbers must
                // ascend for all of them to be filled in.
                if (syncIndex < track.syncPoints.size() && track.syncPoints[syncIndex].sample == sampleIndex + 1) {
                    track.syncPoints[syncIndex].offset = static_cast<int64_t>(offset);
                    track.syncPoints[syncIndex].time = decodeTime;
                    ++syncIndex;
                }
                offset += track.sizes.size() == 1 ? track.sizes[0] : track.sizes[sampleIndex];
                decodeTime += delta;
                ++sampleIndex;
                ++total;
            }
            if (!walking) break;
            // Past the limit the movie is refused whatever follows: no need to walk on.
            if (total > kMp4MaxMessageCount) break;
        }
    }
    // The messages besides samples: a configuration and an end of sequence for AVC, a
    // configuration for AAC. They are added per movie, not per track.
    if (movie_.hasAvc) total += 2;
    if (movie_.audioCodecId == Mp4AudioCodec::kAac) total += 1;
    movie_.messageCount = total;
}

// Index of the playable track whose next sample decodes first, or -1 when all are used up. Asking
// this before each sample is what interleaves the tracks.
int32_t Mp4BoxParser::earliestTrack() const {
    int32_t best = -1;
    for (uint32_t index = 0; index < movie_.trackCount; ++index) {
        const Mp4Track& track = movie_.tracks[index];
        if (!track.playable()) continue;
        // chunkIndex equals the chunk count after the last sample, and is one more once
        // endOfSequence has reported the track.
        if (track.cursor.chunkIndex >= track.chunkCount() && track.cursor.sampleInChunk == 0) continue;
        if (best < 0) {
            best = static_cast<int32_t>(index);
            continue;
        }
        // decodeTime / timescale compared exactly: the earlier wins, the lower index on a tie.
        const Mp4Track& other = movie_.tracks[best];
        // Cross-multiplied in 128 bits, so nothing is rounded or overflows. Time 3000 at timescale
        // 90000 against 1600 at 48000 gives 144000000 on both sides, a tie.
        const auto mine = static_cast<__int128>(track.cursor.decodeTime) * other.timescale;
        const auto theirs = static_cast<__int128>(other.cursor.decodeTime) * track.timescale;
        if (mine < theirs) best = static_cast<int32_t>(index);
    }
    return best;
}

uint32_t Mp4BoxParser::cappedSize(uint32_t size) const {
    const int64_t limit = movie_.lengthLimit > 0 ? movie_.lengthLimit : kDefaultSizeLimit;
    // The comparison runs in 64 bits, and the cast is reached only when limit is no larger than
    // size, so it loses nothing.
    return size < limit ? size : static_cast<uint32_t>(limit);
}

// Fills record with the next message, or returns false when there is none. All progress is kept in
// the cursor of the chosen track, so each call resumes where the last one stopped. A pass that
// yields nothing loops and chooses a track anew.
bool Mp4BoxParser::nextSample(Mp4SampleRecord& record) {
    for (;;) {
        const int32_t trackIndex = earliestTrack();
        if (trackIndex < 0) return endOfSequence(record);
        Mp4Track& track = movie_.tracks[trackIndex];
        Mp4TrackCursor& cursor = track.cursor;
        // Cleared on every pass, so that a sample passed over leaves no flags or offsets for the
        // next one.
        record = Mp4SampleRecord{};
        record.track = static_cast<int8_t>(trackIndex);
        // A chunk begins: its offset, and the run and sample entry that start with it.
        if (cursor.sampleInChunk == 0) {
            uint32_t mapIndex = cursor.chunkMapIndex;
            const Mp4ChunkRun* run = runStartingAt(track, cursor.chunkIndex, mapIndex);
            cursor.chunkMapIndex = mapIndex;
            cursor.nextOffset = track.chunkOffsets[cursor.chunkIndex];
            if (run != nullptr) {
                cursor.samplesPerChunk = run->samplesPerChunk;
                const Mp4SampleEntry* entry = entryWithKey(track, run->entryKey);
                const SampleTypeKind kind = sampleTypeKind(entry == nullptr ? 0 : entry->type);
                cursor.kind = kind.kind;
                cursor.markSync = kind.markSync;
                const bool configured =
                    entry != nullptr && (kind.kind == Mp4MessageKind::kAvcSample || entry->type == fourcc("mp4a"));
                // Compared with the entry of the run before, so runs with keys 1, 1 and 2 give a
                // configuration again at the 2 but not at the second 1.
                const bool newEntry = entry != nullptr && cursor.lastEntryKey != int64_t{entry->key};
                // Must be stored before the return below. The next call comes back to this same
                // chunk and run, finds the key unchanged and goes on to the sample instead of
                // returning the configuration again.
                if (entry != nullptr) cursor.lastEntryKey = entry->key;
                if (configured && newEntry) {
                    // The decoder configuration first; the sample itself comes with the next call.
                    const bool avc = kind.kind == Mp4MessageKind::kAvcSample;
                    record.kind = avc ? Mp4MessageKind::kAvcConfig : Mp4MessageKind::kAacConfig;
                    record.flags = avc ? 1 : 2;
                    record.offset = static_cast<uint64_t>(entry->configOffset);
                    record.size = cappedSize(entry->configLength);
                    record.time = mp4Milliseconds(cursor.decodeTime, track.timescale);
                    return true;
                }
                // Stepped over only here, because after a configuration the next call has to find
                // this run again.
                ++cursor.chunkMapIndex;
            }
            // A chunk of no samples holds nothing to return.
            if (cursor.samplesPerChunk == 0) {
                // The track is then chosen anew, as this may have been its last chunk.
                ++cursor.chunkIndex;
                continue;
            }
        }
        uint32_t delta = 0;
        if (!nextDelta(track, cursor.timeToSampleIndex, cursor.timeToSampleUsed, delta)) {
            finish(track);
            return endOfSequence(record);
        }
        uint32_t size = 0;
        if (track.sizes.size() == 1) {
            size = track.sizes[0];
        } else if (cursor.sampleIndex < track.sizes.size()) {
            size = track.sizes[cursor.sampleIndex];
        } else {
            finish(track);
            return endOfSequence(record);
        }
        record.offset = cursor.nextOffset;
        record.size = cappedSize(size);
        // Moves on by the full size, not the capped one. With a limit of 1000, a sample of 1500
        // bytes at offset 5000 is recorded with size 1000, and the next one still starts at 6500.
        cursor.nextOffset += size;
        record.time = mp4Milliseconds(cursor.decodeTime, track.timescale);
        if (!track.compositionOffsets.empty()) {
            const std::vector<Mp4CompositionOffset>& offsets = track.compositionOffsets;
            // Stepped like nextDelta, except that a table of one entry is held to its count here.
            while (cursor.compositionIndex < offsets.size() &&
                   cursor.compositionUsed >= offsets[cursor.compositionIndex].count) {
                ++cursor.compositionIndex;
                cursor.compositionUsed = 0;
            }
            if (cursor.compositionIndex >= offsets.size()) {
                finish(track);
                return endOfSequence(record);
            }
            ++cursor.compositionUsed;
            const int64_t presented = cursor.decodeTime + offsets[cursor.compositionIndex].offset;
            // The difference of two converted times rather than the converted offset, so that
            // adding it to record.time gives exactly the converted presentation time, however the
            // conversion rounds.
            record.compositionOffset = mp4Milliseconds(presented, track.timescale) - record.time;
        }
        // The sync mark.
        if (!track.syncPoints.empty()) {
            const std::vector<Mp4SyncPoint>& points = track.syncPoints;
            // Sync samples are numbered from 1, hence the + 1. As in indexSyncPoints, syncIndex
            // moves only on a match and needs ascending numbers.
            if (cursor.sampleIndex < points.back().sample && cursor.syncIndex < points.size() &&
                cursor.sampleIndex + 1 == points[cursor.syncIndex].sample) {
                record.flags = cursor.markSync ? 1 : 2;
                ++cursor.syncIndex;
            }
        } else if (cursor.sampleIndex == 0 && cursor.kind == Mp4MessageKind::kAvcSample) {
            // Without a sync table only the first sample of an AVC track is marked.
            record.flags = 1;
        }
        record.kind = cursor.kind;
        // Added after record.time is set, as the delta is the distance from this sample to the
        // next.
        cursor.decodeTime += delta;
        ++cursor.sampleIndex;
        // Back at 0, sampleInChunk makes the next pass read a new chunk offset and look for a run.
        if (++cursor.sampleInChunk >= cursor.samplesPerChunk) {
            cursor.sampleInChunk = 0;
            ++cursor.chunkIndex;
        }
        // A sample of no known kind has moved the cursor like any other, so the offsets, times and
        // sync marks after it stay right.
        if (record.kind != Mp4MessageKind::kNone) return true;
    }
}

// Turns one used-up video track into a closing record, the lowest index first, and returns false
// when none is left to report. Further tracks need further calls.
bool Mp4BoxParser::endOfSequence(Mp4SampleRecord& record) {
    if (!movie_.hasAvc) return false;
    for (uint32_t index = 0; index < movie_.trackCount; ++index) {
        Mp4Track& track = movie_.tracks[index];
        if (!track.playable() || !track.isVideo) continue;
        // Tested for equality because a higher chunkIndex means already reported.
        if (track.cursor.chunkIndex != track.chunkCount() || track.cursor.sampleInChunk != 0) continue;
        record = Mp4SampleRecord{};
        record.kind = Mp4MessageKind::kAvcEndOfSequence;
        record.track = static_cast<int8_t>(index);
        // The deltas of all samples passed are in decodeTime, so this is the end of the last one.
        record.time = mp4Milliseconds(track.cursor.decodeTime, track.timescale);
        record.flags = 1;
        // Past the last chunk: not returned again.
        track.cursor.chunkIndex = track.chunkCount() + 1;
        return true;
    }
    return false;
}

}  // namespace lumio::media
