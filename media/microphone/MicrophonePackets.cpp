/*
 * Encodes a capture run's audible blocks into messages, each a header byte followed by data in the
 * codec that the core's format names, and passes them to the consumer. The Nellymoser and Speex
 * encoders are created at the first block that needs them and replaced when the format or rate no
 * longer fits. Speex settings are read from the core for every block, so changes to them apply
 * without a restart. One object serves one run and is called on the capture thread, so its codec
 * state has no lock of its own.
 */
#include "media/microphone/MicrophonePackets.h"

#include <speex/speex.h>
#include <speex/speex_preprocess.h>

#include <algorithm>
#include <cstring>

#include "media/codecs/G711.h"
#include "platform/os/Clocks.h"
#include "vm/builtins/RandomState.h"

namespace lumio::media {

namespace {

// Frames whose mean square is below this are taken as silence for the Speex encoder.
constexpr float kSpeexQuietPower = 3.0f;

}  // namespace

// The bit buffer is initialised here and reused for every Speex packet until the destructor frees
// it.
MicrophonePackets::MicrophonePackets(MicrophoneCore& core, MicrophoneConsumer& consumer)
    : core_(core), consumer_(consumer) {
    speex_bits_init(&bits_);
    // Every entry takes the noise of the same millisecond, so the table holds one value.
    noise_.fill(static_cast<int16_t>(vexcore::integerNoise(platform::getTimerMillis()) % 3));
}

MicrophonePackets::~MicrophonePackets() {
    (void)NellyEncoderDestroy(&nelly_);
    destroySpeex();
    speex_bits_destroy(&bits_);
}

// The encoder and preprocessor go together because the preprocessor is built for the encoder's
// frame size and rate. The null pointers make encodeSpeex() create a new pair.
void MicrophonePackets::destroySpeex() {
    if (speex_ != nullptr) speex_encoder_destroy(speex_);
    if (preprocess_ != nullptr) speex_preprocess_state_destroy(preprocess_);
    speex_ = nullptr;
    preprocess_ = nullptr;
}

bool MicrophonePackets::encodeNellymoser(const int16_t* samples, int32_t count, std::vector<uint8_t>& payload) {
    // A new format (a rate change) starts a new encoder.
    const uint32_t format = core_.format().format;
    if (nelly_ != nullptr && format != nellyFormat_) (void)NellyEncoderDestroy(&nelly_);
    if (nelly_ == nullptr && NellyEncoderCreate(&nelly_) != kNellyOk) return false;
    nellyFormat_ = format;
    std::array<int16_t, kNellySamplesPerBlock> pcm{};
    // Encodes whole blocks only: 512 samples give two, and 600 also give two, with the last 88
    // left out.
    for (int32_t at = 0; at + kNellySamplesPerBlock <= count; at += kNellySamplesPerBlock) {
        std::memcpy(pcm.data(), samples + at, sizeof(pcm));
        std::array<uint8_t, kNellyBytesPerBlock> coded{};
        NellyBlockIO io;
        io.pcm = pcm.data();
        io.coded = coded.data();
        io.codedSize = kNellyBytesPerBlock;
        (void)NellyEncode(nelly_, &io);
        payload.insert(payload.end(), coded.begin(), coded.end());
    }
    return true;
}

bool MicrophonePackets::encodeSpeex(const int16_t* samples, int32_t count, std::vector<uint8_t>& payload) {
    // For Speex, openDevice() has set rateKHz() to 8 or 16, which selects the narrowband or
    // wideband mode below.
    const int32_t rate = core_.rateKHz() * 1000;
    int quality = core_.encodeQuality();
    int vad = core_.enableVAD() ? 1 : 0;
    int suppression = core_.noiseSuppressionLevel();
    if (speex_ != nullptr) {
        int encoderRate = 0;
        speex_encoder_ctl(speex_, SPEEX_GET_SAMPLING_RATE, &encoderRate);
        // An encoder's mode is fixed when it is created, so another rate needs a new one.
        if (encoderRate != rate) destroySpeex();
    }
    if (speex_ == nullptr) {
        speex_ = speex_encoder_init(speex_lib_get_mode(rate == 8000 ? SPEEX_MODEID_NB : SPEEX_MODEID_WB));
        if (speex_ == nullptr) return false;
        speex_encoder_ctl(speex_, SPEEX_SET_QUALITY, &quality);
        int frameSize = 0;
        int samplingRate = 0;
        speex_encoder_ctl(speex_, SPEEX_GET_FRAME_SIZE, &frameSize);
        speex_encoder_ctl(speex_, SPEEX_GET_SAMPLING_RATE, &samplingRate);
        preprocess_ = speex_preprocess_state_init(frameSize, samplingRate);
        int on = 1;
        speex_preprocess_ctl(preprocess_, SPEEX_PREPROCESS_SET_DENOISE, &on);
        speex_preprocess_ctl(preprocess_, SPEEX_PREPROCESS_SET_DEREVERB, &on);
    }
    speex_encoder_ctl(speex_, SPEEX_SET_QUALITY, &quality);
    speex_encoder_ctl(speex_, SPEEX_SET_VAD, &vad);
    speex_preprocess_ctl(preprocess_, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &suppression);
    int frameSize = 0;
    speex_encoder_ctl(speex_, SPEEX_GET_FRAME_SIZE, &frameSize);
    // Without the reset, the frames of the previous packet would be sent again in front of the new
    // ones.
    speex_bits_reset(&bits_);
    std::vector<int16_t> frame(static_cast<size_t>(frameSize));
    const int32_t frames = core_.framesPerPacket();
    // The packet size can be raised on the player's thread before the device has reopened, so the
    // block's own length limits the loop too: 640 samples hold two frames of 320 even if four are
    // asked for.
    for (int32_t f = 0; f < frames && (f + 1) * frameSize <= count; ++f) {
        // The preprocessor changes samples in place, so it works on a copy and the capture buffer
        // stays as it was.
        std::copy_n(samples + f * frameSize, frameSize, frame.begin());
        if (suppression < 0) (void)speex_preprocess_run(preprocess_, frame.data());
        float power = 0;
        for (const int16_t value : frame) power += float(value) * float(value);
        // Measured after noise suppression. A frame of samples at 1 or -1 has a mean square of 1
        // and is replaced; one at 2 or -2 has 4 and is kept.
        if (power / float(frameSize) < kSpeexQuietPower) {
            std::copy_n(noise_.begin(), std::min<size_t>(frame.size(), noise_.size()), frame.begin());
        }
        speex_encode_int(speex_, frame.data(), &bits_);
    }
    const size_t header = payload.size();
    // Makes room for the packed bits behind the header byte already in the payload, then cuts the
    // payload to what was written.
    payload.resize(header + static_cast<size_t>(speex_bits_nbytes(&bits_)));
    const int written = speex_bits_write(&bits_, reinterpret_cast<char*>(payload.data() + header),
                                         static_cast<int>(payload.size() - header));
    payload.resize(header + static_cast<size_t>(std::max(written, 0)));
    return true;
}

// The header byte goes in first and the encoders append to it. If an encoder cannot be created, no
// message is sent for the block.
void MicrophonePackets::audibleBlock(const int16_t* samples, int32_t count, int32_t timestampMs) {
    const SoundDefinition format = core_.format();
    const uint32_t code = format.formatCode();
    StreamMessage message;
    message.timestampMs = timestampMs;
    message.payload.push_back(static_cast<uint8_t>(format.format));
    bool made = true;
    if (code == SoundDefinition::kNellymoser16k || code == SoundDefinition::kNellymoser8k ||
        code == SoundDefinition::kNellymoser) {
        made = encodeNellymoser(samples, count, message.payload);
    } else if (code == SoundDefinition::kAlaw || code == SoundDefinition::kUlaw) {
        // G.711 frames are 80 samples, 10 ms at 8 kHz. Two frames a packet give 160 coded bytes
        // after the header, or fewer when the block is shorter.
        const int32_t n = std::min(count, 80 * core_.framesPerPacket());
        for (int32_t i = 0; i < n; ++i) {
            message.payload.push_back(code == SoundDefinition::kAlaw ? linearToAlaw(samples[i])
                                                                     : linearToUlaw(samples[i]));
        }
    } else if (code == SoundDefinition::kSpeex) {
        made = encodeSpeex(samples, count, message.payload);
    } else {
        message.payload.clear();
    }
    if (made) consumer_.deliver(std::move(message));
}

// The payload has no header byte either, which sets this message apart from an encoded block. The
// stamp is that of the block that turned silent.
void MicrophonePackets::silenceBegan(int32_t timestampMs) {
    StreamMessage message;
    message.timestampMs = timestampMs;
    consumer_.deliver(std::move(message));
}

}  // namespace lumio::media
