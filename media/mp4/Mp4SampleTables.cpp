// The sample tables of a track: time-to-sample, composition offsets, sample-to-chunk, sync samples,
// chunk offsets and sample sizes. Each is read at most once per track, and its entry count is held
// against the bytes its box holds before the table is allocated.
#include "media/mp4/MediaDataRangeView.h"
#include "media/mp4/Mp4BoxParser.h"
#include "media/mp4/Mp4BoxReader.h"

namespace lumio::media {

namespace {

constexpr uint32_t kMaxTableEntries = 1398101;
constexpr uint32_t kMaxSampleSizes = 4194304;
// The samples of all chunk runs together stay below this.
constexpr uint64_t kMaxSamplesPerChunkSum = 16777216;

struct SampleTableKind {
    Mp4Table table;
    // Bytes of one entry in the file.
    uint32_t entryBytes;
    // Whether the track needs it to be played.
    bool required;
};

SampleTableKind sampleTableKind(uint32_t type) {
    switch (type) {
    case fourcc("stts"): return {Mp4Table::kTimeToSample, 8, true};
    case fourcc("ctts"): return {Mp4Table::kCompositionOffsets, 8, false};
    case fourcc("stsc"): return {Mp4Table::kSampleToChunk, 12, true};
    case fourcc("stss"): return {Mp4Table::kSyncSamples, 4, false};
    case fourcc("stco"): return {Mp4Table::kChunkOffsets, 4, true};
    default: return {Mp4Table::kChunkOffsets, 8, true};  // "co64"
    }
}

}  // namespace

Mp4BoxParser::BoxStep Mp4BoxParser::readTable(uint32_t type, MediaDataRangeView& view, Mp4BoxReader& reader) {
    Mp4Track* track = currentTrack();
    if (track == nullptr) return BoxStep::kFail;
    if (reader.u8() != 0) return BoxStep::kNext;
    if (!reader.skip(3)) return BoxStep::kDrop;
    const uint32_t count = reader.u32();
    if (reader.failed()) return BoxStep::kNext;
    const SampleTableKind kind = sampleTableKind(type);
    if (count > kMaxTableEntries || (count == 0 && kind.table != Mp4Table::kSyncSamples)) return BoxStep::kFail;
    if ((track->tables & uint32_t(kind.table)) != 0) return BoxStep::kFail;
    // A count the box cannot hold is a damaged file, not a reason to allocate.
    if (uint64_t{count} * kind.entryBytes > uint64_t(view.remaining())) return BoxStep::kFail;
    switch (type) {
    case fourcc("stts"):
        track->timeToSample.resize(count);
        for (Mp4TimeToSample& entry : track->timeToSample) {
            if (reader.aborted()) return BoxStep::kDrop;
            entry.count = reader.u32();
            const auto delta = static_cast<int32_t>(reader.u32());
            entry.delta = delta < 0 ? 0 : static_cast<uint32_t>(delta);
        }
        break;
    case fourcc("ctts"):
        track->compositionOffsets.resize(count);
        for (Mp4CompositionOffset& entry : track->compositionOffsets) {
            if (reader.aborted()) return BoxStep::kDrop;
            entry.count = reader.u32();
            entry.offset = static_cast<int32_t>(reader.u32());
        }
        break;
    case fourcc("stsc"): {
        track->chunkMap.resize(count + 1);
        uint64_t samples = 0;
        for (uint32_t index = 0; index < count; ++index) {
            if (reader.aborted()) return BoxStep::kDrop;
            Mp4ChunkRun& run = track->chunkMap[index];
            run.firstChunk = reader.u32() - 1;
            run.samplesPerChunk = reader.u32();
            run.entryKey = reader.u32();
            samples += run.samplesPerChunk;
            if (samples >= kMaxSamplesPerChunkSum) return BoxStep::kFail;
        }
        track->chunkMap[count] = {0xFFFFFFFF, 0, 0};
        break;
    }
    case fourcc("stss"):
        track->syncPoints.resize(count);
        for (Mp4SyncPoint& point : track->syncPoints) {
            if (reader.aborted()) return BoxStep::kDrop;
            point.sample = reader.u32();
        }
        break;
    case fourcc("stco"):
        track->chunkOffsets.resize(count);
        for (uint64_t& offset : track->chunkOffsets) {
            if (reader.aborted()) return BoxStep::kDrop;
            offset = reader.u32();
        }
        break;
    default:  // "co64"
        track->chunkOffsets.resize(count);
        for (uint64_t& offset : track->chunkOffsets) {
            if (reader.aborted()) return BoxStep::kDrop;
            offset = reader.u64();
            if (offset > uint64_t(INT64_MAX)) return BoxStep::kFail;
        }
        break;
    }
    // A table cut short by the end of the data does not make the track playable.
    if (!reader.failed()) track->tables |= uint32_t(kind.table);
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readSampleSizes(MediaDataRangeView& view, Mp4BoxReader& reader) {
    Mp4Track* track = currentTrack();
    if (track == nullptr || (track->tables & uint32_t(Mp4Table::kSampleSizes)) != 0) return BoxStep::kFail;
    if (reader.u8() != 0) return BoxStep::kNext;
    if (!reader.skip(3)) return BoxStep::kDrop;
    const uint32_t size = reader.u32();
    uint64_t count = reader.u32();
    if (reader.failed()) return BoxStep::kNext;
    const uint64_t room = uint64_t(view.remaining()) / 4;
    if (count > room) count = room;
    if (count > kMaxSampleSizes || (size == 0 && count == 0) || (size & 0xFF000000) != 0) return BoxStep::kFail;
    if (size != 0) {
        track->sizes.assign(1, size);
    } else {
        track->sizes.resize(count);
        for (uint32_t& sampleSize : track->sizes) {
            if (reader.aborted()) return BoxStep::kDrop;
            sampleSize = reader.u32();
        }
    }
    if (!reader.failed()) track->tables |= uint32_t(Mp4Table::kSampleSizes);
    return BoxStep::kNext;
}

}  // namespace lumio::media
