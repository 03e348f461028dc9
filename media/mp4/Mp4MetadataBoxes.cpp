// What a file says about itself: metadata items, 3GPP text tags, chapters, progressive download
// rates and spherical video metadata.
#include "media/mp4/MediaDataRangeView.h"
#include "media/mp4/Mp4BoxParser.h"
#include "media/mp4/Mp4BoxReader.h"

#include <algorithm>
#include <cstring>

namespace lumio::media {

namespace {

// Longer texts and images are cut to these lengths, not refused.
constexpr int64_t kMaxTagText = 65535;
constexpr int64_t kMaxTagImage = 4194304;
constexpr int64_t kMaxUuidPayload = 67108863;
constexpr uint32_t kMaxDownloadRates = 2097151;
constexpr uint8_t kSphericalVideoUuid[16] = {0xff, 0xcc, 0x82, 0x63, 0xf8, 0x55, 0x4a, 0x93,
                                             0x88, 0x14, 0x58, 0x7a, 0x02, 0x52, 0x1f, 0xdd};

// Item data types.
constexpr int32_t kItemImplicit = 0;
constexpr int32_t kItemUtf8 = 1;
constexpr int32_t kItemJpeg = 13;
constexpr int32_t kItemPng = 14;
constexpr int32_t kItemSignedInteger = 21;

}  // namespace

Mp4BoxParser::BoxStep Mp4BoxParser::readItemList(const Box& box, Mp4BoxReader& reader) {
    while (movie_.tagCount < kMp4MaxTags) {
        if (reader.aborted()) return BoxStep::kDrop;
        const int64_t itemStart = reader.position();
        const int64_t rest = box.end - itemStart;
        if (rest < 8) break;
        const int64_t itemSize = reader.u32();
        const uint32_t itemType = reader.u32();
        // A size of at least 1 makes the seek to itemEnd move forward, so the loop ends even on a
        // damaged list.
        if (reader.failed() || itemSize < 1 || itemSize > rest) break;
        const int64_t itemEnd = itemStart + itemSize;
        // Below 16 bytes an item has no room for its own header and that of one box inside it, so
        // it is passed over.
        if (itemSize - 8 >= 8) {
            const BoxStep step = readItem(itemType, itemEnd, reader);
            // A failed read ends the list even when the step is kNext; the tags counted before it
            // stay.
            if (step != BoxStep::kNext || reader.failed()) return step;
        }
        if (!reader.seekTo(itemEnd)) return BoxStep::kDrop;
    }
    return BoxStep::kNext;
}

// Turns each data box of a supported type into one tag under the item's type, so an item with two
// images gives two neighbouring tags, which putTags can send as one run.
Mp4BoxParser::BoxStep Mp4BoxParser::readItem(uint32_t itemType, int64_t itemEnd, Mp4BoxReader& reader) {
    while (movie_.tagCount < kMp4MaxTags) {
        const int64_t boxStart = reader.position();
        if (reader.failed() || itemEnd - boxStart < 8) break;
        const int64_t size = reader.u32();
        const uint32_t type = reader.u32();
        // A box too small for its own header, or larger than the item, ends the item.
        if (reader.failed() || size < 8 || size > itemEnd - boxStart) break;
        const int64_t boxEnd = boxStart + size;
        // 16 bytes are the box header, the data type and the locale.
        if (type == fourcc("data") && size >= 16) {
            int32_t dataType = static_cast<int32_t>(reader.u32());
            // These two items are read as text whatever type the file gives, and the tag is stored
            // with that type.
            if (itemType == fourcc("purl") || itemType == fourcc("egid")) dataType = kItemUtf8;
            // The locale.
            if (!reader.skip(4)) return BoxStep::kDrop;
            // What is left after type and locale. A 22-byte box leaves 6 bytes: two 16-bit numbers
            // for trkn or disk, but for another implicit item one 4-byte value and one of 2 bytes.
            const int64_t rest = boxEnd - reader.position();
            // The tag is filled in the first free slot and counts only once tagCount goes up, so a
            // failed or unsupported one is simply overwritten by the next.
            Mp4Tag& tag = movie_.tags[movie_.tagCount];
            tag = Mp4Tag{};
            bool stored = true;
            if (dataType == kItemUtf8) {
                tag.text.resize(static_cast<size_t>(std::min(rest, kMaxTagText)));
                (void)reader.bytes(tag.text.data(), static_cast<uint32_t>(tag.text.size()));
            } else if (dataType == kItemImplicit && (itemType == fourcc("trkn") || itemType == fourcc("disk")) &&
                       rest >= 6) {
                // Reserved, then index and total.
                if (!reader.skip(2)) return BoxStep::kDrop;
                tag.values[0] = reader.u16();
                tag.values[1] = reader.u16();
                tag.valueCount = 2;
            } else if (dataType == kItemImplicit || dataType == kItemSignedInteger) {
                // Big-endian words; the last one as long as what is left.
                for (int64_t left = rest; left > 0 && tag.valueCount < kMp4MaxTagValues; left -= 4)
                    tag.values[tag.valueCount++] =
                        static_cast<uint32_t>(reader.readBigEndian(uint32_t(std::min<int64_t>(left, 4))));
            } else if (dataType == kItemJpeg || dataType == kItemPng) {
                tag.data.resize(static_cast<size_t>(std::min(rest, kMaxTagImage)));
                (void)reader.bytes(tag.data.data(), static_cast<uint32_t>(tag.data.size()));
            } else {
                stored = false;
            }
            if (reader.failed()) return BoxStep::kNext;
            if (stored) {
                tag.fourcc = itemType;
                tag.dataType = dataType;
                ++movie_.tagCount;
            }
        }
        // Cut texts and images, unread trailing fields and boxes of other types all leave the
        // source short of boxEnd.
        if (!reader.seekTo(boxEnd)) return BoxStep::kDrop;
    }
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readTextTag(const Box& box, Mp4BoxReader& reader) {
    // Version and flags, language, and at least one byte of text.
    if (box.end - box.start < 14) return BoxStep::kFail;
    // With the tag table full, or in a version other than 0, the box is passed over without an
    // error.
    if (movie_.tagCount >= kMp4MaxTags || reader.u8() != 0) return BoxStep::kNext;
    if (!reader.skip(3)) return BoxStep::kDrop;
    Mp4Tag& tag = movie_.tags[movie_.tagCount];
    tag = Mp4Tag{};
    // Header, version and flags, and this language code take 14 bytes, so a 20-byte box holds 6
    // bytes of text.
    tag.language = static_cast<uint16_t>(reader.u16());
    // The text keeps its length: a UTF-16 text is full of zero bytes.
    tag.text.resize(static_cast<size_t>(std::min(box.end - box.start - 14, kMaxTagText)));
    // tagCount has not moved yet, so a short read leaves no half-filled tag behind.
    if (!reader.bytes(tag.text.data(), static_cast<uint32_t>(tag.text.size()))) return BoxStep::kDrop;
    tag.fourcc = box.type;
    // Marks the tag as text for putTags, which converts it with textToUtf8, whatever its encoding
    // in the file.
    tag.dataType = kItemUtf8;
    ++movie_.tagCount;
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readChapters(MediaDataRangeView& view, Mp4BoxReader& reader) {
    if (currentTrack() == nullptr) return BoxStep::kFail;
    // The first chapter list read is kept; later ones are ignored.
    if (!movie_.chapters.empty()) return BoxStep::kNext;
    const uint32_t version = reader.u8();
    if (version > 1) return BoxStep::kNext;
    // Version 1 lists carry one more reserved word before the count.
    if (!reader.skip(version == 0 ? 3 : 7)) return BoxStep::kDrop;
    const uint32_t count = reader.u8();
    if (reader.failed()) return BoxStep::kNext;
    // A time and a title length each at the least.
    if (uint64_t{count} * 9 > uint64_t(view.remaining())) return BoxStep::kFail;
    movie_.chapters.resize(count);
    for (Mp4Chapter& chapter : movie_.chapters) {
        const uint64_t time = reader.u64();
        if (time > uint64_t(INT64_MAX)) return BoxStep::kFail;
        chapter.time = static_cast<int64_t>(time);
        const uint32_t titleLength = reader.u8();
        if (reader.failed()) return BoxStep::kNext;
        chapter.title.resize(titleLength);
        if (!reader.bytes(chapter.title.data(), titleLength)) {
            // A title cut short stops the whole movie, whereas a failed read of the time or the
            // length only ends this box.
            movie_.stopped = true;
            return BoxStep::kDrop;
        }
        // Cuts the title at its first zero byte. Without one find() gives npos, the largest size,
        // and the minimum keeps the full length.
        chapter.title.resize(std::min(chapter.title.size(), chapter.title.find('\0')));
    }
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readDownloadRates(MediaDataRangeView& view, Mp4BoxReader& reader) {
    // A second list is not merged with the first: it stops the movie.
    if (!movie_.downloadRates.empty()) {
        movie_.stopped = true;
        return BoxStep::kNext;
    }
    if (reader.u8() != 0) return BoxStep::kNext;
    if (!reader.skip(3)) return BoxStep::kDrop;
    const int64_t rest = view.remaining();
    // Each entry is two 32-bit words, so 24 bytes make 3 entries. A rest that is no multiple of 8
    // skips the box, while an empty list fails at the count test below.
    if (reader.failed() || rest % 8 != 0) return BoxStep::kNext;
    const int64_t count = rest / 8;
    if (count < 1 || count > kMaxDownloadRates) return BoxStep::kFail;
    movie_.downloadRates.resize(static_cast<size_t>(count));
    for (Mp4DownloadRate& rate : movie_.downloadRates) {
        if (reader.aborted()) return BoxStep::kDrop;
        rate.rate = reader.u32();
        rate.initialDelay = reader.u32();
    }
    return BoxStep::kNext;
}

Mp4BoxParser::BoxStep Mp4BoxParser::readUuid(const Box& box, MediaDataRangeView& view, Mp4BoxReader& reader) {
    int64_t present = 0;
    // The box is read only once all of it is present. If the length limit lies before its end the
    // missing bytes cannot come, and the movie stops.
    if (!view.length(present) || present < box.end) {
        if (movie_.lengthLimit >= 0 && movie_.lengthLimit < box.end) movie_.stopped = true;
        return BoxStep::kDrop;
    }
    uint8_t id[16];
    if (!reader.bytes(id, 16)) return BoxStep::kNext;
    const int64_t rest = box.payload - 16;
    // Boxes with another id, or too large a payload, are skipped without an error.
    if (rest > kMaxUuidPayload || std::memcmp(id, kSphericalVideoUuid, 16) != 0) return BoxStep::kNext;
    Mp4Track* track = currentTrack();
    if (track == nullptr) return BoxStep::kFail;
    // A payload shorter than the id makes rest negative; without the floor of 0, a rest of -4
    // would become a count of 4294967292. The text ends at its first zero byte, if there is one.
    track->sphericalInfo = reader.readZeroTerminated(static_cast<uint32_t>(std::max<int64_t>(rest, 0)));
    return BoxStep::kNext;
}

}  // namespace lumio::media
