#include "media/sound/StreamAudioPlayer.h"

#include <speex/speex_jitter.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "media/microphone/VoiceProcessingOutput.h"
#include "media/sound/SoundDecompressors.h"
#include "platform/os/Clocks.h"
#include "platform/system/CriticalSectionLock.h"

namespace lumio::media {

using platform::AudioPacket;
using platform::CriticalSectionLock;

namespace {

// The jitter buffer's delay step at creation and for G.711, and for Speex.
constexpr int32_t kG711JitterStep = 20;
constexpr int32_t kSpeexJitterStep = 10;
// The largest speech packet the jitter buffer hands back.
constexpr size_t kJitterPacketBytes = 4096;
// A queue this much longer than the estimate is played faster.
constexpr double kCatchUpQueueRatio = 1.2;

bool isG711FormatCode(uint32_t code) { return code == SoundDefinition::kAlaw || code == SoundDefinition::kUlaw; }

// A transform that sends the channels apart: mono played as it is would lose it.
bool pans(const SoundXform& transform) {
    return transform.rightToLeft != 0 || transform.leftToRight != 0 || transform.leftToLeft != transform.rightToRight;
}

// Spreads frames of 16-bit mono samples, in place, into both channels of stereo frames.
void widenToStereo(int16_t* samples, int32_t frames) {
    for (int32_t i = frames - 1; i >= 0; --i) {
        samples[2 * i + 1] = samples[i];
        samples[2 * i] = samples[i];
    }
}

}  // namespace

StreamAudioPlayer::StreamAudioPlayer(platform::HostAudioOutput& host, platform::AudioSession& session)
    : host_(host), session_(session), voiceData_(kJitterPacketBytes) {
    format_.format = kInitialHeader;
    format_.samplesPerBlock = kInitialFrameSamples;
    CriticalSectionLock guard(jitterLock_);
    makeJitterBuffer(kG711JitterStep);
}

StreamAudioPlayer::~StreamAudioPlayer() {
    active_ = false;
    stop(true);
    {
        CriticalSectionLock guard(jitterLock_);
        destroyJitterBuffer();
    }
    releaseFreeBlocks();
}

int32_t StreamAudioPlayer::frameSamplesFor(uint8_t header, int32_t payloadLength, int32_t previous) {
    return SoundDefinition::streamBlockSamples(header, payloadLength, previous, kVoiceUnits, kVoiceRateKHz);
}

uint32_t StreamAudioPlayer::outputRateFor(uint8_t header) {
    return static_cast<uint32_t>(SoundDefinition::streamRateOf(header));
}

bool StreamAudioPlayer::isSpeechCode(uint32_t code) {
    return isG711FormatCode(code) || code == SoundDefinition::kSpeex;
}

uint32_t StreamAudioPlayer::outputRate() const { return outputRateFor(static_cast<uint8_t>(format_.format)); }

bool StreamAudioPlayer::isVoice() const { return voiceMode_ || isSpeechCode(format_.formatCode()); }

void StreamAudioPlayer::setVoiceMode(bool voiceMode) {
    CriticalSectionLock guard(blockLock_);
    voiceMode_ = voiceMode;
}

void StreamAudioPlayer::setNativeVoice(bool nativeVoice) {
    CriticalSectionLock guard(blockLock_);
    nativeVoice_ = nativeVoice;
}

uint32_t StreamAudioPlayer::formatWord() const { return decodedFormatWord() | (stereoOut_ ? 0x1 : 0x0); }

uint32_t StreamAudioPlayer::decodedFormatWord() const {
    // Everything but raw PCM comes out of its decoder as 16-bit samples; the codecs as mono.
    const uint32_t code = format_.formatCode();
    const uint32_t header = format_.format & 0xFF;
    if (code == SoundDefinition::kPcmNative || code == SoundDefinition::kPcmLittleEndian) return header;
    if (code == SoundDefinition::kAdpcm || code == SoundDefinition::kMp3) return header | 0x2;
    return (header & 0xFC) | 0x2;
}

int32_t StreamAudioPlayer::bytesPerFrame() const { return SoundDefinition::bytesPerFrameOf(formatWord()); }

int32_t StreamAudioPlayer::durationMs(int32_t frames) const {
    return static_cast<int32_t>(int64_t{frames} * 1000 / std::max<uint32_t>(outputRate(), 1));
}

int64_t StreamAudioPlayer::heldFrames() const {
    return output_ ? output_->heldBytes() / std::max(bytesPerFrame(), 1) : 0;
}

int32_t StreamAudioPlayer::bufferedMsOf(int64_t heldBytes) const {
    const int64_t frames = heldBytes / std::max(bytesPerFrame(), 1);
    return static_cast<int32_t>(frames * 1000 / std::max<uint32_t>(outputRate(), 1));
}

int32_t StreamAudioPlayer::bufferedMs() const { return bufferedMsOf(output_ ? output_->heldBytes() : 0); }

int32_t StreamAudioPlayer::coverMs() const { return bufferedMsOf(output_ ? output_->coverBytes() : 0); }

int32_t StreamAudioPlayer::skipMs() const {
    CriticalSectionLock guard(formatLock_);
    return skipMs_;
}

bool StreamAudioPlayer::priming() const {
    CriticalSectionLock guard(formatLock_);
    return priming_;
}

bool StreamAudioPlayer::isPlaying() const {
    // The output's count first: its pulls take the output's lock before the player's.
    const bool buffered = heldFrames() > 0;
    CriticalSectionLock guard(formatLock_);
    return !starting_ && buffered;
}

int32_t StreamAudioPlayer::currentTime() {
    const int64_t held = output_ ? output_->heldBytes() : 0;
    const bool flowing = held > 0 && output_->isRunning() && !output_->stalled();
    const bool voice = isVoice();
    CriticalSectionLock guard(formatLock_);
    if (starting_) return lastTimeMs_;
    if (!voice) {
        // The time is within the oldest block left, or the end of the last heard.
        forgetHeardBlocks(held);
        if (!heldBlocks_.empty()) {
            const HeldBlock& playing = heldBlocks_.front();
            const auto played = static_cast<double>(heldBlockBytes_ - held);
            lastTimeMs_ = static_cast<int32_t>(playing.timestampMs + playing.sourceMs * played / double(playing.bytes));
        }
        return lastTimeMs_;
    }
    if (!flowing) {
        // Stalled: the time stands, and goes on from there once audio plays again.
        startKnown_ = false;
        return lastTimeMs_;
    }
    const auto now = static_cast<int64_t>(platform::getTimerMillis());
    if (!startKnown_) {
        baseTimeMs_ = lastTimeMs_;
        startClockMs_ = now;
        startKnown_ = true;
    }
    lastTimeMs_ = static_cast<int32_t>(baseTimeMs_ + now - startClockMs_);
    return lastTimeMs_;
}

void StreamAudioPlayer::forgetHeardBlocks(int64_t heldBytes) {
    while (!heldBlocks_.empty() && heldBlockBytes_ - heldBlocks_.front().bytes >= heldBytes) {
        const HeldBlock& heard = heldBlocks_.front();
        lastTimeMs_ = static_cast<int32_t>(heard.timestampMs + heard.sourceMs);
        heldBlockBytes_ -= heard.bytes;
        heldBlocks_.pop_front();
    }
}

uint8_t StreamAudioPlayer::header() const { return static_cast<uint8_t>(format_.format); }

int32_t StreamAudioPlayer::frameSamples() const { return format_.samplesPerBlock; }

uint32_t StreamAudioPlayer::estimate() const { return estimator_.estimate(); }

int32_t StreamAudioPlayer::jitterStep() const {
    CriticalSectionLock guard(jitterLock_);
    return jitterStep_;
}

int32_t StreamAudioPlayer::jitterBuffersMade() const {
    CriticalSectionLock guard(jitterLock_);
    return jitterBuffersMade_;
}

void StreamAudioPlayer::setGlobalTransform(const SoundXform& transform) {
    CriticalSectionLock guard(blockLock_);
    globalTransform_ = transform;
}

int32_t StreamAudioPlayer::playMessage(StreamMessage message, const SoundXform* transform) {
    CriticalSectionLock blockGuard(blockLock_);
    // The trailer is no audio: it comes off before anything counts the payload.
    SoundXform carried;
    // (An empty message is a pause whatever its stream.)
    if (message.streamId == kTransformTrailerStream && !message.payload.empty()) {
        // One too short for its trailer holds nothing to play.
        if (message.payload.size() < 1 + kTransformTrailerBytes) return durationMs(format_.samplesPerBlock);
        const auto trailer = message.payload.end() - ptrdiff_t{kTransformTrailerBytes};
        // Five little-endian 32-bit words.
        int32_t words[5];
        for (size_t index = 0; index < 5; ++index) {
            const uint8_t* bytes = &trailer[ptrdiff_t(4 * index)];
            words[index] = static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 |
                                                uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
        }
        carried = SoundXform{words[0], words[1], words[2], words[3], words[4]};
        message.payload.erase(trailer, message.payload.end());
        if (transform == nullptr) transform = &carried;
    }
    if (!nativeVoice_) message = transcoder_.transcode(std::move(message));
    const int32_t payloadLength = std::max<int32_t>(static_cast<int32_t>(message.payload.size()) - 1, 0);
    const uint8_t header = message.payload.empty() ? this->header() : message.payload[0];
    const int32_t frames = frameSamplesFor(header, payloadLength, format_.samplesPerBlock);
    const auto duration = static_cast<int32_t>(int64_t{frames} * 1000 / std::max<uint32_t>(outputRateFor(header), 1));
    if (!active_) return duration;

    // An empty message: the stream paused. What is queued plays out (speech: what the jitter buffer
    // holds too); the next audio primes again, and the next speech starts a talk spurt.
    if (message.payload.empty()) {
        estimator_.closeSegment();
        const bool held = heldFrames() > 0;
        bool voiceWaiting = false;
        {
            CriticalSectionLock guard(jitterLock_);
            spurtEnded_ = true;
            voiceWaiting = voicePacketsWaiting() > 0;
        }
        if (held || voiceWaiting) {
            startOutput();
        } else {
            // The output stops, or its silence would play each new block at once and priming would
            // never fill up to the estimate.
            dropOutput();
            restartPriming();
        }
        catchUp_ = StreamStretcher{};
        pendingSourceMs_ = 0;
        catchUpMade_ = false;
        return durationMs(format_.samplesPerBlock);
    }

    // Catching up: media is dropped until the skip is used up.
    const bool speech = voiceMode_ || isSpeechCode(header >> 4);
    const int64_t heldBytesNow = output_ ? output_->heldBytes() : 0;
    const int32_t bufferedMsNow = bufferedMsOf(heldBytesNow);
    {
        CriticalSectionLock guard(formatLock_);
        // Each message lets go of the blocks heard since the last, whether or not the time is asked.
        forgetHeardBlocks(heldBytesNow);
        if (skipMs_ >= 1) {
            skipMs_ -= duration;
            return duration;
        }
        // Piled up to the maximum: the excess over the estimate goes, this message first.
        if (!speech && int64_t{bufferedMsNow} >= int64_t{BufferEstimator::kMaximumMs}) {
            skipMs_ = static_cast<int32_t>(BufferEstimator::kMaximumMs - estimator_.estimate()) - duration;
            return duration;
        }
    }
    // A five-byte message of these headers carries no audio.
    if (message.payload.size() == 5 && (header == 0x0B || header == 0x0F)) return duration;
    if (header != this->header()) changeFormat(header);
    format_.samplesPerBlock = frames;
    const SoundXform shaping =
        transform != nullptr ? SoundXform::concat(globalTransform_, *transform) : globalTransform_;
    // Panned mono plays in stereo from here on; what the mono output held goes with it.
    if (!stereoOut_ && pans(shaping) && (decodedFormatWord() & 0x3) == 0x2) {
        stop(false);
        stereoOut_ = true;
    }
    {
        // The stream time the next start plays from.
        CriticalSectionLock guard(formatLock_);
        if (starting_ && !startTimeNoted_) {
            startTimestampMs_ = message.timestampMs;
            startTimeNoted_ = true;
        }
    }
    estimator_.addSample(platform::getTimerMillis(), message.timestampMs, duration);

    // Other than speech (which starts its output itself), an output that stopped starts again.
    if (!speech && output_ && outputStarted_ && !output_->isRunning()) startOutput();
    if (speech) {
        {
            CriticalSectionLock guard(jitterLock_);
            if (!decoder_) decoder_ = createSoundDecompressor(format_.formatCode());
            voiceTransform_ = shaping;
        }
        putVoice(message);
        return duration;
    }
    if (!decoder_) decoder_ = createSoundDecompressor(format_.formatCode());
    if (!decoder_) return duration;
    // Raw PCM starts from each message's beginning; the codecs go on from the last message's state.
    const uint32_t code = format_.formatCode();
    const bool restart =
        decoderFresh_ || code == SoundDefinition::kPcmNative || code == SoundDefinition::kPcmLittleEndian;
    nextBlockMs_ = message.timestampMs - pendingSourceMs_;
    format_.data = message.payload.data() + 1;
    format_.dataLength = payloadLength;
    format_.sampleCount = SoundDefinition::kNoEnd;
    format_.complete = true;
    decoder_->attach(&format_, restart, false);
    decoderFresh_ = false;
    blockTransform_ = shaping;
    (void)decodeMessage();
    format_.data = nullptr;
    format_.dataLength = 0;
    return duration;
}

void StreamAudioPlayer::changeFormat(uint8_t header) {
    const uint32_t oldCode = format_.formatCode();
    const uint32_t newCode = header >> 4;
    stop(true);
    format_.initStreamFormat(header, kVoiceUnits, kVoiceRateKHz);
    // Speex and G.711 want jitter buffers of different steps.
    const bool speexAndG711 = (oldCode == SoundDefinition::kSpeex && isG711FormatCode(newCode)) ||
                              (isG711FormatCode(oldCode) && newCode == SoundDefinition::kSpeex);
    if (speexAndG711) {
        CriticalSectionLock guard(jitterLock_);
        destroyJitterBuffer();
        makeJitterBuffer(newCode == SoundDefinition::kSpeex ? kSpeexJitterStep : kG711JitterStep);
    }
    estimator_.restartSlot();
}

void StreamAudioPlayer::stop(bool flush) {
    // The output goes first: it gives its waiting blocks back, and no pull runs after it.
    dropOutput();
    restartPriming();
    {
        CriticalSectionLock guard(formatLock_);
        skipMs_ = 0;
    }
    {
        CriticalSectionLock guard(jitterLock_);
        decoder_.reset();
        concealedInRow_ = 0;
        if (flush && jitterBuffer_ != nullptr) jitter_buffer_reset(jitterBuffer_);
    }
    decoderFresh_ = true;
    catchUp_ = StreamStretcher{};
    pendingSourceMs_ = 0;
    catchUpMade_ = false;
    if (flush) {
        transcoder_.reset();
        stereoOut_ = false;
        format_ = SoundDefinition{};
        format_.format = kInitialHeader;
        format_.samplesPerBlock = kInitialFrameSamples;
    }
}

void StreamAudioPlayer::restartPriming() {
    CriticalSectionLock guard(formatLock_);
    starting_ = true;
    priming_ = true;
    startTimeNoted_ = false;
}

void StreamAudioPlayer::makeJitterBuffer(int32_t step) {
    jitterBuffer_ = jitter_buffer_init(step);
    jitterStep_ = step;
    ++jitterBuffersMade_;
}

void StreamAudioPlayer::destroyJitterBuffer() {
    if (jitterBuffer_ != nullptr) jitter_buffer_destroy(jitterBuffer_);
    jitterBuffer_ = nullptr;
}

void StreamAudioPlayer::dropOutput() {
    output_.reset();
    CriticalSectionLock guard(formatLock_);
    heldBlocks_.clear();
    heldBlockBytes_ = 0;
    queuedSamples_ = 0;
}

std::unique_ptr<platform::SpeakerOutput> StreamAudioPlayer::makeOutput() {
    const bool voiceProcessing = voiceProcessingOutput_;
    outputIsVoiceProcessing_ = voiceProcessing;
    if (voiceProcessing) return std::make_unique<VoiceProcessingOutput>(*this, host_);
    return platform::createQueueOutput(*this, host_, session_);
}

bool StreamAudioPlayer::playsThroughVoiceProcessing() const { return output_ && outputIsVoiceProcessing_; }

void StreamAudioPlayer::noteHandedOver(AudioPacket& packet, int32_t frames, int32_t timestampMs) {
    packet.timestampMs = timestampMs;
    CriticalSectionLock guard(formatLock_);
    queuedSamples_ += frames;
    starved_ = false;
}

void StreamAudioPlayer::bufferPlayed(AudioPacket& packet) {
    // A packet given back unfilled (a pull that found nothing) played nothing.
    if (packet.size() <= 0) return;
    const int32_t frames = packet.size() / std::max(bytesPerFrame(), 1);
    const bool speech = isSpeechCode(format_.formatCode());
    const auto now = static_cast<int32_t>(platform::getTimerMillis());
    CriticalSectionLock guard(formatLock_);
    queuedSamples_ -= frames;
    playPositionMs_ = packet.timestampMs;
    playedAtMs_ = now;
    // Run dry; speech never is, its jitter buffer conceals the gaps.
    if (queuedSamples_ <= 0 && !speech) {
        starved_ = true;
        playPositionMs_ = 0;
    }
}

int32_t StreamAudioPlayer::queuedSamples() const {
    CriticalSectionLock guard(formatLock_);
    return queuedSamples_;
}

int32_t StreamAudioPlayer::playPosition() const {
    CriticalSectionLock guard(formatLock_);
    return playPositionMs_;
}

int32_t StreamAudioPlayer::playedAt() const {
    CriticalSectionLock guard(formatLock_);
    return playedAtMs_;
}

bool StreamAudioPlayer::starved() const {
    CriticalSectionLock guard(formatLock_);
    return starved_;
}

void StreamAudioPlayer::startOutput() {
    // An output stopped by an interruption it could not come back from plays nothing more; what it
    // held goes with it.
    if (output_ && outputStarted_ && !output_->isRunning()) dropOutput();
    if (!output_) {
        output_ = makeOutput();
        outputStarted_ = false;
    }
    {
        CriticalSectionLock guard(formatLock_);
        if (starting_) {
            // Heard from now on: the stream time of the first message queued since the last start.
            baseTimeMs_ = startTimestampMs_;
            startClockMs_ = static_cast<int64_t>(platform::getTimerMillis());
            startKnown_ = true;
        }
        starting_ = false;
        priming_ = false;
    }
    (void)output_->start();
    outputStarted_ = true;
}

int32_t StreamAudioPlayer::decodeMessage() {
    // Every block the message holds; a decoder that keeps producing stops at a bound of the data.
    const int64_t bound = int64_t{format_.dataLength} * 8 + 4096;
    int64_t total = 0;
    while (total <= bound) {
        const int32_t frames = decodeBlock();
        if (frames <= 0) break;
        total += frames;
    }
    return static_cast<int32_t>(total);
}

int32_t StreamAudioPlayer::decodeBlock() {
    const int32_t frames = std::max(format_.samplesPerBlock, 1);
    const int32_t frameBytes = bytesPerFrame();
    const int32_t channels = (formatWord() & 1) != 0 ? 2 : 1;
    decoded_.resize(static_cast<size_t>(frames) * static_cast<size_t>(frameBytes) / 2 + 1);
    const int32_t got = decoder_->decompress(decoded_.data(), frames);
    if (got <= 0) return 0;
    if (stereoOut_) widenToStereo(decoded_.data(), got);
    SoundXform::apply(decoded_.data(), got, formatWord(), blockTransform_);

    // A queue well beyond the estimate plays faster; once stretching, it goes on at speed 1 so that
    // nothing the stretcher holds is lost.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(decoded_.data());
    int32_t keptFrames = got;
    const bool sixteenBit = frameBytes == 2 * channels;
    const bool longQueue = coverMs() > kCatchUpQueueRatio * estimator_.estimate();
    if (sixteenBit && (longQueue || catchUpMade_)) {
        keptFrames = catchUp_.process(decoded_.data(), got, channels, static_cast<int32_t>(outputRate()),
                                      longQueue ? kCatchUpFactor : 0, stretched_);
        catchUpMade_ = true;
        bytes = reinterpret_cast<const uint8_t*>(stretched_.data());
    }
    // The source time of frames the stretcher keeps goes with the next block it gives.
    pendingSourceMs_ += got * 1000.0 / std::max<uint32_t>(outputRate(), 1);
    if (keptFrames == 0) return got;
    const int32_t size = keptFrames * frameBytes;
    AudioPacket* block = takeBlock(std::max(frames * frameBytes + kBlockSlackBytes, size));
    std::memcpy(block->data(), bytes, static_cast<size_t>(size));
    block->setSize(size);
    if (!output_) {
        output_ = makeOutput();
        outputStarted_ = false;
    }
    noteHandedOver(*block, keptFrames, static_cast<int32_t>(nextBlockMs_));
    {
        CriticalSectionLock guard(formatLock_);
        heldBlocks_.push_back(HeldBlock{nextBlockMs_, pendingSourceMs_, size});
        heldBlockBytes_ += size;
        nextBlockMs_ += pendingSourceMs_;
        pendingSourceMs_ = 0;
    }
    output_->enqueuePacket(block);
    if (priming() && coverMs() >= static_cast<int32_t>(estimator_.estimate())) startOutput();
    return got;
}

void StreamAudioPlayer::putVoice(const StreamMessage& message) {
    {
        CriticalSectionLock guard(jitterLock_);
        jitterSpanMs_ = std::max(1, durationMs(format_.samplesPerBlock));
        // A new talk spurt starts the jitter buffer afresh, as at the first packet: its clock would
        // otherwise stand at the end of the last spurt, and the gap would be played as missing packets
        // until it gave up and reset, dropping the new spurt's first packets.
        if (startsTalkSpurt(message.timestampMs)) {
            jitter_buffer_reset(jitterBuffer_);
            concealedInRow_ = 0;
        }
        spurtEnded_ = false;
        JitterBufferPacket packet{};
        packet.data = const_cast<char*>(reinterpret_cast<const char*>(message.payload.data() + 1));
        packet.len = static_cast<spx_uint32_t>(std::min(message.payload.size() - 1, kJitterPacketBytes));
        packet.timestamp = static_cast<spx_uint32_t>(message.timestampMs);
        packet.span = static_cast<spx_uint32_t>(jitterSpanMs_);
        jitter_buffer_put(jitterBuffer_, &packet);
    }
    // Speech starts at once: the jitter buffer does the buffering.
    if (!output_ || !output_->isRunning()) {
        startOutput();
    } else {
        CriticalSectionLock guard(formatLock_);
        priming_ = false;
    }
}

int32_t StreamAudioPlayer::voicePacketsWaiting() const {
    spx_int32_t available = 0;
    if (jitterBuffer_ != nullptr) jitter_buffer_ctl(jitterBuffer_, JITTER_BUFFER_GET_AVAILABLE_COUNT, &available);
    return available;
}

bool StreamAudioPlayer::startsTalkSpurt(int32_t timestampMs) const {
    // Packets still waiting belong to the spurt being played. Once they ran out, a pause message ended
    // the spurt, or a packet too far from the time the jitter buffer is at (beyond what concealment
    // makes up) starts a new one; a packet a little out of order does not.
    if (voicePacketsWaiting() > 0) return false;
    const int64_t distance = std::abs(int64_t{timestampMs} - voiceClockMs_);
    return spurtEnded_ || distance > int64_t{kMaxConcealed} * jitterSpanMs_;
}

int32_t StreamAudioPlayer::fillPacket(AudioPacket& packet) {
    if (!isVoice()) return 0;
    int32_t timestampMs = 0;
    const int32_t bytes = decodeVoice(packet, timestampMs);
    if (bytes > 0) noteHandedOver(packet, bytes / std::max(bytesPerFrame(), 1), timestampMs);
    return bytes;
}

int32_t StreamAudioPlayer::decodeVoice(AudioPacket& packet, int32_t& timestampMs) {
    CriticalSectionLock guard(jitterLock_);
    if (jitterBuffer_ == nullptr || !decoder_) return 0;
    const int32_t frameBytes = bytesPerFrame();
    // Decoded frames are mono where the output plays them in stereo, spread as they come.
    const int32_t decodedFrameBytes = SoundDefinition::bytesPerFrameOf(decodedFormatWord());
    const auto spanFrames = static_cast<int32_t>(int64_t{jitterSpanMs_} * outputRate() / 1000);
    const int32_t room = packet.capacity() / frameBytes;
    int32_t written = 0;
    while (spanFrames > 0 && written + spanFrames <= room) {
        // Frames are whole samples of the output's layout, so the 16-bit ones stay aligned.
        // Nothing buffered: the pull answers what it has. Concealing here would move the jitter
        // buffer's clock ahead of the packets on their way (the output asks for several buffers at
        // once as it starts), so that they would come too late and be dropped.
        if (voicePacketsWaiting() == 0) break;
        auto* out = reinterpret_cast<int16_t*>(packet.data() + ptrdiff_t{written} * frameBytes);
        JitterBufferPacket got{};
        got.data = reinterpret_cast<char*>(voiceData_.data());
        got.len = static_cast<spx_uint32_t>(voiceData_.size());
        spx_int32_t offset = 0;
        const int status = jitter_buffer_get(jitterBuffer_, &got, jitterSpanMs_, &offset);
        if (status == JITTER_BUFFER_OK) voiceClockMs_ = static_cast<int32_t>(got.timestamp);
        if (written == 0) timestampMs = voiceClockMs_;
        voiceClockMs_ += jitterSpanMs_;
        int32_t frames = 0;
        if (status == JITTER_BUFFER_OK) {
            voicePacket_.format = format_.format;
            voicePacket_.data = voiceData_.data();
            voicePacket_.dataLength = static_cast<int32_t>(got.len);
            decoder_->attach(&voicePacket_, true, false);
            frames = std::max(decoder_->decompress(out, room - written), 0);
            concealedInRow_ = 0;
        } else if (status == JITTER_BUFFER_INSERTION) {
            frames = concealVoice(out, spanFrames, decodedFrameBytes);
        } else if (concealedInRow_ < kMaxConcealed) {
            frames = concealVoice(out, spanFrames, decodedFrameBytes);
            ++concealedInRow_;
        } else {
            // A gap too long to make up: silence, while the clock moves past it.
            std::memset(out, 0, static_cast<size_t>(spanFrames) * static_cast<size_t>(frameBytes));
            frames = spanFrames;
        }
        shapeVoice(out, frames);
        jitter_buffer_tick(jitterBuffer_);
        if (frames <= 0) break;
        written += frames;
    }
    const auto now = static_cast<int64_t>(platform::getTimerMillis());
    if (written > 0) {
        lastVoiceAtMs_ = now;
    } else if (voicePacketsWaiting() == 0 && (spurtEnded_ || now - lastVoiceAtMs_ > int64_t{kMaxConcealed} * jitterSpanMs_)) {
        // The talk spurt is over (a pause message, or no packet for longer than concealment would make
        // up): what the decoder still holds back (G.711's concealer delays its output) plays now, so
        // that the spurt's last samples are heard too. A shorter wait is the network's: the held
        // samples go on with the next packet.
        auto* out = reinterpret_cast<int16_t*>(packet.data());
        written = std::max(decoder_->releaseHeld(out, room), 0);
        shapeVoice(out, written);
        timestampMs = voiceClockMs_;
    }
    return written * frameBytes;
}

void StreamAudioPlayer::shapeVoice(int16_t* frames, int32_t count) {
    // Decoded, concealed and released speech alike take the stream's transform.
    if (stereoOut_) widenToStereo(frames, count);
    SoundXform::apply(frames, count, formatWord(), voiceTransform_);
}

int32_t StreamAudioPlayer::concealVoice(int16_t* destination, int32_t frames, int32_t frameBytes) {
    // Only the 16-bit mono codecs conceal; the rest of the span is silence.
    int32_t made = 0;
    while (frameBytes == 2 && made < frames) {
        const int32_t more = decoder_->decompressLost(destination + made, frames - made);
        if (more <= 0) break;
        made += more;
    }
    auto* bytes = reinterpret_cast<uint8_t*>(destination);
    std::memset(bytes + ptrdiff_t{made} * frameBytes, 0,
                static_cast<size_t>(frames - made) * static_cast<size_t>(frameBytes));
    return frames;
}

AudioPacket* StreamAudioPlayer::takePacket(int32_t capacity) { return takeBlock(capacity); }

AudioPacket* StreamAudioPlayer::takeBlock(int32_t capacity) {
    {
        CriticalSectionLock guard(formatLock_);
        for (AudioPacket** link = &freeBlocks_; *link != nullptr; link = &(*link)->poolNext) {
            AudioPacket* block = *link;
            if (block->capacity() != capacity) continue;
            *link = block->poolNext;
            block->poolNext = nullptr;
            block->setSize(0);
            return block;
        }
    }
    return AudioPacket::create(capacity, this);
}

void StreamAudioPlayer::returnPacket(AudioPacket* packet) {
    bufferPlayed(*packet);
    CriticalSectionLock guard(formatLock_);
    packet->setSize(0);
    packet->poolNext = freeBlocks_;
    freeBlocks_ = packet;
}

void StreamAudioPlayer::releaseFreeBlocks() {
    CriticalSectionLock guard(formatLock_);
    while (AudioPacket* block = freeBlocks_) {
        freeBlocks_ = block->poolNext;
        delete block;
    }
}

}  // namespace lumio::media
