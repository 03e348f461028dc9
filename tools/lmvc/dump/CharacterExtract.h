#pragma once

// `lmvc --extract ID DIR MOVIE`: the bytes of the character ID in a file of DIR. Image data,
// sounds, byte data and embedded fonts are written as the files they were made from (ID.png,
// ID.jpg, ID.mp3, ID.pcm, ID.bin, ID.otf, ID.ttf); other characters as their whole tag body
// (ID.tag). Returns the path written; a movie without the character is a ComposeError.

#include <cstdint>
#include <filesystem>
#include <span>

namespace lmvc {

std::filesystem::path extractCharacter(std::span<const std::uint8_t> file, std::uint16_t id,
                                       const std::filesystem::path& folder);

}  // namespace lmvc
