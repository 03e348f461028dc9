#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumio {

enum class ContentKind : int32_t;

// The character id of the image in its movie.
inline constexpr uint16_t kWrappedImageId = 1;

// How a loaded image is wrapped: the version of the movie that loads it, whether a Loader loads it (the
// script form) or a legacy load (the legacy form), and the Loader's JPEG deblocking value.
struct ImageMovieOptions {
    int32_t version = 0;
    bool forLoader = true;
    double deblocking = 0;
};

// The one-frame movie the engine parses in place of a loaded JPEG, PNG or GIF: the image as character 1
// at its own size. The script form defines it with DefineBitsJPEG4 and places it with PlaceBitmap; the
// legacy form defines it with DefineBitsJPEG2 and places a shape filled with it. A JPEG goes in as it
// came, from its start marker on: the engine's JPEG decoder reads nothing before it. None when the image's
// header cannot be read (or the kind is not one of the three), or the movie would pass 2^31 - 1 bytes.
[[nodiscard]] std::optional<std::vector<uint8_t>> writeImageMovie(std::span<const uint8_t> image, ContentKind kind,
                                                                  const ImageMovieOptions& options);

}  // namespace lumio
