#pragma once

#include <cstdint>

namespace lumio {

class LmvReader;

// A sound's format word and data: an event sound's character, or a timeline's stream. The format byte
// holds the compression in bits 4-7, the rate in bits 2-3 (5.5, 11, 22, 44 kHz), 16-bit samples in
// bit 1 and stereo in bit 0.
struct SoundDefinition {
    static constexpr uint8_t kMp3 = 2;
    static constexpr uint8_t kNellymoserLast = 6;
    static constexpr int32_t kNoLimit = 2147483647;

    [[nodiscard]] uint8_t compression() const { return static_cast<uint8_t>(format >> 4); }
    // Samples at 44.1 kHz per sample at the sound's rate: 8, 4, 2 or 1.
    [[nodiscard]] int32_t rateFactor() const { return 8 >> ((format >> 2) & 3); }

    uint8_t format = 0;
    const uint8_t* data = nullptr;
    uint32_t sampleCount = 0;
    uint32_t dataLength = 0;
    uint32_t seekSamples = 0;
    int32_t fileOffset = 0;
    bool loadedSoundFile = false;
};

// DefineSound's fields after the id into definition: false for a compression the engine does not
// play (9, 10, above 11), whose character goes. A tag that ends before its data sets the reader's
// error flag.
[[nodiscard]] bool readSoundDefinition(SoundDefinition& definition, uint16_t code, LmvReader& reader);

}  // namespace lumio
