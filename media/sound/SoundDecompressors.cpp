/*
 * Maps a definition's format code to a new decoder object, so each call yields decoding state of
 * its own.
 */
#include "media/sound/SoundDecompressors.h"

#include "media/codecs/AdpcmDecompressor.h"
#include "media/codecs/Mp3Decompressor.h"
#include "media/codecs/PcmDecompressor.h"
#include "media/codecs/SoundDefinition.h"
#include "media/codecs/SpeexDecompressor.h"
#include "media/codecs/VoiceDecompressors.h"
#include "media/sound/GeneratedSoundDecompressor.h"
#include "platform/os/Clocks.h"
#include "vm/builtins/RandomState.h"

namespace lumio::media {

namespace {

// The sign of a Nellymoser coefficient the decoder fills with noise: the engine's integer noise of
// the millisecond clock.
bool nellyNoiseIsNegative() { return vexcore::integerNoise(platform::getTimerMillis()) < 16385; }

}  // namespace

std::unique_ptr<SoundDecompressor> createSoundDecompressor(uint32_t formatCode) {
    switch (formatCode) {
    // Several codes share a class, and nothing here tells the object which code it was made for;
    // SoundMix::startChannel attaches the definition afterwards.
    case SoundDefinition::kPcmNative:
    case SoundDefinition::kPcmLittleEndian: return std::make_unique<PcmDecompressor>();
    case SoundDefinition::kAdpcm: return std::make_unique<AdpcmDecompressor>();
    case SoundDefinition::kMp3: return std::make_unique<Mp3Decompressor>();
    case SoundDefinition::kNellymoser16k:
    case SoundDefinition::kNellymoser8k:
    // The noise signs come from the clock through this function, so decoding the same data twice
    // can give different samples.
    case SoundDefinition::kNellymoser: return std::make_unique<NellyDecompressor>(&nellyNoiseIsNegative);
    case SoundDefinition::kAlaw:
    case SoundDefinition::kUlaw: return std::make_unique<G711Decompressor>();
    case SoundDefinition::kSpeex: return std::make_unique<SpeexDecompressor>();
    case SoundDefinition::kGenerated: return std::make_unique<GeneratedSoundDecompressor>();
    // SoundMix::startChannel takes null as a refusal and does not start the channel.
    default: return nullptr;
    }
}

}  // namespace lumio::media
