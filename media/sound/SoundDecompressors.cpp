#include "media/sound/SoundDecompressors.h"

#include "media/codecs/Mp3Decompressor.h"
#include "media/codecs/PcmDecompressor.h"
#include "media/codecs/SoundDefinition.h"
#include "media/sound/GeneratedSoundDecompressor.h"

namespace lumio::media {

std::unique_ptr<SoundDecompressor> createSoundDecompressor(uint32_t formatCode) {
    switch (formatCode) {
    case SoundDefinition::kPcmNative:
    case SoundDefinition::kPcmLittleEndian: return std::make_unique<PcmDecompressor>();
    case SoundDefinition::kMp3: return std::make_unique<Mp3Decompressor>();
    case SoundDefinition::kGenerated: return std::make_unique<GeneratedSoundDecompressor>();
    default: return nullptr;
    }
}

}  // namespace lumio::media
