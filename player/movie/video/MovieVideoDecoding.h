#pragma once

#include <cstdint>

namespace lumio {

struct CharacterRecord;

// Turns a movie's embedded video into the picture its video character shows. The timelines call it
// whenever they place a video character or move it to another frame (the placement's ratio); the
// player installs one from the media layer, and without one embedded video shows nothing.
class MovieVideoDecoding {
public:
    virtual ~MovieVideoDecoding() = default;
    // Makes frame `frame` of the character's video the picture it shows (content of that version).
    virtual void showFrame(CharacterRecord& video, int32_t frame, int32_t contentVersion) = 0;
};

// What the decoding keeps for one video character (its decoder); the character's record owns it.
class VideoCharacterState {
public:
    virtual ~VideoCharacterState() = default;
};

}  // namespace lumio
