#pragma once

#include <cstdint>

#include "player/movie/sound/MpegFrame.h"

namespace lumio::media {

// The MPEG audio frame header reader the player installs for its movies' sound loads, over the
// decoder's own frame probe.
[[nodiscard]] bool readMovieMpegFrame(const uint8_t* header, lumio::MpegFrame& frame);

}  // namespace lumio::media
