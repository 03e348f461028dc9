// The static natives of lumio.media::SoundMixer: the player's global transform, stopping its sounds,
// the stream buffer time, the playback mode, the speakerphone and the spectrum of the last buffer.
#include <array>

#include "api_glue.h"
#include "media/sound/PlayerSoundState.h"
#include "media/sound/SoundMix.h"
#include "api/media/SoundNativeSupport.h"
#include "media/sound/SoundSpectrum.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/vm/NativeBinding.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

using lumio::PlayerError;
using lumio::playerError;
namespace sound_natives = lumio::media::sound_natives;

namespace {

// Content of this version and later may ask for the ambient mode.
constexpr int32_t kAmbientModeVersion = 23;

// Never returns, so callers go on to use the tested pointer without an else branch.
[[noreturn]] void throwNull(MethodEnv* env, const char* name) {
    env->toplevel()->errorClassById(BuiltinClassId::TypeError).throwError(ErrorId::ParameterNull, env->core()->newStringLatin1(name));
}

}  // namespace

void SoundMixer_static_stopAll(MethodEnv* env, ClassClosure* /*cls*/) {
    // The calling player's state tells the mixer whose sounds to stop. A player without a sound
    // state has none, and the call then does nothing.
    if (lumio::media::PlayerSoundState* sounds = sound_natives::playerSounds(env)) sounds->mixer().stopPlayer(sounds);
}

// The array and the factor are both checked before the array is emptied, so a refused call leaves
// the script's data as it was. A factor of 0 is accepted.
void SoundMixer_static_computeSpectrum(MethodEnv* env, ClassClosure* /*cls*/, Atom outputArray, bool fftMode,
                                       int32_t stretchFactor) {
    ByteArrayObject* output = ByteArrayObject::fromAtom(outputArray);
    if (output == nullptr) throwNull(env, "sound");
    if (stretchFactor < 0) {
        env->toplevel()->errorClassById(BuiltinClassId::RangeError)
            .throwError(playerError(PlayerError::ParameterNonNegativeNumber), env->core()->newStringLatin1("stretchFactor"),
                        env->core()->doubleToString(stretchFactor));
    }
    lumio::media::PlayerSoundState* sounds = sound_natives::playerSounds(env);
    ByteArray& array = output->array();
    // Old content is dropped, not overwritten. With 256 floats of 4 bytes for each side, the array
    // ends up 2048 bytes long.
    array.setLength(0);
    array.setPosition(0);
    // Left, then right: 256 floats each.
    for (int32_t side = 0; side < 2; ++side) {
        // Starts as zeros, so without a sound state silence goes through the same computation and
        // the script still gets an array of the usual length.
        std::array<int16_t, lumio::media::SoundMix::kSpectrumFrames> captured{};
        if (sounds != nullptr) captured = side == 0 ? sounds->mixer().spectrumLeft() : sounds->mixer().spectrumRight();
        for (const float value : lumio::media::spectrumValues(captured, fftMode, stretchFactor)) array.writeFloat(value);
    }
    // Rewinds the array so that the script's first read returns the first value of the left side.
    array.setPosition(0);
}

int32_t SoundMixer_static_get_bufferTime(MethodEnv* env, ClassClosure* /*cls*/) {
    lumio::media::PlayerSoundState* sounds = sound_natives::playerSounds(env);
    return sounds != nullptr ? sounds->bufferTime() : 0;
}

void SoundMixer_static_set_bufferTime(MethodEnv* env, ClassClosure* /*cls*/, int32_t bufferTime) {
    // Refused before the sound state is looked up, so a negative time throws even where there is
    // no state to store it in. 0 is a valid time.
    if (bufferTime < 0) {
        env->toplevel()->errorClassById(BuiltinClassId::RangeError)
            .throwError(playerError(PlayerError::ParameterNonNegativeNumber), env->core()->newStringLatin1("bufferTime"),
                        env->core()->doubleToString(bufferTime));
    }
    if (lumio::media::PlayerSoundState* sounds = sound_natives::playerSounds(env)) sounds->setBufferTime(bufferTime);
}

// Each call builds a new object, so changing its fields in script has no effect on the player
// until the object is assigned back through the setter. Without a sound state it shows a default
// SoundXform.
Atom SoundMixer_static_get_soundTransform(MethodEnv* env, ClassClosure* /*cls*/) {
    lumio::media::PlayerSoundState* sounds = sound_natives::playerSounds(env);
    return sound_natives::newSoundTransform(*env->toplevel(), sounds != nullptr ? sounds->globalTransform() : lumio::media::SoundXform{});
}

void SoundMixer_static_set_soundTransform(MethodEnv* env, ClassClosure* /*cls*/, Atom value) {
    ScriptObject* transform = sound_natives::soundTransformArgument(value);
    if (transform == nullptr) throwNull(env, "sndTransform");
    // The player's transform belongs to the stage's owner.
    lumio::native::checkStageOwner(*env->toplevel());
    if (lumio::media::PlayerSoundState* sounds = sound_natives::playerSounds(env)) {
        // The values are copied out as percentages here, so later changes to the script's object
        // do not reach the player.
        sounds->setGlobalTransform(sound_natives::xformFromScript(transform));
    }
}

bool SoundMixer_static_areSoundsInaccessible(MethodEnv* /*env*/, ClassClosure* /*cls*/) {
    // Every movie of this player shares one sandbox.
    return false;
}

String* SoundMixer_static_get_audioPlaybackMode(MethodEnv* env, ClassClosure* /*cls*/) {
    lumio::media::PlayerSoundState* sounds = sound_natives::playerSounds(env);
    // These codes must stay in step with the ones the setter assigns. Without a sound state the
    // mode reads as 0, "media", and a code outside 0 to 2 gives a null string.
    switch (sounds != nullptr ? sounds->mixer().playbackMode() : 0) {
    case 0: return env->core()->newStringLatin1("media");
    case 1: return env->core()->newStringLatin1("voice");
    case 2: return env->core()->newStringLatin1("ambient");
    default: return nullptr;
    }
}

void SoundMixer_static_set_audioPlaybackMode(MethodEnv* env, ClassClosure* /*cls*/, String* value) {
    if (value == nullptr) throwNull(env, "audioPlaybackMode");
    // -1 stands for "no name matched", and the test below turns it into an ArgumentError before
    // the mixer is touched.
    int32_t mode = -1;
    if (value->equalsLatin1("media")) mode = 0;
    if (value->equalsLatin1("voice")) mode = 1;
    // For older content "ambient" leaves the mode at -1 and fails like an unknown name.
    // contentVersion gives 0 without a player, so it is refused there too.
    if (value->equalsLatin1("ambient") && sound_natives::contentVersion(env) >= kAmbientModeVersion) mode = 2;
    if (mode < 0) env->toplevel()->errorClassById(BuiltinClassId::ArgumentError).throwError(ErrorId::InvalidParameter);
    if (lumio::media::PlayerSoundState* sounds = sound_natives::playerSounds(env)) sounds->mixer().setPlaybackMode(mode);
}

bool SoundMixer_static_get_useSpeakerphoneForVoice(MethodEnv* env, ClassClosure* /*cls*/) {
    lumio::media::PlayerSoundState* sounds = sound_natives::playerSounds(env);
    // The null test comes first, so a player without a sound state reports false.
    return sounds != nullptr && sounds->mixer().speakerphone();
}

void SoundMixer_static_set_useSpeakerphoneForVoice(MethodEnv* env, ClassClosure* /*cls*/, bool on) {
    // The setting is kept by the mixer, not here: without a sound state it is dropped silently and
    // the getter goes on returning false.
    if (lumio::media::PlayerSoundState* sounds = sound_natives::playerSounds(env)) sounds->mixer().setSpeakerphone(on);
}

}  // namespace vexcore
