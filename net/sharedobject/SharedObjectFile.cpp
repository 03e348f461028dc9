/*
 * Writes and reads the tagged binary file of one shared object. The writer opens a tag with a
 * placeholder length, appends the body and patches the length in afterwards. The readers go
 * through FileReader, whose reads fail rather than pass the end of the bytes, so a damaged file
 * ends as an empty result. The slots are neither decoded nor checked here: the reader only tells
 * where they lie, and the caller must keep the file bytes to use those offsets.
 */
#include "net/sharedobject/SharedObjectFile.h"

#include <algorithm>

#include "platform/os/AsciiCase.h"

namespace lumio {

namespace {

constexpr uint16_t kObjectTag = 2;
constexpr uint16_t kLongNameTag = 3;
constexpr uint16_t kLongForm = 0x3F;
constexpr std::string_view kSignature = "TCSO";

void putU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void putU32(std::vector<uint8_t>& out, uint32_t value) {
    putU16(out, value >> 16);
    putU16(out, value & 0xFFFF);
}

void patchU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A u16 length and the text's bytes, cut at 65,535 bytes.
void putShortText(std::vector<uint8_t>& out, std::string_view text) {
    // The length field has 16 bits, so a longer text is cut to keep the field and the bytes that
    // follow in agreement.
    const size_t length = std::min<size_t>(text.size(), 0xFFFF);
    putU16(out, static_cast<uint32_t>(length));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

// Opens a long-form tag: its header and a length patched by closeTag.
size_t openTag(std::vector<uint8_t>& out, uint16_t code) {
    // Code 2 gives 2 << 6 | 63 = 0x00BF and code 3 gives 0x00FF. The long form is used for short
    // bodies too, because the size is not yet known.
    putU16(out, static_cast<uint32_t>(code << 6 | kLongForm));
    putU32(out, 0);
    return out.size();
}

void closeTag(std::vector<uint8_t>& out, size_t bodyAt) {
    // bodyAt must be the value openTag returned: the length field takes the four bytes just before
    // it.
    patchU32(out, bodyAt - 4, static_cast<uint32_t>(out.size() - bodyAt));
}

// A bounds-checked big-endian reader over a file's bytes.
class FileReader {
public:
    // Only a view is kept, so the bytes must outlive the reader.
    explicit FileReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Subtracting from the size avoids the overflow that adding a huge count to at_ could cause.
    // It relies on at_ never passing the size, and seek does not check that, so callers give it
    // only offsets that tag or position returned.
    [[nodiscard]] bool has(size_t count) const { return bytes_.size() - at_ >= count; }
    [[nodiscard]] size_t position() const { return at_; }
    void seek(size_t at) { at_ = at; }

    bool u16(uint32_t& value) {
        if (!has(2)) return false;
        value = static_cast<uint32_t>(bytes_[at_] << 8 | bytes_[at_ + 1]);
        at_ += 2;
        return true;
    }

    bool u32(uint32_t& value) {
        uint32_t high = 0;
        uint32_t low = 0;
        if (!has(4) || !u16(high) || !u16(low)) return false;
        value = high << 16 | low;
        return true;
    }

    bool text(size_t length, std::string& value) {
        if (!has(length)) return false;
        value.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return true;
    }

    // A tag header: its code and the offset just past its body (which must lie inside the bytes).
    bool tag(uint32_t& code, size_t& end) {
        uint32_t header = 0;
        if (!u16(header)) return false;
        code = header >> 6;
        // A header of 0x0085 is code 2 with a 5-byte body; 0x00BF is code 2 with 63 in the low
        // bits, so the real length is read from the next four bytes. A failed call may already
        // have moved the position.
        uint32_t length = header & kLongForm;
        if (length == kLongForm && !u32(length)) return false;
        if (!has(length)) return false;
        end = at_ + length;
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> serializeSharedObjectFile(const SharedObjectImage& image) {
    std::vector<uint8_t> out;
    // The fixed parts take 30 bytes at most: 22 for the first tag (6 header, 4 signature, 2
    // version, 4 header word, 2 name length, 4 encoding) and 8 for the second.
    out.reserve(32 + image.name.size() + image.slots.size() + image.longName.size());
    const size_t body = openTag(out, kObjectTag);
    out.insert(out.end(), kSignature.begin(), kSignature.end());
    putU16(out, kSharedObjectFormatVersion);
    putU32(out, image.headerWord);
    putShortText(out, image.name);
    putU32(out, image.encoding);
    // The slots carry no length of their own; they run to the end of the tag.
    out.insert(out.end(), image.slots.begin(), image.slots.end());
    closeTag(out, body);
    if (!image.longName.empty()) {
        const size_t longBody = openTag(out, kLongNameTag);
        putShortText(out, image.longName);
        closeTag(out, longBody);
    }
    return out;
}

std::optional<SharedObjectFileBody> readSharedObjectFile(std::span<const uint8_t> file, std::string_view expectedName) {
    if (file.size() < 10) return std::nullopt;
    FileReader reader(file);
    uint32_t code = 0;
    size_t end = 0;
    if (!reader.tag(code, end) || code != kObjectTag) return std::nullopt;
    // The second reader stops at the tag's end, so no length inside the body can reach into a
    // following tag. It still counts from the start of the file, which makes its position a file
    // offset.
    FileReader body(file.first(end));
    body.seek(reader.position());
    std::string signature;
    uint32_t version = 0;
    SharedObjectFileBody result;
    if (!body.text(kSignature.size(), signature) || signature != kSignature || !body.u16(version)) return std::nullopt;
    if (version < 2 || version > kSharedObjectFormatVersion) return std::nullopt;
    // Formats 2 and 3 have no header word; for them the field stays 0 and the name follows the
    // version directly.
    if (version == kSharedObjectFormatVersion && !body.u32(result.headerWord)) return std::nullopt;
    uint32_t nameLength = 0;
    std::string name;
    if (!body.u16(nameLength) || !body.text(nameLength, name) || !platform::asciiEqualsNoCase(name, expectedName)) return std::nullopt;
    if (!body.u32(result.encoding)) return std::nullopt;
    // Both offsets are equal when the object has no slots.
    result.slotsOffset = body.position();
    result.slotsEnd = end;
    return result;
}

std::optional<std::string> readSharedObjectLongName(std::span<const uint8_t> file) {
    FileReader reader(file);
    uint32_t code = 0;
    size_t end = 0;
    // A successful tag call has consumed at least two bytes and put end inside the file, so the
    // seek below is in range and the loop ends.
    while (reader.tag(code, end)) {
        if (code == kLongNameTag) {
            uint32_t length = 0;
            std::string name;
            // The name must fit the tag's body, not just the file. A broken tag 3 ends the search
            // instead of trying later tags.
            if (!reader.u16(length) || reader.position() + length > end || !reader.text(length, name)) return std::nullopt;
            return name;
        }
        reader.seek(end);
    }
    return std::nullopt;
}

}  // namespace lumio
