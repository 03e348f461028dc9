#pragma once

// Builds small uncompressed movies byte by byte for the timeline's tests: a file header, a movie
// header with an empty frame rectangle, and the tags the test appends.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace lumio::testing {

class MovieBuilder {
public:
    // Tag codes the tests write.
    static constexpr uint16_t kEnd = 0;
    static constexpr uint16_t kShowFrame = 1;
    static constexpr uint16_t kDefineShape = 2;
    static constexpr uint16_t kRemoveObject2 = 28;
    static constexpr uint16_t kPlaceObject2 = 26;
    static constexpr uint16_t kDefineSprite = 39;
    static constexpr uint16_t kFrameLabel = 43;
    static constexpr uint16_t kFileAttributes = 69;
    static constexpr uint16_t kPlaceObject3 = 70;
    // The character ids the tests define.
    static constexpr uint16_t kSpriteId = 1;
    static constexpr uint16_t kShapeId = 2;
    // A MATRIX record: identity, and a translation by 100 twips in x (no scale or rotation bits, a
    // 5-bit size of 8, tx 01100100, ty 00000000, padded).
    static constexpr std::initializer_list<uint8_t> kIdentityMatrix = {0x00};
    static constexpr std::initializer_list<uint8_t> kMatrixTx100 = {0x10, 0xC8, 0x00};

    // version: the LMV version; scriptMovie: FileAttributes selects the version-3 script VM.
    MovieBuilder(uint8_t version, bool scriptMovie) : version_(version) {
        tag(kFileAttributes, {static_cast<uint8_t>(scriptMovie ? 0x08 : 0x00), 0, 0, 0});
    }

    MovieBuilder& tag(uint16_t code, const std::vector<uint8_t>& body) {
        const size_t length = body.size();
        const uint16_t header = static_cast<uint16_t>(code << 6 | (length < 0x3F ? length : 0x3F));
        tags_.push_back(static_cast<uint8_t>(header));
        tags_.push_back(static_cast<uint8_t>(header >> 8));
        if (length >= 0x3F) {
            for (int shift = 0; shift < 32; shift += 8) tags_.push_back(static_cast<uint8_t>(body.size() >> shift));
        }
        tags_.insert(tags_.end(), body.begin(), body.end());
        return *this;
    }
    MovieBuilder& showFrame() {
        ++frames_;
        return tag(kShowFrame, {});
    }
    MovieBuilder& label(const std::string& text) {
        std::vector<uint8_t> body(text.begin(), text.end());
        body.push_back(0);
        return tag(kFrameLabel, body);
    }
    // A shape with an empty bounds rectangle (the dictionary reads no further).
    MovieBuilder& defineShape(uint16_t id) { return tag(kDefineShape, {lo(id), hi(id), 0x00}); }
    // A sprite of one empty frame.
    MovieBuilder& defineSprite(uint16_t id) {
        return tag(kDefineSprite, {lo(id), hi(id), 1, 0, /* ShowFrame */ 0x40, 0x00, /* End */ 0x00, 0x00});
    }
    // PlaceObject2 with a character, a matrix and a name.
    MovieBuilder& place(uint16_t id, uint16_t depth, const std::string& name,
                        std::initializer_list<uint8_t> matrix = kIdentityMatrix) {
        std::vector<uint8_t> body = {0x26, lo(depth), hi(depth), lo(id), hi(id)};
        body.insert(body.end(), matrix.begin(), matrix.end());
        body.insert(body.end(), name.begin(), name.end());
        body.push_back(0);
        return tag(kPlaceObject2, body);
    }
    // PlaceObject2 with a character, a name and the clip-action bytes of a legacy movie.
    MovieBuilder& placeWithClipActions(uint16_t id, uint16_t depth, const std::string& name,
                                       const std::vector<uint8_t>& clipActions) {
        std::vector<uint8_t> body = {0xA2, lo(depth), hi(depth), lo(id), hi(id)};
        body.insert(body.end(), name.begin(), name.end());
        body.push_back(0);
        body.insert(body.end(), clipActions.begin(), clipActions.end());
        return tag(kPlaceObject2, body);
    }
    // PlaceObject2 with the move flag and a new matrix.
    MovieBuilder& move(uint16_t depth, std::initializer_list<uint8_t> matrix) {
        std::vector<uint8_t> body = {0x05, lo(depth), hi(depth)};
        body.insert(body.end(), matrix.begin(), matrix.end());
        return tag(kPlaceObject2, body);
    }
    // PlaceObject2 with the move flag and a character: the object at the depth shows another character.
    MovieBuilder& replace(uint16_t depth, uint16_t id) {
        return tag(kPlaceObject2, {0x03, lo(depth), hi(depth), lo(id), hi(id)});
    }
    MovieBuilder& remove(uint16_t depth) { return tag(kRemoveObject2, {lo(depth), hi(depth)}); }

    // A frame rectangle of width x height pixels from the origin in place of the empty one.
    MovieBuilder& frameSize(uint16_t width, uint16_t height) {
        // 16-bit fields: xmin 0, xmax, ymin 0, ymax in twips.
        const uint32_t fields[4] = {0, uint32_t{width} * 20u, 0, uint32_t{height} * 20u};
        frameRect_.assign(9, 0);
        size_t bit = 0;
        const auto put = [&](uint32_t value, int32_t count) {
            for (int32_t i = count - 1; i >= 0; --i, ++bit) {
                if ((value >> i) & 1) frameRect_[bit >> 3] |= static_cast<uint8_t>(0x80 >> (bit & 7));
            }
        };
        put(16, 5);
        for (const uint32_t field : fields) put(field, 16);
        return *this;
    }

    // The whole file, ended by an End tag.
    [[nodiscard]] std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out = {'F', 'W', 'S', version_, 0, 0, 0, 0};
        out.insert(out.end(), frameRect_.begin(), frameRect_.end());
        out.insert(out.end(), {0x00, 0x0C,  // 12 frames per second
                               lo(frames_), hi(frames_)});
        out.insert(out.end(), tags_.begin(), tags_.end());
        out.push_back(0);
        out.push_back(0);
        const auto length = static_cast<uint32_t>(out.size());
        for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(length >> (8 * i));
        return out;
    }

    static uint8_t lo(uint16_t v) { return static_cast<uint8_t>(v); }
    static uint8_t hi(uint16_t v) { return static_cast<uint8_t>(v >> 8); }

private:
    uint8_t version_;
    // Empty: one byte of 0-bit fields.
    std::vector<uint8_t> frameRect_ = {0x00};
    uint16_t frames_ = 0;
    std::vector<uint8_t> tags_;
};

// One clip-action record as a placement carries it: its events, the key code of a key-press record,
// its action bytes.
struct ClipActionRecord {
    uint32_t events;
    std::vector<uint8_t> actions;
    std::optional<uint8_t> key = std::nullopt;
};

// A placement's clip-action bytes: the leading field, the union of the records' events, the records
// and the end marker, the event bits as wide as the version stores them.
inline std::vector<uint8_t> clipActionList(int32_t version, const std::vector<ClipActionRecord>& records) {
    const int width = version >= 6 ? 4 : 2;
    std::vector<uint8_t> out = {0, 0};
    const auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    uint32_t all = 0;
    for (const ClipActionRecord& record : records) all |= record.events;
    put(all, width);
    for (const ClipActionRecord& record : records) {
        put(record.events, width);
        put(static_cast<uint32_t>(record.actions.size() + (record.key ? 1 : 0)), 4);
        if (record.key) out.push_back(*record.key);
        out.insert(out.end(), record.actions.begin(), record.actions.end());
    }
    put(0, width);
    return out;
}

}  // namespace lumio::testing
