#pragma once

#include <cstdint>
#include <memory>

#include "display/buttons/ButtonTransition.h"
#include "player/movie/sound/SoundMixer.h"

namespace lumio {

class ActionList;
class NodeTimeline;
class ScriptPlayer;
struct CharacterRecord;

// Queues on actions the action blocks button (a DefineButton or DefineButton2 character) runs on
// transition, for timeline, with context as the security context of the code. A DefineButton2
// queues every condition-action record whose condition word has the transition's bit (the code after
// the word, to the end of the button's data); a DefineButton runs its one action list on the release
// over the button (over-down to over-up) only. False when the button's data ends before its records
// or condition actions do: what was queued before stays, and nothing more of the transition runs.
bool queueButtonActions(const CharacterRecord& button, int32_t movieVersion, ButtonTransition transition,
                        NodeTimeline* timeline, const void* context, ActionList& actions);

// Starts the sound that button's DefineButtonSound data names for transition, when that entry names
// a sound character of movie: the channel the mixer took, or null (no sound data, an entry of 0, a
// transition without a sound, data that ends early).
std::shared_ptr<SoundChannel> startButtonSound(ScriptPlayer& movie, const CharacterRecord& button,
                                               ButtonTransition transition, SoundMixer& mixer);

}  // namespace lumio
