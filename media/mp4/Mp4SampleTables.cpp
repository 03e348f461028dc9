// The sample tables of a track: time-to-sample, composition offsets, sample-to-chunk, sync samples,
// chunk offsets and sample sizes. Each is read at most once per track, and its entry count is held
// against the bytes its box holds before the table is allocated.
#include "media/mp4/MediaDataRangeView.h"
#include "media/mp4/Mp4BoxParser.h"
#include "media/mp4/Mp4BoxReader.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <vector>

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

// Tables are read in blocks of this many bytes, the abort flag tested before each.
constexpr uint32_t kTableBlockBytes = 16384;

// Reads the table's bytes straight into its storage, then puts each word in host order; false when
// the data ended or the parse was aborted.
template <typename Entry, typename Word>
bool readTableBytes(Mp4BoxReader& reader, std::vector<Entry>& table, Word (*swap)(Word)) {
    static_assert(std::is_trivially_copyable_v<Entry> && sizeof(Entry) % sizeof(Word) == 0);
    auto* bytes = reinterpret_cast<uint8_t*>(table.data());
    const size_t total = table.size() * sizeof(Entry);
    for (size_t offset = 0; offset < total; offset += kTableBlockBytes) {
        if (reader.aborted()) return false;
        const auto block = static_cast<uint32_t>(std::min<size_t>(kTableBlockBytes, total - offset));
        if (!reader.bytes(bytes + offset, block)) return false;
    }
    auto* words = reinterpret_cast<Word*>(table.data());
    for (size_t index = 0; index < total / sizeof(Word); ++index) words[index] = swap(words[index]);
    return true;
}

uint32_t fromBigEndian32(uint32_t word) {
    return std::endian::native == std::endian::big ? word : __builtin_bswap32(word);
}
uint64_t fromBigEndian64(uint64_t word) {
    return std::endian::native == std::endian::big ? word : __builtin_bswap64(word);
}

// Tables of 32-bit fields.
template <typename Entry>
bool readWordTable(Mp4BoxReader& reader, std::vector<Entry>& table) {
    return readTableBytes<Entry, uint32_t>(reader, table, fromBigEndian32);
}
bool readWideTable(Mp4BoxReader& reader, std::vector<uint64_t>& table) {
    return readTableBytes<uint64_t, uint64_t>(reader, table, fromBigEndian64);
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
    if (count > kMaxTableEntries) return BoxStep::kFail;
    if (count == 0 && kind.table != Mp4Table::kSyncSamples) {
        // Refused with the movie box unless fragments follow to fill the track.
        track->emptyTable = true;
        return BoxStep::kNext;
    }
    if ((track->tables & uint32_t(kind.table)) != 0) return BoxStep::kFail;
    // A count the box cannot hold is a damaged file, not a reason to allocate.
    if (uint64_t{count} * kind.entryBytes > uint64_t(view.remaining())) return BoxStep::kFail;
    bool read = true;
    switch (type) {
        case fourcc("stts"):
            track->timeToSample.resize(count);
            read = readWordTable(reader, track->timeToSample);
            // A negative delta counts as none.
            for (Mp4TimeToSample& entry : track->timeToSample)
                if (static_cast<int32_t>(entry.delta) < 0) entry.delta = 0;
            break;
        case fourcc("ctts"):
            track->compositionOffsets.resize(count);
            read = readWordTable(reader, track->compositionOffsets);
            break;
        case fourcc("stsc"): {
            track->chunkMap.resize(count);
            read = readWordTable(reader, track->chunkMap);
            uint64_t samples = 0;
            for (Mp4ChunkRun& run : track->chunkMap) {
                // Chunks count from 0 here.
                --run.firstChunk;
                samples += run.samplesPerChunk;
            }
            if (samples >= kMaxSamplesPerChunkSum) return BoxStep::kFail;
            track->chunkMap.push_back({0xFFFFFFFF, 0, 0});
            break;
        }
        case fourcc("stss"): {
            std::vector<uint32_t> samples(count);
            read = readWordTable(reader, samples);
            track->syncPoints.resize(count);
            for (uint32_t index = 0; index < count; ++index) track->syncPoints[index].sample = samples[index];
            break;
        }
        case fourcc("stco"): {
            std::vector<uint32_t> offsets(count);
            read = readWordTable(reader, offsets);
            track->chunkOffsets.assign(offsets.begin(), offsets.end());
            break;
        }
        default:  // "co64"
            track->chunkOffsets.resize(count);
            read = readWideTable(reader, track->chunkOffsets);
            for (const uint64_t offset : track->chunkOffsets)
                if (offset > uint64_t(INT64_MAX)) return BoxStep::kFail;
            break;
    }
    if (!read && reader.aborted()) return BoxStep::kDrop;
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
    if (count > kMaxSampleSizes || (size & 0xFF000000) != 0) return BoxStep::kFail;
    if (size == 0 && count == 0) {
        track->emptyTable = true;
        return BoxStep::kNext;
    }
    if (size != 0) {
        track->sizes.assign(1, size);
    } else {
        track->sizes.resize(count);
        if (!readWordTable(reader, track->sizes) && reader.aborted()) return BoxStep::kDrop;
    }
    if (!reader.failed()) track->tables |= uint32_t(Mp4Table::kSampleSizes);
    return BoxStep::kNext;
}

}  // namespace lumio::media
