/*
 * Copies frames straight out of the attached data from a cursor, position_, that outlives attach
 * unless a reset is asked for. Skipping with a null destination moves the cursor just the same.
 */
#include "media/codecs/PcmDecompressor.h"

#include <algorithm>
#include <cstring>

#include "media/codecs/SoundDefinition.h"

namespace lumio::media {

void PcmDecompressor::prepare(SoundDefinition* sound, bool reset, bool count) {
    if (sound == nullptr) return;
    if (reset) position_ = 0;
    if (count) sound->sampleCount = static_cast<uint32_t>(sound->dataLength / sound->bytesPerFrame());
}

int32_t PcmDecompressor::decompress(int16_t* destination, int32_t frames) {
    if (sound_ == nullptr || sound_->data == nullptr) return 0;
    const int32_t bytesPerFrame = sound_->bytesPerFrame();
    // After an attach without reset the cursor may lie past shorter data; the floor of 0 keeps the
    // clamp's range valid.
    const int32_t available = std::max(sound_->dataLength / bytesPerFrame - position_, 0);
    const int32_t taken = std::clamp(frames, 0, available);
    if (destination != nullptr) {
        std::memcpy(destination, sound_->data + static_cast<size_t>(position_) * bytesPerFrame,
                    static_cast<size_t>(taken) * bytesPerFrame);
    }
    position_ += taken;
    return taken;
}

}  // namespace lumio::media
