#pragma once

#include <memory>

#include "player/movie/sound/SoundMixer.h"

namespace lumio {

class LmvReader;
class ScriptPlayer;
class SymbolClassLookup;

// StartSound, the reader at the tag body: the id must name a sound of the movie (placeholders
// followed) and the movie must not be muted; the channel carries the tag's sound-info record. Answers
// the channel the mixer took, or null.
std::shared_ptr<SoundChannel> startEventSound(ScriptPlayer& movie, LmvReader& reader, SoundMixer& mixer, bool muted);
// StartSound2, the reader at the tag body: as StartSound, with the sound bound to the class the tag
// names (script-version-3 movies only; a class that is not found starts nothing).
std::shared_ptr<SoundChannel> startClassSound(ScriptPlayer& movie, LmvReader& reader, SymbolClassLookup& classes,
                                              SoundMixer& mixer, bool muted);

}  // namespace lumio
