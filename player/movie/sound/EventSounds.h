#pragma once

#include <memory>

#include "player/movie/sound/SoundMixer.h"

namespace lumio {

class LmvReader;
class ScriptPlayer;

// StartSound, the reader at the tag body: the id must name a sound of the movie (placeholders
// followed) and the movie must not be muted; the channel carries the tag's sound-info record. Answers
// the channel the mixer took, or null.
std::shared_ptr<SoundChannel> startEventSound(ScriptPlayer& movie, LmvReader& reader, SoundMixer& mixer, bool muted);

}  // namespace lumio
