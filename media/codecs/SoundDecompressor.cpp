/*
 * Remembers the sound and its data pointer before calling prepare, so a format's override can
 * already rely on both.
 */
#include "media/codecs/SoundDecompressor.h"

#include "media/codecs/SoundDefinition.h"

namespace lumio::media {

void SoundDecompressor::attach(SoundDefinition* sound, bool reset, bool count) {
    sound_ = sound;
    attachedData_ = sound != nullptr ? sound->data : nullptr;
    prepare(sound, reset, count);
}

void SoundDecompressor::resetHistory() {
    historyCount_ = 0;
    history_ = {};
}

}  // namespace lumio::media
