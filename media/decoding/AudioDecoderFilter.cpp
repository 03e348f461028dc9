#include "media/decoding/AudioDecoderFilter.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "media/video/filters/DecodeContext.h"
#include "media/video/filters/MediaSample.h"

namespace lumio {

namespace {

// Sound formats as the stream's audio tags give them (format number shifted left by 4).
constexpr int32_t kNellymoser16k = 64;
constexpr int32_t kNellymoser8k = 80;
constexpr int32_t kNellymoser = 96;
constexpr int32_t kAlaw = 112;
constexpr int32_t kUlaw = 128;
constexpr int32_t kFormat9 = 144;
constexpr int32_t kSpeex = 176;

// The voice codecs' buffer: 8192 units of 4 bytes.
constexpr int32_t kVoiceBufferUnits = 8192;
// 8000 Hz to 11025 Hz and 16000 Hz to 22050 Hz.
constexpr double kVoiceStretch = 1.378125;
// The frames a stream-mode sample is asked for when its format gives no count.
constexpr int32_t kUncountedFrames = 88200;

constexpr int32_t kSoundRates[4] = {5512, 11025, 22050, 44100};

bool isVoiceCodec(int32_t soundFormat) {
    switch (soundFormat) {
        case kNellymoser16k:
        case kNellymoser8k:
        case kNellymoser:
        case kAlaw:
        case kUlaw:
        case kSpeex: return true;
        default: return false;
    }
}

// Stretches frames of 16-bit samples to more frames in place (each output frame repeats the input
// frame at its time); from the last frame back, so that no input is overwritten before it is read.
void stretchInPlace(int16_t* samples, int32_t channels, int32_t framesIn, int32_t framesOut) {
    if (framesIn <= 0 || framesOut <= framesIn) return;
    for (int32_t out = framesOut - 1; out >= 0; --out) {
        const auto in = static_cast<int32_t>(int64_t{out} * framesIn / framesOut);
        for (int32_t c = 0; c < channels; ++c) samples[out * channels + c] = samples[in * channels + c];
    }
}

}  // namespace

AudioDecoderFilter* AudioDecoderFilter::create() { return new (std::nothrow) AudioDecoderFilter(); }

AudioDecoderFilter::~AudioDecoderFilter() { dropCurrentSample(); }

uint32_t AudioDecoderFilter::soundFlagsOf(int32_t sampleRate, uint8_t channels, uint8_t sampleBytes) {
    uint32_t flags = (channels != 1 ? 1u : 0u) | (sampleBytes != 1 ? 2u : 0u);
    switch (sampleRate) {
        case 5512:
        case 5513: break;
        case 11025: flags |= 4; break;
        case 22050: flags |= 8; break;
        default: flags |= 12; break;
    }
    return flags;
}

void AudioDecoderFilter::applySoundFlags(uint32_t flags, MediaFormat& format) {
    format.sampleRate = kSoundRates[(flags >> 2) & 3];
    format.channels = (flags & 1) != 0 ? 2 : 1;
    format.sampleBytes = (flags & 2) != 0 ? 2 : 1;
}

int32_t AudioDecoderFilter::decodedSamplesFor(int32_t soundFormat, uint32_t payloadBytes, int32_t inputFrameBytes,
                                              int32_t sampleRate) {
    switch (soundFormat >> 4) {
        case media::SoundDefinition::kPcmNative:
        case media::SoundDefinition::kPcmLittleEndian:
            return inputFrameBytes > 0 ? static_cast<int32_t>(payloadBytes / static_cast<uint32_t>(inputFrameBytes)) : 0;
        case media::SoundDefinition::kAdpcm: return sampleRate / 5512 * 256;
        case media::SoundDefinition::kNellymoser16k:
        case media::SoundDefinition::kNellymoser8k:
        case media::SoundDefinition::kNellymoser:
            return static_cast<int32_t>(std::min<uint32_t>(payloadBytes, INT32_MAX / 4) * 4);
        case media::SoundDefinition::kAlaw:
        case media::SoundDefinition::kUlaw: return 640;
        case media::SoundDefinition::kSpeex: return 2560;
        default: return -1;
    }
}

void AudioDecoderFilter::reserveBuffer(int32_t units) {
    if (bufferUnits_ >= units) return;
    buffer_.reset(new (std::nothrow) int16_t[static_cast<size_t>(units) * 2]);
    bufferUnits_ = buffer_ != nullptr ? units : 0;
}

bool AudioDecoderFilter::setFormats(const MediaFormat& in, MediaFormat& out) {
    if (in.kind != MediaFormat::kSoftwareDecoding) return false;
    dropCurrentSample();
    input_ = in;
    output_ = out;
    const uint32_t flags = soundFlagsOf(out.sampleRate, out.channels, out.sampleBytes);
    // A record that leaves the PCM format open (zeros) gets what the flags tell the decompressor.
    MediaFormat flagged;
    applySoundFlags(flags, flagged);
    if (output_.sampleRate <= 0) output_.sampleRate = flagged.sampleRate;
    if (output_.channels == 0) output_.channels = flagged.channels;
    if (output_.sampleBytes == 0) output_.sampleBytes = flagged.sampleBytes;
    decompressor_ = decompressors_.get(static_cast<uint32_t>(in.audioFormat), true);
    const int32_t format = in.audioFormat;
    switch (format) {
        case kNellymoser16k: output_.sampleRate = 22050; break;
        case kNellymoser8k: output_.sampleRate = 11025; break;
        case kAlaw:
        case kUlaw: output_.stretched = true, output_.sampleRate = 11025; break;
        case kSpeex: output_.stretched = true, output_.sampleRate = 22050; break;
        case kFormat9: output_.sampleBytes = 2; break;
        case AudioDecoderFilter::kAacFormat: output_.sampleRate = 44100, output_.channels = 2, output_.sampleBytes = 2; break;
        // PCM comes out as it is stored: 8-bit data stays 8-bit.
        case media::SoundDefinition::kPcmNative << 4:
        case media::SoundDefinition::kPcmLittleEndian << 4: break;
        default: output_.sampleBytes = 2; break;
    }
    if (isVoiceCodec(format)) {
        // The voice codecs decode mono 16-bit samples whatever the stream announces.
        output_.channels = 1;
        output_.sampleBytes = 2;
        reserveBuffer(kVoiceBufferUnits);
    }
    frameBytes_ = output_.channels * output_.sampleBytes;
    reset_ = true;
    loaded_ = false;
    available_ = 0;
    position_ = 0;
    definition_ = media::SoundDefinition{};
    definition_.format = static_cast<uint32_t>(format) | flags;
    out = output_;
    return decompressor_ != nullptr;
}

bool AudioDecoderFilter::changeFormat(const MediaFormat& in, MediaFormat& out) { return setFormats(in, out); }

bool AudioDecoderFilter::pushSample(MediaSample* sample, bool /*wait*/) {
    if (loaded_ || decompressor_ == nullptr) return false;
    // The host reconfigured the filter for the new format before handing the change on.
    if (sample->kind() == MediaSample::kAudioFormatChange) {
        sample->release();
        return true;
    }
    dropCurrentSample();
    current_ = sample;
    const uint32_t header = std::min(static_cast<uint32_t>(std::max(sample->headerBytes(), 0)), sample->length());
    definition_.data = sample->data() + header;
    definition_.dataLength = static_cast<int32_t>(sample->length() - header);
    // Only MP3 decodes on from the sample before (its frames reach back into earlier data); the
    // other decompressors start each sample's data at its beginning.
    const bool continues = input_.audioFormat >> 4 == media::SoundDefinition::kMp3;
    decompressor_->attach(&definition_, reset_ || !continues, true);
    reset_ = false;
    loaded_ = true;
    return true;
}

void AudioDecoderFilter::dropCurrentSample() {
    if (current_ != nullptr) current_->release();
    current_ = nullptr;
    loaded_ = false;
}

int32_t AudioDecoderFilter::currentSampleFrames() const {
    if (current_ == nullptr) return -1;
    return decodedSamplesFor(input_.audioFormat, static_cast<uint32_t>(definition_.dataLength),
                             definition_.bytesPerFrame(), output_.sampleRate);
}

bool AudioDecoderFilter::blockMode() const { return isVoiceCodec(input_.audioFormat); }

bool AudioDecoderFilter::pullAudio(PcmPull& pull) {
    pull.written = 0;
    if (reset_ || !loaded_ || decompressor_ == nullptr) return false;
    return blockMode() ? pullBlock(pull) : pullStream(pull);
}

bool AudioDecoderFilter::pullBlock(PcmPull& pull) {
    if (available_ == 0) {
        const int32_t frames = currentSampleFrames();
        position_ = 0;
        // A sample whose PCM would not fit the buffer is dropped without output.
        if (frames < 0 || int64_t{frameBytes_} * frames > bufferUnits_) {
            dropCurrentSample();
            return true;
        }
        const int32_t produced = decompressor_->decompress(buffer_.get(), frames);
        if (produced <= 0) {
            dropCurrentSample();
            return true;
        }
        int32_t shown = produced;
        if (input_.audioFormat != kNellymoser) {
            shown = static_cast<int32_t>(produced * kVoiceStretch);
            stretchInPlace(buffer_.get(), output_.channels, produced, shown);
        }
        available_ = frameBytes_ * shown;
    }
    const int32_t count = std::min(pull.capacity, available_ - position_);
    std::memcpy(pull.buffer, reinterpret_cast<const uint8_t*>(buffer_.get()) + position_, static_cast<size_t>(count));
    position_ += count;
    pull.written = count;
    pull.timestampMs = current_ != nullptr ? current_->timestamp() : 0;
    if (position_ >= available_) {
        dropCurrentSample();
        available_ = position_ = 0;
    }
    return true;
}

bool AudioDecoderFilter::pullStream(PcmPull& pull) {
    int32_t frames = currentSampleFrames();
    if (frames < 0) frames = kUncountedFrames;
    const int32_t request = std::max(std::min(pull.capacity / frameBytes_, frames - position_ / frameBytes_), 0);
    // The decompressors write whole 16-bit samples; 8-bit PCM is copied byte for byte.
    const int32_t produced = decompressor_->decompress(reinterpret_cast<int16_t*>(pull.buffer), request);
    pull.written = frameBytes_ * produced;
    // The decompressors give no times: the sample's time and the frames before in it.
    const int32_t rate = std::max(output_.sampleRate, 1);
    pull.timestampMs = current_->timestamp() + static_cast<int32_t>(int64_t{position_} * 1000 / frameBytes_ / rate);
    position_ += pull.written;
    if (produced != 0) return true;
    // Nothing more from this sample.
    dropCurrentSample();
    position_ = 0;
    return false;
}

void AudioDecoderFilter::flush(int32_t /*resumeMs*/) {
    if (decompressor_ == nullptr || reset_) return;
    dropCurrentSample();
    reset_ = true;
    available_ = position_ = 0;
}

void AudioDecoderFilter::endOfStream() {
    if (input_.sink != nullptr) input_.sink->endOfStream(DecodeEventSink::kAudioEnded);
}

}  // namespace lumio
