#pragma once

#include <cstdint>

namespace lumio {

struct CharacterRecord;
class SObject;

// Turns a movie's embedded video into the picture a video node shows. The timelines call it once the
// tags of a seek have run, for each video node they placed or moved (the frame is the placement's
// ratio); the player installs one from the media layer, and without one embedded video shows nothing.
class MovieVideoDecoding {
public:
    virtual ~MovieVideoDecoding() = default;
    // Makes frame `frame` of the character's video the picture the node shows; each node keeps its
    // own decoding, so placements at different frames show their own pictures.
    virtual void showFrame(SObject& node, CharacterRecord& video, int32_t frame) = 0;
};

}  // namespace lumio
