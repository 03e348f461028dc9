/*
 * Turns the frames of a tree animation into byte records, storing later frames as differences from
 * a key frame where the tree allows it. For each frame treeFrameRecords takes two views of the
 * tree: a shape string, which helps decide between key and update frame, and a flat pre-order list
 * of parts, which pairs each part with its history by position. A key frame writes the whole tree
 * and restarts that history; an update frame reads and advances it, so frames must be handled in
 * order.
 */
#include "tools/assetgen/pack/TreeRecords.h"

#include <cstring>
#include <stdexcept>

#include "tools/assetgen/pack/PackBytes.h"

namespace assetgen {

namespace {

// The bytes of the record format.
enum : uint32_t {
    kKeyFrame = 0,
    kUpdateFrame = 1,
    kImagePart = 1,
    kGroupPart = 2,
    kEndOfChanges = 9,
    kAlpha = 10,
    kFirstMatrixCode = 11,
    kEndOfKeyFrame = 98,
    kEndOfGroup = 99,
};

void f32(PackBytes& out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out.u32le(bits);
}

// The tree's shape: kinds, names and nesting, depth first.
void shape(const TreeFrame& parts, std::string& out) {
    for (const TreePart& part : parts) {
        // A group holding images a and b, followed by image c, gives "(a;b;)c;". Matrix and
        // opacity stay out, so a part that only moves or fades does not force a key frame.
        out += part.group ? "(" : part.image + ";";
        if (part.group) {
            shape(part.children, out);
            out += ")";
        }
    }
}

void keyEntries(const TreeFrame& parts, PackBytes& out) {
    for (const TreePart& part : parts) {
        out.u8(part.group ? kGroupPart : kImagePart);
        if (!part.group) out.append(text8(part.image));
        for (float value : part.matrix) f32(out, value);
        if (part.alpha != 1) {
            out.u8(kAlpha);
            f32(out, part.alpha);
        }
        if (part.group) {
            keyEntries(part.children, out);
            out.u8(kEndOfGroup);
        }
    }
}

// Parents come before their children, the order keyEntries writes them in, so the n-th change list
// of an update frame belongs to the n-th part of the key frame.
void preOrder(const TreeFrame& parts, std::vector<const TreePart*>& out) {
    for (const TreePart& part : parts) {
        out.push_back(&part);
        preOrder(part.children, out);
    }
}

// What an update frame compares with, per part in pre-order: the key frame's matrix, which matrix
// values have left it since, and the previous frame's opacity.
struct PartHistory {
    std::array<float, 6> keyMatrix;
    std::array<bool, 6> moved{};
    float alpha;
};

}  // namespace

std::string text8(const std::string& utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        uint32_t code = lead;
        std::size_t length = 1;
        if (lead >= 0xC0 && lead < 0xE0 && i + 1 < utf8.size()) {
            // C3 A9 gives (3 << 6) | 0x29 = 0xE9, one byte in the record. Leads from C4 up give
            // 0x100 or more and are refused below.
            code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            length = 2;
        } else if (lead >= 0x80) {
            code = 0x100;  // three- and four-byte forms, and stray continuation bytes, are all above U+00FF
        }
        if (code > 0xFF) throw std::invalid_argument("holds a character above U+00FF, which a record name cannot hold");
        bytes.push_back(static_cast<char>(code));
        i += length;
    }
    if (bytes.size() > 255) throw std::invalid_argument("is longer than the 255 characters a record name holds");
    return static_cast<char>(bytes.size()) + bytes;
}

std::vector<std::string> treeFrameRecords(const std::vector<TreeFrame>& frames, const std::set<std::size_t>& keyFrames) {
    if (frames.size() > kMostTreeFrames) throw std::invalid_argument("has more than the 16383 frames a record indexes");
    std::vector<std::string> records;
    std::string previousShape;
    std::vector<PartHistory> history;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        std::string currentShape;
        shape(frames[k], currentShape);
        std::vector<const TreePart*> parts;
        preOrder(frames[k], parts);
        PackBytes out;
        if (k == 0 || currentShape != previousShape || keyFrames.count(k) != 0) {
            out.u8(kKeyFrame);
            keyEntries(frames[k], out);
            out.u8(kEndOfKeyFrame);
            history.clear();
            for (const TreePart* part : parts) history.push_back({part->matrix, {}, part->alpha});
        } else {
            out.u8(kUpdateFrame);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                PartHistory& seen = history[i];
                if (parts[i]->alpha != seen.alpha) {
                    out.u8(kAlpha);
                    f32(out, parts[i]->alpha);
                    seen.alpha = parts[i]->alpha;
                }
                for (std::size_t v = 0; v < 6; ++v) {
                    // Once set, the flag holds until the next key frame: with x at 5 in the key
                    // frame, then 7, then 5 again, both update frames write x, under code 11 + 4 =
                    // 15.
                    seen.moved[v] = seen.moved[v] || parts[i]->matrix[v] != seen.keyMatrix[v];
                    if (!seen.moved[v]) continue;
                    out.u8(kFirstMatrixCode + static_cast<uint32_t>(v));
                    f32(out, parts[i]->matrix[v]);
                }
                // Written for an unchanged part too, since the lists carry no part number.
                out.u8(kEndOfChanges);
            }
        }
        previousShape = std::move(currentShape);
        records.push_back(out.take());
    }
    return records;
}

}  // namespace assetgen
