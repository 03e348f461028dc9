// Fuzz entry for sound data: the MPEG frame probe at every offset, the ID3v2 reader, and the
// decompressor of a kind (MP3, PCM, ADPCM, Nellymoser, G.711, Speex) pulled, skipped, asked for lost
// packets and re-attached at random while its data block moves and grows. The first four bytes seed
// the choices, the fifth picks the kind, the rest is the sound's data. Every pull must stay within
// what was asked, and nothing may read past the data (the sanitizers watch the moved blocks).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "media/codecs/MpegFrameProbe.h"
#include "media/codecs/SoundDecompressor.h"
#include "media/codecs/SoundDefinition.h"
#include "base/records/Id3Reader.h"
#include "media/sound/SoundDecompressors.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

using namespace lumio::media;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    std::mt19937 choices(uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                         uint32_t{data[3]} << 24);
    static constexpr uint32_t kKinds[] = {SoundDefinition::kMp3,   SoundDefinition::kPcmNative,
                                          SoundDefinition::kAdpcm, SoundDefinition::kNellymoser8k,
                                          SoundDefinition::kAlaw,  SoundDefinition::kUlaw,
                                          SoundDefinition::kSpeex, SoundDefinition::kPcmLittleEndian};
    const uint32_t kind = kKinds[data[4] % std::size(kKinds)];
    const std::vector<uint8_t> input(data + 5, data + size);

    MpegFrameInfo info;
    for (size_t offset = 0; offset + 4 <= input.size(); ++offset) {
        if (probeMpegFrame(input.data() + offset, info)) require(info.frameBits > 0 && info.sampleRate >= 8000);
    }
    lumio::Id3Reader tag;
    if (tag.parseHeader(input.data(), static_cast<int32_t>(input.size())) > 0) {
        const char* id = nullptr;
        const char* text = nullptr;
        while (tag.nextFrame(id, text)) require(std::strlen(id) <= 4);
    }
    // The data arrives in two parts; the block it lies in moves now and then, as a download's does.
    auto block =
        std::make_unique<std::vector<uint8_t>>(input.begin(), input.begin() + static_cast<ptrdiff_t>(input.size() / 2));
    SoundDefinition definition;
    definition.format = (kind << 4) | (choices() & 0xF);
    definition.sampleCount = SoundDefinition::kNoEnd;
    definition.dataMayMove = true;
    auto point = [&] {
        definition.data = block->data();
        definition.dataLength = static_cast<int32_t>(block->size());
    };
    point();
    const std::unique_ptr<SoundDecompressor> made = createSoundDecompressor(kind);
    require(made != nullptr);
    SoundDecompressor& decompressor = *made;
    decompressor.attach(&definition, true, (choices() & 1) != 0);
    // Pulls of up to 256 frames and skips of up to 2,048: enough to cross packets and blocks of every
    // kind. 40 steps still pull, skip, move and attach several times each (the seeds reach within 2% of
    // the edges they reached at 64, against 9% fewer at 24), at five eighths of the decoding work of
    // 64, which had held the target near 1,000 inputs a second.
    constexpr uint32_t kLongestPull = 256;
    constexpr int32_t kSteps = 40;
    std::vector<int16_t> destination(kLongestPull * 2 + 16);
    for (int32_t step = 0; step < kSteps; ++step) {
        switch (choices() % 7) {
            case 0:
            case 1: {
                const auto frames = static_cast<int32_t>(choices() % kLongestPull);
                const int32_t got = decompressor.decompress(destination.data(), frames);
                require(got >= 0 && got <= frames);
                break;
            }
            case 2: (void)decompressor.decompress(nullptr, static_cast<int32_t>(choices() % (8 * kLongestPull))); break;
            case 3: {
                // Moved (and grown to the whole data): the old block goes at once.
                auto moved = std::make_unique<std::vector<uint8_t>>(input);
                if (moved->size() < block->size()) moved->resize(block->size());
                block = std::move(moved);
                point();
                break;
            }
            case 4: definition.complete = (choices() & 1) != 0; break;
            case 5: {
                const auto frames = static_cast<int32_t>(choices() % kLongestPull);
                const int32_t got = decompressor.decompressLost(destination.data(), frames);
                require(got >= 0 && got <= frames);
                break;
            }
            default: decompressor.attach(&definition, (choices() & 1) != 0, false); break;
        }
    }
    return 0;
}
