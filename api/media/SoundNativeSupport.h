#pragma once

#include "media/sound/SoundXform.h"
#include "vm/core/Atom.h"

namespace vexcore {
class MethodEnv;
class ScriptObject;
class Toplevel;
}  // namespace vexcore

namespace lumio {
class CorePlayer;
class PlayerVmCore;
}  // namespace lumio

namespace lumio::media {

class PlayerSoundState;

// What the sound natives share: the calling core's player and its sound state, and the
// conversions between script SoundTransforms (five Numbers, 1 = 100 %) and whole percentages.
namespace sound_natives {

[[nodiscard]] PlayerVmCore* playerCore(vexcore::MethodEnv* env);
[[nodiscard]] CorePlayer* player(vexcore::MethodEnv* env);
// The player's sound state; null without a player or a sound output.
[[nodiscard]] PlayerSoundState* playerSounds(vexcore::MethodEnv* env);
// The content version the player records (the priority of the sounds it starts).
[[nodiscard]] int32_t contentVersion(vexcore::MethodEnv* env);

// Each value times 100, truncated toward zero (saturating; NaN gives 0).
[[nodiscard]] SoundXform xformFromScript(vexcore::ScriptObject* transform);
// A new SoundTransform holding each percentage over 100.
[[nodiscard]] vexcore::Atom newSoundTransform(vexcore::Toplevel& toplevel, const SoundXform& xform);
// The transform object of a SoundTransform argument; null for null.
[[nodiscard]] vexcore::ScriptObject* soundTransformArgument(vexcore::Atom value);

}  // namespace sound_natives
}  // namespace lumio::media
