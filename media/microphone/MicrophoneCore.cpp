/*
 * Runs one microphone's capture: a thread opens a device, reads blocks, scales and measures them,
 * and hands the audible ones to a sink that encodes them for the registered clients. Setters that
 * change the stream format leave a pending header under settingsLock_, and the run picks it up
 * after its next block by closing and reopening the device. updateCapture() starts or stops the
 * thread from the clients' combined weight and returns from a start once the device has opened or
 * failed. Three separate mutexes guard the settings, the client list and the raw samples. The
 * capture thread takes the client lock to deliver, so that lock must not be held while the thread
 * is being joined.
 */
#include "media/microphone/MicrophoneCore.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

#include "media/microphone/EnhancedMicrophoneManager.h"
#include "media/microphone/MicrophonePackets.h"
#include "platform/os/ClockSource.h"
#include "platform/os/Clocks.h"

namespace lumio::media {

namespace {

// A row serves requests up to and including upToKHz that the rows before it did not take, so the
// rows must stay in ascending order.
struct NellyRate {
    int32_t upToKHz;
    int32_t rateKHz;
    uint8_t header;
};
// Nellymoser rates by the rate asked for, in kHz.
constexpr NellyRate kNellyRates[] = {{5, 5, 0x62},   {8, 8, 0x52},   {11, 11, 0x66},
                                     {16, 16, 0x42}, {22, 22, 0x6A}, {INT32_MAX, 44, 0x6E}};
// The upper four bits of a header byte are the codec code that deviceRate() gets with format >> 4.
constexpr uint8_t kSpeexHeader = 0xB2;
constexpr uint8_t kPcmaHeader = 0x72;
constexpr uint8_t kPcmuHeader = 0x82;
constexpr int32_t kMaxFramesPerPacket = 8;
constexpr uint64_t kMicrophoneDeviceWaitMicros = 1'000'000;

// A capture thread's messages and activity switches, handed to every instance registered with the
// core, under its instance lock.
class MicrophoneClientFanOut final : public MicrophoneConsumer {
public:
    // Keeps references to the core's own mutex and list, so clients added or removed during a run
    // count from the next message on.
    MicrophoneClientFanOut(std::mutex& lock, const std::vector<MicrophoneClient*>& clients)
        : lock_(lock), clients_(clients) {}
    // Each client gets the same message in list order while the lock is held. A client must not
    // add or remove clients from inside this call, because the mutex is not recursive.
    void deliver(StreamMessage message) override {
        std::lock_guard hold(lock_);
        for (MicrophoneClient* client : clients_) client->deliverAudio(message);
    }
    void activityChanged() override {
        std::lock_guard hold(lock_);
        for (MicrophoneClient* client : clients_) client->markActivityPending();
    }

private:
    std::mutex& lock_;
    const std::vector<MicrophoneClient*>& clients_;
};

}  // namespace

// Relies on the member defaults: codec_ is already "nellymoser", so both setRate() calls look up
// the Nellymoser table. The 8 kHz header stays pending, and the first run applies it.
MicrophoneCore::MicrophoneCore(int32_t index, std::string name, int32_t gain, bool echoSuppression,
                               DeviceFactory devices, EnhancedMicrophoneManager* enhanced)
    : index_(index), name_(std::move(name)), devices_(std::move(devices)), enhanced_(enhanced) {
    // A fresh microphone: Nellymoser at 8 kHz, with 11 kHz as the last format known to open.
    setRate(11);
    // Gives prepare() a format to fall back on even when the very first open fails.
    lastGoodHeader_ = pendingHeader_;
    setRate(8);
    format_.initStreamFormat(static_cast<uint8_t>(pendingHeader_), framesPerPacket_, rateKHz_);
    setGain(gain < 1 ? 0 : gain);
    if (echoFromSettings_) useEchoSuppression_ = echoSuppression;
}

MicrophoneCore::~MicrophoneCore() { stopThread(); }

void MicrophoneCore::addClient(MicrophoneClient& client) {
    std::lock_guard hold(clientsLock_);
    clients_.insert(clients_.begin(), &client);
}

bool MicrophoneCore::hasClients() const {
    std::lock_guard hold(clientsLock_);
    return !clients_.empty();
}

void MicrophoneCore::removeClient(MicrophoneClient& client) {
    std::lock_guard hold(clientsLock_);
    std::erase(clients_, &client);
}

bool MicrophoneCore::capturing() const { return threadRunning_.load(std::memory_order_acquire); }

// Polls once a millisecond and gives up early when the run ends, since no device would open then.
// Without a running capture it returns at once.
void MicrophoneCore::waitForDevice() const {
    const uint64_t deadline = platform::realMonotonicMicros() + kMicrophoneDeviceWaitMicros;
    while (capturing() && !deviceOpen_.load(std::memory_order_acquire) && platform::realMonotonicMicros() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Sums the weights under the client lock but releases it before any join: a capture thread waiting
// for that lock in deliver() could otherwise never finish.
void MicrophoneCore::updateCapture(bool leaving) {
    int32_t weight = 0;
    bool listening = false;
    {
        std::lock_guard hold(clientsLock_);
        for (const MicrophoneClient* client : clients_) {
            weight += client->captureWeight();
            listening = listening || client->listensForSamples();
        }
    }
    // Set before the thread may start, so that a new listener gets the samples from the first
    // block on.
    setRawMode(listening);
    // With a total weight of 1, a leaving caller stops the capture, while the same weight without
    // leaving keeps it running.
    const bool wanted = leaving ? weight >= 2 : weight > 0;
    if (!wanted) {
        stopThread();
        return;
    }
    if (capturing()) return;
    // A run that ended by itself (its device failed) is collected before the next starts.
    if (thread_.joinable()) thread_.join();
    // These flags are set before the thread exists. A runPrepared_ left true by the last run would
    // end the wait below too early, and capturing() must already be true when this method returns.
    stopRequested_ = false;
    threadRunning_ = true;
    runPrepared_ = false;
    thread_ = std::thread([this] { captureThreadRun(); });
    runPrepared_.wait(false);
}

// The run looks at stopRequested_ after each read, so the join lasts until the current read
// returns. The flag is cleared afterwards, or the next run would end at its first block. Must not
// be called on the capture thread, which cannot join itself.
void MicrophoneCore::stopThread() {
    if (!thread_.joinable()) return;
    stopRequested_ = true;
    thread_.join();
    stopRequested_ = false;
}

void MicrophoneCore::restartCapture() {
    stopThread();
    updateCapture(false);
}

void MicrophoneCore::captureThreadRun() {
    {
        // The inner scope destroys the encoders before threadRunning_ turns false.
        MicrophoneClientFanOut clients(clientsLock_, clients_);
        MicrophonePackets packets(*this, clients);
        captureRun(packets);
    }
    threadRunning_.store(false, std::memory_order_release);
}

uint8_t MicrophoneCore::codecHeader() const {
    if (codec_ == "speex") return kSpeexHeader;
    return codec_ == "pcma" ? kPcmaHeader : kPcmuHeader;
}

// Only Nellymoser uses the requested rate: 12 gives the 16 kHz row with header 0x42, and anything
// above 22 gives 44. The INT32_MAX row makes the search succeed for every value, so found can be
// dereferenced. Speex is set to 16 and G.711 to 8 whatever is asked.
void MicrophoneCore::setRate(int32_t kHz) {
    uint8_t header = 0;
    if (codec_ == "nellymoser") {
        const auto* found = std::find_if(std::begin(kNellyRates), std::end(kNellyRates),
                                         [&](const NellyRate& r) { return kHz <= r.upToKHz; });
        rateKHz_ = found->rateKHz;
        header = found->header;
    } else {
        rateKHz_ = codec_ == "speex" ? 16 : 8;
        header = codecHeader();
    }
    std::lock_guard hold(settingsLock_);
    pendingHeader_ = header;
}

bool MicrophoneCore::setCodec(std::string_view codec) {
    std::string lower(codec);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower != "nellymoser" && lower != "speex" && lower != "pcma" && lower != "pcmu") return false;
    // Choosing the current codec again leaves no pending header, so a running device is not
    // reopened.
    if (lower == codec_) return true;
    codec_ = lower;
    // Passes the old codec's rate on: going from Speex at 16 to Nellymoser gives 16 kHz
    // Nellymoser.
    setRate(rateKHz_);
    return true;
}

void MicrophoneCore::setFramesPerPacket(int32_t frames) {
    if (codec_ == "nellymoser") return;
    std::lock_guard hold(settingsLock_);
    framesPerPacket_ = std::clamp(frames, 1, kMaxFramesPerPacket);
    // The packet size goes into the stream format, so the header is marked pending even though the
    // codec is unchanged. The run then reopens the device with the new block size.
    pendingHeader_ = codecHeader();
}

// Ignored, not remembered, while another codec is set. The encoder reads the value again for each
// block, so no reopening is needed.
void MicrophoneCore::setEncodeQuality(int32_t quality) {
    if (codec_ != "speex") return;
    std::lock_guard hold(settingsLock_);
    encodeQuality_ = std::clamp(quality, 0, 10);
}

// Positive values become 0, and at 0 encodeSpeex() skips the preprocessor.
void MicrophoneCore::setNoiseSuppressionLevel(int32_t decibels) {
    if (codec_ != "speex") return;
    std::lock_guard hold(settingsLock_);
    noiseSuppressionLevel_ = std::min(decibels, 0);
}

void MicrophoneCore::setEnableVAD(bool enabled) {
    if (codec_ != "speex") return;
    std::lock_guard hold(settingsLock_);
    enableVAD_ = enabled;
}

void MicrophoneCore::setGain(double gain) {
    // Written as a negation so that NaN also lands here. Zero needs its own case, as the formula
    // below would give 0.1 for it instead of muting.
    if (!(gain >= 0.001)) {
        gain_ = 0;
        gainFactor_ = 0;
        return;
    }
    gain_ = std::min(gain, 100.0);
    // 50 leaves the samples as they are; each 50 more multiplies them by 10.
    gainFactor_ = float(std::pow(10.0, gain_ / 50.0 - 1.0));
}

void MicrophoneCore::setSilenceLevel(double level, int32_t timeoutMs) {
    // NaN is replaced first because clamp would let it through. At level 0 the threshold is 0,
    // which every block reaches, so nothing counts as silent.
    silenceLevel_ = std::clamp(std::isnan(level) ? 0.0 : level, 0.0, 100.0);
    silenceTimeoutMs_ = timeoutMs == -1 ? kDefaultSilenceTimeoutMs : std::max(timeoutMs, 0);
}

void MicrophoneCore::setUseEchoSuppression(bool on) {
    useEchoSuppression_ = on;
    echoFromSettings_ = false;
}

int32_t MicrophoneCore::framesPerPacket() const {
    std::lock_guard hold(settingsLock_);
    return framesPerPacket_;
}

int32_t MicrophoneCore::encodeQuality() const {
    std::lock_guard hold(settingsLock_);
    return encodeQuality_;
}

int32_t MicrophoneCore::noiseSuppressionLevel() const {
    std::lock_guard hold(settingsLock_);
    return noiseSuppressionLevel_;
}

bool MicrophoneCore::enableVAD() const {
    std::lock_guard hold(settingsLock_);
    return enableVAD_;
}

SoundDefinition MicrophoneCore::format() const {
    std::lock_guard hold(settingsLock_);
    return format_;
}

// A mean amplitude of 3000 on a device with full level 32767 gives 9. The full level is 0 without
// a device, so the check also prevents a division by zero.
int32_t MicrophoneCore::activityLevel() const {
    const float raw = activityRaw_.load(std::memory_order_acquire);
    const int32_t full = maxLevel_.load(std::memory_order_acquire);
    if (raw < 0 || full <= 0) return -1;
    return std::min(static_cast<int32_t>(raw * 100 / full), 100);
}

// Reads format_ without locking: it is called on the capture thread, the one that rewrites format_
// in prepare(). Calling format() here would lock settingsLock_ a second time when openDevice()
// runs under prepare().
int32_t MicrophoneCore::deviceRate() const {
    const uint32_t code = format_.format >> 4;
    if (code == SoundDefinition::kNellymoser8k || code == SoundDefinition::kAlaw || code == SoundDefinition::kUlaw)
        return 8000;
    if (code == SoundDefinition::kNellymoser16k || code == SoundDefinition::kSpeex) return 16000;
    return format_.rate();
}

// Called with settingsLock_ held by prepare(). A failed open goes through closeDevice(), so a
// shared device is released again and the next attempt starts from a clean state.
bool MicrophoneCore::openDevice() {
    if (enhanced_ != nullptr && enhanced_->enabled() && !enhanced_->onHold()) {
        device_ = enhanced_->acquireShared(*this);
    } else {
        ownDevice_ = devices_ ? devices_() : nullptr;
        device_ = ownDevice_.get();
    }
    if (device_ == nullptr) return false;
    const int32_t channels = format_.stereo() ? 2 : 1;
    captureBuffer_.assign(static_cast<size_t>(format_.samplesPerBlock) * channels, 0);
    // The device takes its block size in bytes, two for each 16-bit sample: 512 samples make 1024.
    if (!device_->open(static_cast<int32_t>(captureBuffer_.size() * 2), deviceRate())) {
        closeDevice();
        return false;
    }
    maxLevel_.store(device_->maxLevel(), std::memory_order_release);
    deviceOpen_.store(true, std::memory_order_release);
    const uint32_t code = format_.format >> 4;
    // Brings the reported rate in line with the format that really opened, which may be the
    // fallback.
    rateKHz_ = code == SoundDefinition::kSpeex ? (rateKHz_ < 9 ? 8 : 16) : deviceRate() / 1000;
    return true;
}

void MicrophoneCore::closeDevice() {
    deviceOpen_.store(false, std::memory_order_release);
    if (device_ != nullptr) device_->close();
    // A device that is not the core's own came from the manager and goes back to it. The
    // comparison has to come before ownDevice_ is reset.
    if (device_ != nullptr && device_ != ownDevice_.get()) enhanced_->releaseShared(*this);
    device_ = nullptr;
    ownDevice_.reset();
    maxLevel_.store(0, std::memory_order_release);
    // The next block takes its stamp from the clock again. lastTimestamp_ is kept, so stamps do
    // not go back across a reopening.
    timeBase_ = 0;
    samplesSinceBase_ = 0;
    captureBuffer_.clear();
    std::lock_guard hold(rawLock_);
    raw_.clear();
    samplesCaptured_ = 0;
}

// Holds settingsLock_ through the whole opening, so setters that need it wait. With nothing
// pending, as after a plain restart, the current format is opened again.
bool MicrophoneCore::prepare() {
    std::lock_guard hold(settingsLock_);
    if (pendingHeader_ != -1)
        format_.initStreamFormat(static_cast<uint8_t>(pendingHeader_), framesPerPacket_, rateKHz_);
    bool opened = openDevice();
    if (opened && pendingHeader_ != -1) lastGoodHeader_ = pendingHeader_;
    if (!opened && lastGoodHeader_ != -1) {
        format_.initStreamFormat(static_cast<uint8_t>(lastGoodHeader_), framesPerPacket_, rateKHz_);
        opened = openDevice();
    }
    // Cleared even when the new format failed; otherwise the run would close and reopen the
    // fallback device on every block.
    pendingHeader_ = -1;
    return opened;
}

void MicrophoneCore::captureRun(MicrophoneCaptureSink& sink) {
    const bool prepared = prepare();
    // Announced before the result is checked, because updateCapture() waits for it after a failed
    // open too.
    runPrepared_ = true;
    runPrepared_.notify_all();
    if (!prepared) return;
    silent_ = true;
    uint32_t quietSince = 0;
    for (;;) {
        bool gotData = false;
        if (!device_->read(captureBuffer_.data(), gotData) || stopRequested_) break;
        if (!gotData) continue;
        {
            // The lock is released before reopening because prepare() takes it again.
            std::unique_lock hold(settingsLock_);
            if (pendingHeader_ != -1) {
                // A new format: the block is dropped and the device opens again in it.
                hold.unlock();
                closeDevice();
                if (!prepare()) break;
                continue;
            }
        }
        const auto count = static_cast<int32_t>(captureBuffer_.size());
        const bool halve = useEchoSuppression_ && !device_->isVoiceProcessing() && outputPlaying_ && outputPlaying_();
        const double echo = halve ? 0.5 : 1.0;
        // At gain 100 the factor is 10, so a sample of 5000 becomes 50000 and is clamped to 32767.
        // Clamping precedes the cast, which is undefined for values out of range.
        const double factor = echo * gainFactor_;
        float sum = 0;
        for (int16_t& sample : captureBuffer_) {
            const double value = std::trunc(factor * sample);
            sample = static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
            sum += std::abs(float(sample));
        }
        const float mean = sum / float(count);
        // Dividing by echo takes the halving out of the reported activity: a mean of 500 after
        // halving is stored as 1000. The silence test below uses the halved mean.
        activityRaw_.store(float(mean / echo), std::memory_order_release);

        // Timestamps never go back, and audible blocks follow each other by their length.
        const int32_t now = platform::getTimerMillis();
        int32_t stamp = std::max(lastTimestamp_.load(std::memory_order_relaxed), now);
        const int32_t expected = timeBase_ == 0
                                     ? 0
                                     : timeBase_ + static_cast<int32_t>(static_cast<uint32_t>(samplesSinceBase_) *
                                                                        1000u / static_cast<uint32_t>(deviceRate()));
        // With a base of 1000 and 512 samples since at 8000 Hz, 1064 is expected. A clock at 1060
        // gives the stamp 1064, while a clock at 1070 gives 1070 and starts a new base there.
        if (timeBase_ != 0 && expected > stamp) {
            stamp = expected;
        } else {
            timeBase_ = stamp;
            samplesSinceBase_ = 0;
        }
        lastTimestamp_.store(stamp, std::memory_order_release);
        samplesSinceBase_ += count;

        // Silence: audible at the threshold and above; silent after a whole timeout of quiet blocks.
        const double threshold = silenceLevel_ * maxLevel_.load(std::memory_order_acquire) / 100.0;
        if (mean >= threshold) {
            if (silent_) {
                silent_ = false;
                sink.activityChanged();
            }
            quietSince = 0;
        } else if (!silent_) {
            // Zero means no quiet stretch is running. The first quiet block just notes its time,
            // so even a timeout of 0 needs a second one. With 2000, quiet from 10000 on turns
            // silent at the first quiet block at 12000 or later.
            if (quietSince == 0) {
                quietSince = static_cast<uint32_t>(now);
            } else if (static_cast<uint32_t>(now) - quietSince >= static_cast<uint32_t>(silenceTimeoutMs_)) {
                silent_ = true;
                sink.activityChanged();
                sink.silenceBegan(stamp);
            }
        }
        // Comes after the silence decision: the block that turns the microphone silent is neither
        // kept nor sent, while quiet blocks within the timeout still are.
        appendRaw(captureBuffer_.data(), count * 2, silent_);
        if (silent_) {
            timeBase_ = 0;
        } else {
            sink.audibleBlock(captureBuffer_.data(), count, stamp);
        }
    }
    closeDevice();
    activityRaw_.store(-1.0f, std::memory_order_release);
}

void MicrophoneCore::setRawMode(bool on) {
    std::lock_guard hold(rawLock_);
    // updateCapture() calls this each time, so an unchanged mode must not throw away samples
    // waiting to be drained.
    if (on == rawMode_) return;
    rawMode_ = on;
    raw_.clear();
    samplesCaptured_ = 0;
}

void MicrophoneCore::appendRaw(const int16_t* samples, int32_t bytes, bool silentBlock) {
    std::lock_guard hold(rawLock_);
    if (!rawMode_) return;
    const int64_t blockStart = samplesCaptured_;
    // Counts silent and dropped blocks too, so positions follow the capture and not the number of
    // samples kept.
    samplesCaptured_ += format_.samplesPerBlock;
    if (silentBlock) return;
    // A block that would pass the limit is dropped whole. The limit is 1,024,000 samples, or 64
    // seconds at 16 kHz.
    if (static_cast<int64_t>(raw_.size()) * 2 + bytes > kMaxRawBytes) return;
    if (raw_.empty()) rawStart_ = blockStart;
    raw_.insert(raw_.end(), samples, samples + bytes / 2);
}

std::vector<int16_t> MicrophoneCore::drainRaw(int64_t& position) {
    std::lock_guard hold(rawLock_);
    std::vector<int16_t> drained;
    // The swap leaves raw_ empty, which makes the next block kept record a new rawStart_.
    drained.swap(raw_);
    // The position of the first sample kept: silent blocks captured after it (the microphone turning
    // silent within one frame) must not move it on.
    position = drained.empty() ? samplesCaptured_ : rawStart_;
    return drained;
}

}  // namespace lumio::media
