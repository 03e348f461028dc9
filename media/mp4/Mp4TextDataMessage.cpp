// "onTextData": one timed text sample, its text and the modifier boxes after it (styles,
// highlights, karaoke, scroll delay, hypertext, text box, blink, wrap and drop shadow).
#include "media/mp4/MediaScriptDataWriter.h"
#include "media/mp4/Mp4MetadataMessages.h"
#include "media/mp4/Mp4Model.h"

#include <string_view>

namespace lumio::media {

namespace {

// Big-endian fields of one sample, read only inside a limit (the sample's or a box's end).
class TextSampleReader {
public:
    // The bytes are not copied: they must outlive the reader and every view that text() returns.
    TextSampleReader(const uint8_t* bytes, uint64_t length) : bytes_(bytes), limit_(length), length_(length) {}

    [[nodiscard]] uint64_t position() const { return position_; }
    // The position may lie past the limit after moveTo; that counts as nothing left instead of
    // wrapping round.
    [[nodiscard]] uint64_t left() const { return position_ < limit_ ? limit_ - position_ : 0; }
    // Once set it is never cleared, and later reads give 0 or empty text. Callers can therefore
    // read several fields and test once afterwards.
    [[nodiscard]] bool failed() const { return failed_; }
    // Fields after this stop at end (never past the sample).
    void limitTo(uint64_t end) { limit_ = end < length_ ? end : length_; }
    // Takes any position: past the limit, the next read fails without touching the bytes.
    void moveTo(uint64_t position) { position_ = position; }

    // The argument counts bytes, 8 at most for the result to hold them. The highest comes first:
    // 0x01 0x2C gives 300. When too few are left, none is consumed.
    uint64_t bits(uint32_t bytes) {
        if (failed_ || left() < bytes) {
            failed_ = true;
            return 0;
        }
        uint64_t value = 0;
        for (uint32_t index = 0; index < bytes; ++index) value = value << 8 | bytes_[position_++];
        return value;
    }
    uint32_t u8() { return static_cast<uint32_t>(bits(1)); }
    uint32_t u16() { return static_cast<uint32_t>(bits(2)); }
    uint32_t u32() { return static_cast<uint32_t>(bits(4)); }
    // A view into the sample, not a copy. Text that does not fit whole is a failure, so a caller
    // that accepts less must shorten the length first.
    std::string_view text(uint64_t length) {
        if (failed_ || left() < length) {
            failed_ = true;
            return {};
        }
        const std::string_view text(reinterpret_cast<const char*>(bytes_ + position_), length);
        position_ += length;
        return text;
    }

private:
    const uint8_t* bytes_;
    // Where reads stop now: the end of the box while putModifier runs, otherwise the end of the
    // sample.
    uint64_t limit_;
    // The sample's own length, kept apart so that limitTo can widen the limit again after a box.
    uint64_t length_;
    uint64_t position_ = 0;
    bool failed_ = false;
};

// Holds references only, so it must not outlive the writer and reader it was made from.
struct TextModifierContext {
    MediaScriptDataWriter& writer;
    TextSampleReader& reader;
    double timescale;
};

// Takes four bytes, the start before the end. Each caller has opened an object for the two
// properties first.
void putCharRange(TextModifierContext& context) {
    context.writer.putNumber("startchar", context.reader.u16());
    context.writer.putNumber("endchar", context.reader.u16());
}

// Converts to seconds: 1500 at a timescale of 600 gives 2.5. A timescale of 0 gives 0 instead of a
// division by zero.
double modifierTime(TextModifierContext& context, uint32_t value) {
    return context.timescale == 0 ? 0 : value / context.timescale;
}

// One modifier box's property; unknown boxes write nothing.
void putModifier(uint32_t type, TextModifierContext& context) {
    MediaScriptDataWriter& writer = context.writer;
    TextSampleReader& reader = context.reader;
    switch (type) {
        case fourcc("styl"): {
            const uint32_t count = reader.u16();
            writer.putKey("style");
            // The count is written before the entries are read. If the box ends early, fewer
            // follow, but the reader has then failed and buildOnTextData discards the whole
            // message.
            writer.beginStrictArray(count);
            for (uint32_t index = 0; index < count && !reader.failed(); ++index) {
                writer.beginObject();
                // An entry takes 12 bytes, so a box with two of them needs 26 bytes of fields with
                // its count.
                putCharRange(context);
                writer.putNumber("fontid", reader.u16());
                writer.putNumber("facestyleflags", reader.u8());
                writer.putNumber("fontsize", reader.u8());
                writer.putNumber("textcolor", reader.u32());
                writer.endObject();
            }
            break;
        }
        case fourcc("hlit"):
        case fourcc("blnk"):
            writer.putKey(type == fourcc("hlit") ? "highlight" : "blink");
            writer.beginObject();
            putCharRange(context);
            writer.endObject();
            break;
        case fourcc("hclr"): writer.putNumber("highlightcolor", reader.u32()); break;
        case fourcc("krok"): {
            writer.putKey("karaoke");
            writer.beginObject();
            writer.putNumber("starttime", modifierTime(context, reader.u32()));
            const uint32_t count = reader.u16();
            // An array inside the karaoke object, which stays open until the loop is done; the
            // "highlight" of an hlit box is an object outside it.
            writer.putKey("highlight");
            writer.beginStrictArray(count);
            for (uint32_t index = 0; index < count && !reader.failed(); ++index) {
                writer.beginObject();
                writer.putNumber("endtime", modifierTime(context, reader.u32()));
                putCharRange(context);
                writer.endObject();
            }
            writer.endObject();
            break;
        }
        case fourcc("dlay"): writer.putNumber("scrolldelay", modifierTime(context, reader.u32())); break;
        case fourcc("href"): {
            writer.putKey("hypertext");
            writer.beginObject();
            putCharRange(context);
            // The length byte is read first, then that many bytes. A length of 0 still writes the
            // property, with empty text.
            const std::string_view url = reader.text(reader.u8());
            writer.putStringProperty("url", MediaScriptDataWriter::textToUtf8(url));
            const std::string_view alt = reader.text(reader.u8());
            writer.putStringProperty("alt", MediaScriptDataWriter::textToUtf8(alt));
            writer.endObject();
            break;
        }
        case fourcc("tbox"):
            writer.putKey("textbox");
            writer.beginObject();
            writer.putNumber("top", reader.u16());
            writer.putNumber("left", reader.u16());
            writer.putNumber("bottom", reader.u16());
            writer.putNumber("right", reader.u16());
            writer.endObject();
            break;
        case fourcc("twrp"): writer.putNumber("wrapflag", reader.u8()); break;
        case fourcc("drpo"):
            // Signed offsets: 0xFFFE is written as -2, not 65534.
            writer.putNumber("dropshadowoffsetx", static_cast<int16_t>(reader.u16()));
            writer.putNumber("dropshadowoffsety", static_cast<int16_t>(reader.u16()));
            break;
        case fourcc("drpt"): writer.putNumber("dropshadowalpha", reader.u16()); break;
        // Nothing is read either; the caller moves to the end of the box in any case.
        default: break;
    }
}

}  // namespace

// Returns the finished message, or an empty vector when the track does not exist or a read fails.
// Once begun, a message is either finished or discarded, so no part of one is returned.
std::vector<uint8_t> buildOnTextData(MediaScriptDataWriter& writer, const Mp4Movie& movie, uint32_t track,
                                     const uint8_t* sample, uint32_t length) {
    if (track >= movie.trackCount) return {};
    TextSampleReader reader(sample, length);
    writer.begin("onTextData");
    writer.putNumber("trackid", track);
    const uint32_t textLength = reader.u16();
    // A text length beyond the sample is cut, not refused: 50 with 20 bytes left gives those 20.
    const std::string_view text = reader.text(std::min<uint64_t>(textLength, reader.left()));
    writer.putStringProperty("text", MediaScriptDataWriter::textToUtf8(text));
    TextModifierContext context{writer, reader, double(movie.movieTimescale)};
    // A tail of 1 to 7 bytes is too short for a box header, so it fails the reader and the message
    // is discarded.
    while (!reader.failed() && reader.position() < length) {
        const uint64_t boxStart = reader.position();
        uint64_t size = reader.u32();
        const uint32_t type = reader.u32();
        // A size of 0 ends the boxes without a failure, and what was written so far is returned.
        if (reader.failed() || size == 0) break;
        uint64_t header = 8;
        // Size 1 says that the real size follows the type in 8 bytes, which makes the header 16
        // bytes long.
        if (size == 1) {
            size = reader.bits(8);
            header = 16;
        }
        // The size includes the header. A smaller one would lead back into bytes already read, and
        // a 64-bit size of 0 to the same box without end.
        if (reader.failed() || size < header) {
            writer.discard();
            return {};
        }
        // The box's fields end with the box, and the next box starts there.
        const uint64_t boxEnd = size > UINT64_MAX - boxStart ? UINT64_MAX : boxStart + size;
        // boxEnd stops at UINT64_MAX instead of wrapping, and limitTo cuts it to the sample. A box
        // of 20 bytes at position 30 of a 40-byte sample is read up to 40, and moving to 50 then
        // ends the loop.
        reader.limitTo(boxEnd);
        putModifier(type, context);
        // Widened again because the next header lies beyond this box. Fields that putModifier left
        // unread are passed over by the move.
        reader.limitTo(length);
        reader.moveTo(boxEnd);
    }
    if (reader.failed()) {
        writer.discard();
        return {};
    }
    return writer.finish();
}

}  // namespace lumio::media
