#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumio {

enum class ContentKind : int32_t;
class ImageFileDecoder;

// The character id of the image in its movie.
inline constexpr uint16_t kWrappedImageId = 1;

// How a loaded image is wrapped: the version of the movie that loads it, whether a Loader loads it (the
// script form) or a legacy load (the legacy form), the Loader's JPEG deblocking value, the host's
// largest bitmap (a JPEG is declared at most that size) and the reader of ZUD files (none: a ZUD file
// is not wrapped).
struct ImageMovieOptions {
    int32_t version = 0;
    bool forLoader = true;
    double deblocking = 0;
    int32_t maxWidth = INT32_MAX;
    int32_t maxHeight = INT32_MAX;
    const ImageFileDecoder* zudDecoder = nullptr;
};

// The version of a generated movie: at least 9 for a Loader's; a legacy load's below 7 is 6.
[[nodiscard]] int32_t generatedMovieVersion(int32_t version, bool forLoader);

// The one-frame movie the engine parses in place of a loaded JPEG, PNG, GIF, JPEG XR or ZUD file: the
// image as character 1 at its own size. The script form defines it with DefineBitsJPEG4 and places it
// with PlaceBitmap; the legacy form defines it with DefineBitsJPEG2 and places a shape filled with it. A
// JPEG goes in as it came, from its start marker on: the engine's JPEG decoder reads nothing before it.
// None when the image's header cannot be read (or the kind is not an image), or the movie would pass
// 2^31 - 1 bytes.
[[nodiscard]] std::optional<std::vector<uint8_t>> writeImageMovie(std::span<const uint8_t> image, ContentKind kind,
                                                                  const ImageMovieOptions& options);

}  // namespace lumio
