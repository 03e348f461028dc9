#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

// One part of a tree animation's frame: an image part showing a named image, or a group holding
// further parts; each with its matrix a, b, c, d, x, y in its group's coordinates and its opacity.
struct TreePart {
    bool group = false;
    std::string image;
    std::array<float, 6> matrix{1, 0, 0, 1, 0, 0};
    float alpha = 1;
    std::vector<TreePart> children;
};
using TreeFrame = std::vector<TreePart>;

// The most frames a record indexes: its frame table's length is a uint16 of 4 bytes per frame.
constexpr std::size_t kMostTreeFrames = 16383;

// The frame records of an animation. A frame is a key frame (the whole tree, kind 0, closed by 98)
// when it is the first, when its tree holds other parts than the previous frame's (names, kinds or
// nesting), or when `keyFrames` lists it; otherwise an update frame (kind 1) holds one change list per
// part: each matrix value once it has left the key frame's value (and from then on in every update
// frame), the opacity where it differs from the previous frame's, closed by 9.
[[nodiscard]] std::vector<std::string> treeFrameRecords(const std::vector<TreeFrame>& frames, const std::set<std::size_t>& keyFrames);

// A name as the records hold it: its length byte, then one byte per character. A name of more than
// 255 characters or with a character above U+00FF does not fit and is refused (std::invalid_argument).
[[nodiscard]] std::string text8(const std::string& utf8);

}  // namespace assetgen
