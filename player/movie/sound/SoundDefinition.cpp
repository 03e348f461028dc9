/*
 * Parses a sound tag's fields into a definition that points into the reader's bytes without
 * copying them, so those bytes must outlive it. False means only an unplayable compression: a
 * truncated tag returns true with the reader failed, and callers have to check both.
 */
#include "player/movie/sound/SoundDefinition.h"

#include "player/movie/LmvReader.h"
#include "player/movie/TagCatalogue.h"

namespace lumio {

namespace {

constexpr uint8_t kHighestSoundCompression = 11;

bool soundCompressionIsPlayable(uint8_t compression) {
    return compression <= kHighestSoundCompression && compression != 9 && compression != 10;
}

}  // namespace

bool readSoundDefinition(SoundDefinition& definition, uint16_t code, LmvReader& reader) {
    definition.loadedSoundFile = static_cast<TagCode>(code) == TagCode::GeneratedSound;
    definition.format = reader.readU8();
    definition.sampleCount = reader.readU32();
    if (reader.failed()) return true;
    if (!soundCompressionIsPlayable(definition.compression())) return false;
    // Only MP3 carries this field; reading it for other formats would eat two bytes of sound.
    if (definition.compression() == SoundDefinition::kMp3) definition.seekSamples = reader.readU16();
    if (reader.failed() || reader.remaining() <= 0) {
        reader.fail();
        return true;
    }
    definition.data = reader.data() + reader.position();
    definition.dataLength = static_cast<uint32_t>(reader.remaining());
    definition.fileOffset = reader.position();
    return true;
}

}  // namespace lumio
