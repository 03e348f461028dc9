#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zudpack {

// What ZUD file to write. The pictures are a fixed pattern per face and level (colour ramps, a
// checker and, for alpha formats, an alpha ramp), so every fixture is reproducible.
struct PackRequest {
    int32_t code = 3;  // format code 0 to 13
    bool cubeMap = false;
    int32_t log2Width = 3;
    int32_t log2Height = 3;
    int32_t levels = 1;
    bool secondLayout = true;  // the 12-byte header (needed for a version above 0)
    uint8_t version = 3;       // written in the second layout; the first layout's files are version 0
    // Levels whose block set (or level image) is written absent: bit l of absentLevels[set] for block
    // set set (DXT, PVRTC, ETC1, ETC2); pixel formats use absentLevels[0].
    std::array<uint32_t, 4> absentLevels = {};
};

// One level of one face as written: the raw blocks of each set (empty when absent; for pixel formats
// element 0 holds the reader's expected output of the level).
using LevelSets = std::array<std::vector<uint8_t>, 4>;

struct PackedFile {
    std::vector<uint8_t> bytes;
    std::vector<std::vector<LevelSets>> faces;  // [face][level]
};

// Writes the file: pixel levels as JPEG XR images (jxrlib's encoder, lossless) or raw 16-bit pixels;
// compressed levels as raw block sets, or packed into LZMA streams (liblzma's raw LZMA1 encoder) and
// lossless JPEG XR endpoint images. False when an encoder fails.
[[nodiscard]] bool writeZud(const PackRequest& request, PackedFile& out);

}  // namespace zudpack
