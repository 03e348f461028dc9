#pragma once
#include <string>
#include <string_view>

namespace assetgen {

// One raw DEFLATE stream (no zlib header, no checksum), as the game's byte arrays inflate it.
[[nodiscard]] std::string deflateRaw(std::string_view bytes);
// The zlib form (header and Adler-32 checksum), as a PNG's image data holds it.
[[nodiscard]] std::string deflateZlib(std::string_view bytes);

}  // namespace assetgen
