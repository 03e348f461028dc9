#pragma once

// MP4 files for the tests: made by ffmpeg (mp4_files.py beside this file, which also reports what
// ffprobe reads in them), or put together box by box for the cases ffmpeg does not write.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/mp4/MemoryMediaSource.h"
#include "media/mp4/Mp4BoxParser.h"
#include "tests/media/MediaFixtures.h"
#include "tests/support/TestPaths.h"

namespace lumio::media::testing {

inline std::string mp4FilesScript() {
    return (lumio::testing::sourcePath(__FILE__).parent_path() / "mp4_files.py").string();
}

// The folder of the files ffmpeg makes for the tests, one for the whole run: each kind is made and
// probed once, the first time a test asks for it (an ffmpeg or ffprobe start costs more than most
// tests' own work), and the folder goes when the run ends.
inline const ScratchFolder& mp4Folder() {
    static const ScratchFolder folder;
    return folder;
}

// A file of one of mp4_files.py's kinds, made in the shared folder; empty when it could not be made.
inline std::vector<uint8_t> makeMp4File(const std::string& kind) {
    static std::map<std::string, bool> made;
    const auto known = made.find(kind);
    const bool ok = known != made.end()
                        ? known->second
                        : made.emplace(kind, mp4Folder().run("python3 '" + mp4FilesScript() + "' make " + kind + " " +
                                                              kind + ".mp4"))
                              .first->second;
    return ok ? mp4Folder().bytes(kind + ".mp4") : std::vector<uint8_t>();
}

// What ffprobe reads in the file of a kind (made first if no test made it yet), as key=value facts
// ("streams.0.width" = "32").
inline const std::map<std::string, std::string>& probeMp4File(const std::string& kind) {
    static std::map<std::string, std::map<std::string, std::string>> probed;
    if (const auto known = probed.find(kind); known != probed.end()) return known->second;
    std::map<std::string, std::string>& facts = probed[kind];
    const std::string file = kind + ".mp4";
    if (makeMp4File(kind).empty() ||
        !mp4Folder().run("python3 '" + mp4FilesScript() + "' probe " + file + " > " + file + ".facts")) {
        return facts;
    }
    std::ifstream in(mp4Folder().path() / (file + ".facts"));
    for (std::string line; std::getline(in, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) facts[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return facts;
}

// Parses the bytes as the player does, with the whole file present.
struct ParsedMp4 {
    std::unique_ptr<Mp4BoxParser> parser = std::make_unique<Mp4BoxParser>();
    bool complete = false;
};
inline ParsedMp4 parseMp4(const std::vector<uint8_t>& bytes, int64_t lengthLimit = -1, size_t present = SIZE_MAX) {
    ParsedMp4 parsed;
    MemoryMediaSource source(bytes);
    source.setPresent(present);
    const std::atomic<bool> abort{false};
    parsed.complete = parsed.parser->parse(source, abort, lengthLimit);
    return parsed;
}

// Big-endian box building.
using Bytes = std::vector<uint8_t>;
inline void putBE(Bytes& out, uint64_t value, int32_t bytes) {
    for (int32_t shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}
inline Bytes be(uint64_t value, int32_t bytes) {
    Bytes out;
    putBE(out, value, bytes);
    return out;
}
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}
inline Bytes box(const char* type, const Bytes& payload) {
    return cat({be(payload.size() + 8, 4), Bytes(type, type + 4), payload});
}
// A full box: version and flags, then the payload.
inline Bytes fullBox(const char* type, uint32_t version, const Bytes& payload) {
    return box(type, cat({be(version, 1), be(0, 3), payload}));
}
// A table box of count entries of the given bytes each.
inline Bytes tableBox(const char* type, uint32_t count, const Bytes& entries) {
    return fullBox(type, 0, cat({be(count, 4), entries}));
}

// The file type box the box-built files start with.
inline const Bytes kFileType = box("ftyp", cat({Bytes{'i', 's', 'o', 'm'}, be(512, 4)}));

// A track for movieOf: its sample entry and its samples.
struct SyntheticTrack {
    const char* type = "avc1";
    uint32_t timescale = 1000;
    uint32_t samples = 1;
    uint32_t delta = 100;
    uint32_t size = 10;
    uint32_t samplesPerChunk = 1;
    // The (0-based) chunk from which a second description, of key 2, applies (0: none).
    uint32_t secondEntryFromChunk = 0;
    std::vector<uint32_t> syncSamples;
    uint32_t width = 32;
    uint32_t height = 24;
    bool uniformSize = false;
    // The AAC audio specific configuration: object type 2, frequency index 11 (8000 Hz), one channel.
    Bytes aacConfig = {0x15, 0x88};
};

// The sample entry of a track: a visual entry with its AVC configuration, an audio entry with its
// AAC configuration, or a bare entry of the type.
inline Bytes sampleEntry(const SyntheticTrack& track, uint32_t key) {
    const std::string type = track.type;
    // Four reserved bytes, then the key word (two more reserved bytes and the data reference index).
    Bytes body = cat({Bytes(4, 0), be(key, 4)});
    if (type == "avc1") {
        body = cat({Bytes(4, 0), be(key, 4), Bytes(16, 0), be(track.width, 2), be(track.height, 2), Bytes(8, 0),
                    be(0, 4), be(1, 2), Bytes(32, 0), be(24, 2), be(0xFFFF, 2),
                    box("avcC", {1, 0x42, 0xC0, 0x0D, 0xFF, 0xE0, 0x00})});
    } else if (type == "mp4a") {
        const Bytes& config = track.aacConfig;
        const Bytes decoderInfo = cat({{0x05, uint8_t(config.size())}, config});
        const Bytes decoderConfig =
            cat({{0x04, uint8_t(13 + decoderInfo.size()), 0x40, 0x15}, Bytes(11, 0), decoderInfo});
        const Bytes descriptor = cat({{0x03, uint8_t(3 + decoderConfig.size()), 0, 1, 0}, decoderConfig});
        body = cat({Bytes(4, 0), be(key, 4), be(0, 2), Bytes(6, 0), be(1, 2), be(16, 2), Bytes(4, 0),
                    be(8000u << 16, 4), fullBox("esds", 0, descriptor)});
    }
    return cat({be(body.size() + 8, 4), Bytes(track.type, track.type + 4), body});
}

inline Bytes trackBox(const SyntheticTrack& track, uint64_t firstOffset) {
    const uint32_t chunks = (track.samples + track.samplesPerChunk - 1) / track.samplesPerChunk;
    Bytes descriptions = cat({be(track.secondEntryFromChunk != 0 ? 2 : 1, 4), sampleEntry(track, 1)});
    if (track.secondEntryFromChunk != 0) descriptions = cat({descriptions, sampleEntry(track, 2)});
    Bytes chunkMap = cat({be(1, 4), be(track.samplesPerChunk, 4), be(1, 4)});
    uint32_t runs = 1;
    if (track.secondEntryFromChunk != 0) {
        chunkMap = cat({chunkMap, be(track.secondEntryFromChunk + 1, 4), be(track.samplesPerChunk, 4), be(2, 4)});
        runs = 2;
    }
    Bytes sizes = cat({be(track.uniformSize ? track.size : 0, 4), be(track.samples, 4)});
    if (!track.uniformSize)
        for (uint32_t sample = 0; sample < track.samples; ++sample) putBE(sizes, track.size, 4);
    Bytes offsets;
    for (uint32_t chunk = 0; chunk < chunks; ++chunk)
        putBE(offsets, firstOffset + uint64_t{chunk} * track.samplesPerChunk * track.size, 4);
    Bytes sync;
    for (const uint32_t sample : track.syncSamples) putBE(sync, sample, 4);
    Bytes table =
        cat({fullBox("stsd", 0, descriptions), tableBox("stts", 1, cat({be(track.samples, 4), be(track.delta, 4)})),
             tableBox("stsc", runs, chunkMap), fullBox("stsz", 0, sizes), tableBox("stco", chunks, offsets)});
    if (!track.syncSamples.empty())
        table = cat({table, tableBox("stss", static_cast<uint32_t>(track.syncSamples.size()), sync)});
    const Bytes mediaHeader = fullBox("mdhd", 0,
                                      cat({Bytes(8, 0), be(track.timescale, 4),
                                           be(uint64_t{track.samples} * track.delta, 4), be(0x55C4, 2), be(0, 2)}));
    return box("trak", box("mdia", cat({mediaHeader, box("minf", box("stbl", table))})));
}

// A movie box (movie timescale 1000) holding the tracks, each track's samples laid one after
// another from offset 4096 on.
inline Bytes movieOf(const std::vector<SyntheticTrack>& tracks) {
    Bytes content = fullBox("mvhd", 0, cat({Bytes(8, 0), be(1000, 4), be(1000, 4), Bytes(80, 0)}));
    uint64_t offset = 4096;
    for (const SyntheticTrack& track : tracks) {
        content = cat({content, trackBox(track, offset)});
        offset += uint64_t{track.samples} * track.size;
    }
    return box("moov", content);
}

// The file with the bytes inserted before the first box of a type inside the first track, the
// movie and track boxes grown to hold them.
inline Bytes insertInFirstTrack(Bytes file, const char* before, const Bytes& bytes) {
    const auto boxAt = [&](const char* type) {
        const std::string name = type;
        return std::search(file.begin(), file.end(), name.begin(), name.end()) - 4;
    };
    for (const char* type : {"moov", "trak"}) {
        const auto at = boxAt(type);
        uint32_t size = uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
        size += static_cast<uint32_t>(bytes.size());
        for (int32_t index = 0; index < 4; ++index) at[index] = uint8_t(size >> (24 - 8 * index));
    }
    const auto at = boxAt(before);
    file.insert(at, bytes.begin(), bytes.end());
    return file;
}

}  // namespace lumio::media::testing
