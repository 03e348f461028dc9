#include "media/sound/VoiceTranscoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "media/sound/SoundDecompressors.h"

namespace lumio::media {

namespace {

// What each speech codec becomes: the PCM header, and the rates of its decoded samples and of the PCM.
struct TranscodeRule {
    uint32_t code;
    uint8_t pcmHeader;
    int64_t decodedRate;
    int64_t pcmRate;
};

constexpr uint8_t kPcm11025Mono16 = 0x06;
constexpr uint8_t kPcm22050Mono16 = 0x0A;

constexpr TranscodeRule kRules[] = {
    {SoundDefinition::kNellymoser8k, kPcm11025Mono16, 8000, 11025},
    {SoundDefinition::kNellymoser16k, kPcm22050Mono16, 16000, 22050},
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

}  // namespace

// Where a codec's stream stands between messages: the decoded samples and the PCM samples made so
// far, and the last decoded sample, which the first PCM samples of the next message lie after.
struct VoiceTranscoder::Resampling {
    int64_t decoded = 0;
    int64_t made = 0;
    int16_t lastDecoded = 0;

    // The PCM samples the message's decoded input completes, at the rule's rates: PCM sample j lies at
    // decoded position (j + 1) x decodedRate / pcmRate - 1, between its two nearest decoded samples, so
    // that n decoded samples in all make n x pcmRate / decodedRate (truncated) in all, whatever their
    // cut into messages.
    void resample(const TranscodeRule& rule, const std::vector<int16_t>& input, std::vector<uint8_t>& out) {
        const int64_t total = decoded + static_cast<int64_t>(input.size());
        const int64_t count = total * rule.pcmRate / rule.decodedRate - made;
        const size_t first = out.size();
        out.resize(first + static_cast<size_t>(count) * 2);
        // The decoded sample at a stream position: the last of the previous message just before this one's.
        const auto at = [&](int64_t position) {
            return position < decoded ? lastDecoded : input[static_cast<size_t>(position - decoded)];
        };
        for (int64_t i = 0; i < count; ++i) {
            const int64_t scaled = (made + i + 1) * rule.decodedRate;
            const int64_t position = scaled / rule.pcmRate - 1;
            const double fraction = static_cast<double>(scaled % rule.pcmRate) / static_cast<double>(rule.pcmRate);
            const double before = at(position);
            const double after = fraction > 0 ? at(position + 1) : before;
            const auto sample = static_cast<int16_t>(std::lround(before + (after - before) * fraction));
            std::memcpy(out.data() + first + size_t(i) * 2, &sample, 2);
        }
        if (!input.empty()) lastDecoded = input.back();
        decoded = total;
        made += count;
    }
};

struct VoiceTranscoder::Codec {
    uint32_t code;
    std::unique_ptr<SoundDecompressor> decoder;
    SoundDefinition sound;
    Resampling resampling;
};

// Room for every codec, so that no codec's sound record moves while its decoder points at it.
VoiceTranscoder::VoiceTranscoder() { codecs_.reserve(std::size(kRules)); }
VoiceTranscoder::~VoiceTranscoder() = default;

void VoiceTranscoder::reset() { codecs_.clear(); }

StreamMessage VoiceTranscoder::transcode(StreamMessage message) {
    if (message.payload.empty()) return message;
    const uint8_t header = message.payload[0];
    const TranscodeRule* rule = ruleFor(header >> 4);
    if (rule == nullptr) return message;
    auto codec = std::find_if(codecs_.begin(), codecs_.end(), [&](const Codec& c) { return c.code == rule->code; });
    const bool fresh = codec == codecs_.end();
    if (fresh) {
        codecs_.push_back({rule->code, createSoundDecompressor(rule->code), SoundDefinition{}, Resampling{}});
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
    message.payload.assign(1, rule->pcmHeader);
    codec->resampling.resample(*rule, decoded_, message.payload);
    return message;
}

}  // namespace lumio::media
