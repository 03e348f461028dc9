#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// A packed tree animation: its rate and the data of each frame.
struct Animation {
    std::string name;
    uint8_t rate = 24;
    std::vector<std::string> frames;
};

// The animation's body: the rate byte, the uint16 length of the frame index (4 per frame), the int32
// offset of each frame in the data block, the int32 length of the data block and the block, little-endian.
[[nodiscard]] std::string animationBody(const Animation& animation);
// A packed animation file before compression: the name (`text8`: length byte and one byte per
// character), then the body.
[[nodiscard]] std::string animationFile(const Animation& animation);
// Placeholder frames: `count` frames of `bytes` bytes each, frame k's byte i being (31k + i) mod 256.
[[nodiscard]] std::vector<std::string> placeholderFrames(uint32_t count, uint32_t bytes);

}  // namespace assetgen
