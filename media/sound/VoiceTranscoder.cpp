#include "media/sound/VoiceTranscoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "media/sound/SoundDecompressors.h"

namespace lumio::media {

namespace {

// What each speech codec becomes: the PCM header, and how many samples it makes of how many decoded
// (352 of a 256-sample Nellymoser block; the others by the ratio of their rates).
struct TranscodeRule {
    uint32_t code;
    uint8_t pcmHeader;
    int32_t decodedSamples;
    int32_t pcmSamples;
};

constexpr uint8_t kPcm11025Mono16 = 0x06;
constexpr uint8_t kPcm22050Mono16 = 0x0A;

constexpr TranscodeRule kRules[] = {
    {SoundDefinition::kNellymoser8k, kPcm11025Mono16, 256, 352},
    {SoundDefinition::kNellymoser16k, kPcm22050Mono16, 256, 352},
    {SoundDefinition::kAlaw, kPcm11025Mono16, 8000, 11025},
    {SoundDefinition::kUlaw, kPcm11025Mono16, 8000, 11025},
    {SoundDefinition::kSpeex, kPcm22050Mono16, 16000, 22050},
};

const TranscodeRule* ruleFor(uint32_t code) {
    for (const TranscodeRule& rule : kRules) {
        if (rule.code == code) return &rule;
    }
    return nullptr;
}

// Samples a pull asks for: within what the G.711 decoder serves at once.
constexpr int32_t kPullSamples = 320;

// count samples spread evenly over the input, each between its two nearest input samples.
void resampleLinear(const std::vector<int16_t>& input, int32_t count, uint8_t* out) {
    const double step = count > 0 ? static_cast<double>(input.size()) / count : 0;
    for (int32_t i = 0; i < count; ++i) {
        const double position = i * step;
        const auto at = static_cast<size_t>(position);
        const double fraction = position - static_cast<double>(at);
        const double next = at + 1 < input.size() ? input[at + 1] : input[at];
        const auto sample = static_cast<int16_t>(std::lround(input[at] + (next - input[at]) * fraction));
        std::memcpy(out + size_t(i) * 2, &sample, 2);
    }
}

}  // namespace

struct VoiceTranscoder::Codec {
    uint32_t code;
    std::unique_ptr<SoundDecompressor> decoder;
    SoundDefinition sound;
};

// Room for every codec, so that no codec's sound record moves while its decoder points at it.
VoiceTranscoder::VoiceTranscoder() { codecs_.reserve(std::size(kRules)); }
VoiceTranscoder::~VoiceTranscoder() = default;

StreamMessage VoiceTranscoder::transcode(StreamMessage message) {
    if (message.payload.empty()) return message;
    const uint8_t header = message.payload[0];
    const TranscodeRule* rule = ruleFor(header >> 4);
    if (rule == nullptr) return message;
    auto codec = std::find_if(codecs_.begin(), codecs_.end(), [&](const Codec& c) { return c.code == rule->code; });
    const bool fresh = codec == codecs_.end();
    if (fresh) {
        codecs_.push_back({rule->code, createSoundDecompressor(rule->code), SoundDefinition{}});
        codec = codecs_.end() - 1;
    }
    decoded_.clear();
    if (codec->decoder != nullptr && message.payload.size() > 1) {
        SoundDefinition& sound = codec->sound;
        sound.format = header;
        sound.data = message.payload.data() + 1;
        sound.dataLength = static_cast<int32_t>(message.payload.size() - 1);
        sound.sampleCount = SoundDefinition::kNoEnd;
        sound.complete = true;
        codec->decoder->attach(&sound, fresh, false);
        for (;;) {
            const size_t start = decoded_.size();
            decoded_.resize(start + kPullSamples);
            const int32_t got = codec->decoder->decompress(decoded_.data() + start, kPullSamples);
            decoded_.resize(start + static_cast<size_t>(std::max(got, 0)));
            if (got <= 0) break;
        }
        sound.data = nullptr;
        sound.dataLength = 0;
    }
    // The Nellymoser decoder serves whole blocks, so its count is 352 a block.
    const auto count =
        static_cast<int32_t>(static_cast<int64_t>(decoded_.size()) * rule->pcmSamples / rule->decodedSamples);
    message.payload.assign(1 + size_t(count) * 2, 0);
    message.payload[0] = rule->pcmHeader;
    if (count > 0) resampleLinear(decoded_, count, message.payload.data() + 1);
    return message;
}

}  // namespace lumio::media
