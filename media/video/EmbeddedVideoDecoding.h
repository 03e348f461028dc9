#pragma once

#include <cstdint>

#include "player/movie/video/MovieVideoDecoding.h"

namespace lumio {

// The embedded video of movies: each video node keeps a decoder of its character's codec, which
// brings the node's picture to the frame its timeline shows: from the nearest key frame at or before
// the frame asked for, or onwards from the frame decoded last when no key frame lies between.
// Sorenson Spark (codec 2) and screen video (3 and 6, each frame a whole video tag body) are decoded
// by their own decoders, VP6 (4 and 5) through its decoder filter; characters of other codecs show
// nothing.
class EmbeddedVideoDecoding final : public MovieVideoDecoding {
public:
    void showFrame(SObject& node, CharacterRecord& video, int32_t frame) override;
};

}  // namespace lumio
