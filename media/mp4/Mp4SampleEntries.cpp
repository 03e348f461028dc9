// Sample descriptions: what codec each track's samples use, the sizes and rates they play at, and
// where the decoder configurations (AVC and AAC) lie in the file.
#include "media/mp4/MediaDataRangeView.h"
#include "media/mp4/Mp4BoxParser.h"
#include "media/mp4/Mp4BoxReader.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lumio::media {

namespace {

constexpr uint32_t kMaxSampleEntries = 149796;
// Size, type, reserved bytes and the key: the least an entry holds.
constexpr uint32_t kSampleEntryHeaderBytes = 16;
// A visual entry's fields end here; its extension boxes follow.
constexpr int64_t kVisualEntryBytes = 86;
// Decoder-specific information longer than this ends the configuration.
constexpr uint32_t kMaxAacConfigLength = 1048576;

constexpr uint32_t kAacSampleRates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                          16000, 12000, 11025, 8000,  0,     0,     0,     0};

bool isVisualType(uint32_t type) {
    switch (type) {
        case fourcc("avc1"):
        case fourcc("H264"):
        case fourcc("h264"):
        case fourcc("VP60"):
        case fourcc("VP61"):
        case fourcc("VP62"):
        case fourcc("VP6A"):
        case fourcc("VP6F"): return true;
        default: return false;
    }
}

// One 16.16 matrix row applied to the entry's size, rounded to the nearest whole pixel. The size is
// taken without its sign: a rotation swaps the axes, it does not make a size negative.
int32_t transformedExtent(int64_t first, int64_t second, int64_t width, int64_t height) {
    const int64_t extent = std::llabs(first * width + second * height);
    return static_cast<int32_t>((extent + 0x8000) / 0x10000);
}

// The descriptor length of an MPEG-4 elementary stream descriptor: 7 bits a byte, high bit for more.
uint32_t descriptorLength(Mp4BoxReader& reader) {
    uint32_t length = 0;
    for (int32_t index = 0; index < 4; ++index) {
        const uint32_t byte = reader.u8();
        length = length << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) break;
    }
    return length;
}

// Reads bits from the front of a short byte run, most significant first.
class ConfigBits {
public:
    ConfigBits(const uint8_t* bytes, uint32_t count) : bytes_(bytes), count_(count) {}
    uint32_t take(uint32_t bits) {
        uint32_t value = 0;
        for (uint32_t index = 0; index < bits; ++index, ++position_) {
            const uint32_t byte = position_ / 8 < count_ ? bytes_[position_ / 8] : 0;
            value = value << 1 | (byte >> (7 - position_ % 8) & 1);
        }
        return value;
    }

private:
    const uint8_t* bytes_;
    uint32_t count_;
    uint32_t position_ = 0;
};

}  // namespace

Mp4BoxParser::BoxStep Mp4BoxParser::readSampleDescriptions(MediaDataRangeView& view, Mp4BoxReader& reader,
                                                           const std::atomic<bool>& abort) {
    Mp4Track* track = currentTrack();
    if (track == nullptr || !track->entries.empty()) return BoxStep::kFail;
    if (reader.u8() != 0) return BoxStep::kNext;
    if (!reader.skip(3)) return BoxStep::kDrop;
    const uint32_t count = reader.u32();
    if (reader.failed()) return BoxStep::kNext;
    if (count == 0 || count > kMaxSampleEntries) return BoxStep::kFail;
    if (uint64_t{count} * kSampleEntryHeaderBytes > uint64_t(view.remaining())) return BoxStep::kFail;
    track->entries.resize(count);
    for (Mp4SampleEntry& entry : track->entries) {
        if (reader.aborted()) return BoxStep::kDrop;
        const int64_t entryStart = reader.position();
        const uint32_t entrySize = reader.u32();
        entry.type = reader.u32();
        if (!reader.skip(4)) return BoxStep::kDrop;
        entry.key = reader.u32();
        if (reader.failed()) return BoxStep::kNext;
        const int64_t entryEnd = entryStart + entrySize;
        const BoxStep step = readSampleEntry(entry, entryEnd, view, reader, abort);
        currentEntry_ = nullptr;
        if (step != BoxStep::kNext) return step;
        if (reader.failed() || !reader.seekTo(entryEnd)) return BoxStep::kNext;
    }
    track->tables |= uint32_t(Mp4Table::kSampleDescriptions);
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readSampleEntry(Mp4SampleEntry& entry, int64_t entryEnd, MediaDataRangeView& view,
                                                    Mp4BoxReader& reader, const std::atomic<bool>& abort) {
    Mp4Track& track = *currentTrack();
    if (isVisualType(entry.type)) return readVisualEntry(entry, entryEnd, view, reader, abort);
    switch (entry.type) {
        case fourcc("mp4a"):
        case fourcc(".mp3"): return readAudioEntry(entry, entryEnd, view, reader, abort);
        case fourcc("amf0"):
        case fourcc("amf3"):
            if (!movie_.hasData) {
                movie_.hasData = true;
                track.enabled = true;
            }
            break;
        case fourcc("jpeg"):
        case fourcc("png "):
        case fourcc("gif "):
            movie_.hasImage = true;
            track.enabled = true;
            break;
        case fourcc("text"): track.isText = track.enabled = movie_.hasText = true; break;
        case fourcc("tx3g"):
            track.isText = track.enabled = movie_.hasText = true;
            return readTextEntry(entry, view, reader);
        default: break;
    }
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readVisualEntry(Mp4SampleEntry& entry, int64_t entryEnd, MediaDataRangeView& view,
                                                    Mp4BoxReader& reader, const std::atomic<bool>& abort) {
    Mp4Track& track = *currentTrack();
    track.isVideo = true;
    // Pre-defined and reserved words, then the coded size.
    if (!reader.skip(16)) return BoxStep::kDrop;
    const int64_t width = reader.u16();
    const int64_t height = reader.u16();
    if (reader.failed()) return BoxStep::kNext;
    const std::array<int32_t, 9>& m = track.matrix;
    entry.width = track.displayWidth = transformedExtent(m[0], m[3], width, height);
    entry.height = track.displayHeight = transformedExtent(m[1], m[4], width, height);
    // Resolutions, then a reserved 0, one frame a sample, the compressor name, the depth and -1.
    if (!reader.skip(8)) return BoxStep::kDrop;
    const uint32_t reserved = reader.u32();
    const uint32_t framesPerSample = reader.u16();
    if (!reader.skip(34)) return BoxStep::kDrop;
    const uint32_t predefined = reader.u16();
    if (reader.failed() || reserved != 0 || framesPerSample != 1 || predefined != 0xFFFF) return BoxStep::kNext;
    if (entry.type == fourcc("avc1")) return findConfiguration(fourcc("avcC"), entry, entryEnd, view, reader, abort);
    // The other types carry no configuration: the first video track plays.
    if (!movie_.hasVideo) movie_.videoTrack = static_cast<int32_t>(movie_.trackCount - 1);
    track.enabled = true;
    movie_.hasVideo = true;
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readAudioEntry(Mp4SampleEntry& entry, int64_t entryEnd, MediaDataRangeView& view,
                                                   Mp4BoxReader& reader, const std::atomic<bool>& abort) {
    Mp4Track& track = *currentTrack();
    track.isAudio = true;
    const uint32_t version = reader.u16();
    if (!reader.skip(6)) return BoxStep::kDrop;
    entry.channels = reader.u16();
    entry.sampleSize = reader.u16();
    if (!reader.skip(4)) return BoxStep::kDrop;
    entry.sampleRate = reader.u32() / 65536.0;
    if (reader.failed()) return BoxStep::kNext;
    if (entry.type == fourcc(".mp3") && movie_.audioCodecId == Mp4AudioCodec::kNone) {
        movie_.audioCodecId = Mp4AudioCodec::kMp3;
        movie_.audioTrack = static_cast<int32_t>(movie_.trackCount - 1);
        track.enabled = true;
    }
    // Version 1 entries carry four more words about their packets.
    if (version == 1 && !reader.skip(16)) return BoxStep::kDrop;
    if (entry.type != fourcc("mp4a")) return BoxStep::kNext;
    return findConfiguration(fourcc("esds"), entry, entryEnd, view, reader, abort);
}

Mp4BoxParser::BoxStep Mp4BoxParser::readTextEntry(Mp4SampleEntry& entry, MediaDataRangeView& view,
                                                  Mp4BoxReader& reader) {
    entry.displayFlags = reader.u32();
    entry.horizontalJustification = static_cast<int8_t>(reader.u8());
    entry.verticalJustification = static_cast<int8_t>(reader.u8());
    entry.backgroundColor = reader.u32();
    entry.textBox.top = static_cast<int16_t>(reader.u16());
    entry.textBox.left = static_cast<int16_t>(reader.u16());
    entry.textBox.bottom = static_cast<int16_t>(reader.u16());
    entry.textBox.right = static_cast<int16_t>(reader.u16());
    Mp4TextStyle& style = entry.defaultStyle;
    style.startChar = reader.u16();
    style.endChar = reader.u16();
    style.fontId = reader.u16();
    style.faceStyleFlags = reader.u8();
    style.fontSize = reader.u8();
    style.textColor = reader.u32();
    // The font table box: its size and type, then the fonts.
    if (!reader.skip(8)) return BoxStep::kDrop;
    const uint32_t fontCount = reader.u16();
    if (reader.failed()) return BoxStep::kNext;
    // An id and a name length at the least.
    if (uint64_t{fontCount} * 3 > uint64_t(view.remaining())) return BoxStep::kFail;
    entry.fonts.resize(fontCount);
    for (Mp4Font& font : entry.fonts) {
        font.fontId = reader.u16();
        const uint32_t nameLength = reader.u8();
        font.name.resize(nameLength);
        if (!reader.bytes(font.name.data(), nameLength)) return BoxStep::kNext;
        font.name.resize(std::min(font.name.size(), font.name.find('\0')));
    }
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::findConfiguration(uint32_t name, Mp4SampleEntry& entry, int64_t entryEnd,
                                                      MediaDataRangeView& view, Mp4BoxReader& reader,
                                                      const std::atomic<bool>& abort) {
    const int64_t restStart = reader.position();
    const int64_t rest = entryEnd - restStart;
    if (reader.failed() || rest < 8) return BoxStep::kNext;
    // The extension boxes lie inside the sample descriptions box.
    if (rest > view.remaining()) return BoxStep::kNext;
    std::vector<uint8_t> bytes(static_cast<size_t>(rest));
    if (!reader.bytes(bytes.data(), static_cast<uint32_t>(rest))) return BoxStep::kNext;
    const uint8_t pattern[4] = {uint8_t(name >> 24), uint8_t(name >> 16), uint8_t(name >> 8), uint8_t(name)};
    const auto hit = std::search(bytes.begin() + 4, bytes.end(), pattern, pattern + 4);
    if (hit == bytes.end()) return BoxStep::kNext;
    // The box starts with its size, four bytes before its name, and is read to the entry's end.
    const int64_t boxStart = restStart + (hit - bytes.begin()) - 4;
    if (!reader.seekTo(boxStart)) return BoxStep::kDrop;
    MediaDataRangeView boxes(view, entryEnd - boxStart);
    currentEntry_ = &entry;
    if (!parse(boxes, abort, movie_.lengthLimit, entryEnd) && movie_.stopped) return BoxStep::kFail;
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readAvcConfiguration(const Box& box, Mp4BoxReader& reader) {
    Mp4Track& track = *currentTrack();
    currentEntry_->configOffset = reader.position();
    currentEntry_->configLength = static_cast<uint32_t>(std::min<int64_t>(box.payload, UINT32_MAX));
    uint8_t head[4];
    if (!reader.bytes(head, 4)) return BoxStep::kEndLevel;
    if (head[0] != 1) return BoxStep::kFail;
    track.avcProfile = head[1];
    track.avcLevel = head[3];
    if (!movie_.hasAvc) {
        track.enabled = true;
        movie_.videoTrack = static_cast<int32_t>(movie_.trackCount - 1);
        movie_.hasAvc = movie_.hasVideo = true;
    }
    return BoxStep::kEndLevelTrue;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readAacConfiguration(Mp4BoxReader& reader) {
    Mp4Track& track = *currentTrack();
    if (reader.u8() != 0) return BoxStep::kEndLevelTrue;
    if (!reader.skip(3)) return BoxStep::kDrop;
    // The elementary stream descriptor: its id and flags; else the id alone.
    if (reader.u8() == 3) {
        (void)descriptorLength(reader);
        if (!reader.skip(3)) return BoxStep::kDrop;
    } else if (!reader.skip(2)) {
        return BoxStep::kDrop;
    }
    // The decoder configuration: object type, stream type, buffer size and bit rates.
    if (reader.u8() != 4) return BoxStep::kEndLevelTrue;
    (void)descriptorLength(reader);
    if (!reader.skip(13)) return BoxStep::kDrop;
    if (reader.u8() != 5) return BoxStep::kEndLevelTrue;
    const uint32_t length = descriptorLength(reader);
    if (reader.failed() || length >= kMaxAacConfigLength) return BoxStep::kEndLevelTrue;
    currentEntry_->configOffset = reader.position();
    currentEntry_->configLength = length;
    // The audio specific configuration: object type, sampling frequency, channels.
    uint8_t head[5] = {};
    const uint32_t headBytes = std::clamp<uint32_t>(length, 2, 5);
    if (!reader.bytes(head, headBytes)) return BoxStep::kEndLevel;
    ConfigBits bits(head, headBytes);
    const uint32_t objectType = bits.take(5);
    track.aacObjectType = objectType;
    if (objectType == 1 || objectType == 2 || objectType == 5) {
        const uint32_t frequencyIndex = bits.take(4);
        currentEntry_->sampleRate = frequencyIndex == 15 ? bits.take(24) : kAacSampleRates[frequencyIndex];
        currentEntry_->channels = bits.take(4);
        if (movie_.audioCodecId == Mp4AudioCodec::kNone) {
            track.enabled = true;
            movie_.audioTrack = static_cast<int32_t>(movie_.trackCount - 1);
            movie_.audioCodecId = Mp4AudioCodec::kAac;
        }
    }
    return BoxStep::kEndLevelTrue;
}

}  // namespace lumio::media
