/*
 * Sorts format codes into six slots by kind and keeps at most one decompressor in each, made on
 * demand and owned here.
 */
#include "media/sound/DecompressorCache.h"

#include "media/codecs/SoundDefinition.h"
#include "media/sound/SoundDecompressors.h"

namespace lumio::media {

namespace {

// The slot of a format code's kind, or -1.
int32_t slotOf(uint32_t code) {
    switch (code) {
        case SoundDefinition::kPcmNative:
        case SoundDefinition::kPcmLittleEndian: return 0;
        case SoundDefinition::kAdpcm: return 1;
        case SoundDefinition::kMp3: return 2;
        case SoundDefinition::kNellymoser16k:
        case SoundDefinition::kNellymoser8k:
        case SoundDefinition::kNellymoser: return 3;
        case SoundDefinition::kSpeex: return 4;
        case SoundDefinition::kAlaw:
        case SoundDefinition::kUlaw: return 5;
        default: return -1;
    }
}

}  // namespace

SoundDecompressor* DecompressorCache::get(uint32_t formatShifted, bool create) {
    // The low four bits are dropped and twelve kept: 0x2A gives code 2.
    const uint32_t code = (formatShifted >> 4) & 0xFFF;
    const int32_t slot = slotOf(code);
    if (slot < 0) return nullptr;
    std::unique_ptr<SoundDecompressor>& held = slots_[static_cast<size_t>(slot)];
    // The first code of a kind decides how the object is made; later codes of that kind get the
    // same one. Without create, an empty slot answers null.
    if (held == nullptr && create) held = createSoundDecompressor(code);
    return held.get();
}

}  // namespace lumio::media
