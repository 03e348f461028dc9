#include "platform/host/SdlAudioQueue.h"

#include "platform/host/SdlAudioSubsystem.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

namespace host {

namespace {

std::mutex& audioSubsystemMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

bool holdAudioSubsystem() {
    std::lock_guard lock(audioSubsystemMutex());
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void releaseAudioSubsystem() {
    std::lock_guard lock(audioSubsystemMutex());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Each buffer starts after the buffers waiting and the device period SDL is playing.
SdlAudioQueue::SdlAudioQueue(const platform::AudioStreamFormat& format, RefillCallback refill,
                             std::unique_ptr<platform::AudioSink> tap)
    : BufferedAudioQueue(format, std::move(refill),
                         uint64_t{deviceFramesFor(format.sampleRate)} * format.bytesPerFrame()),
      tap_(std::move(tap)) {}

SdlAudioQueue::~SdlAudioQueue() {
    stop();
    std::lock_guard deviceLock(deviceMutex_);
    // Closing waits for a callback in flight and ends the audio thread; nothing calls back afterwards.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (holdsAudioSubsystem_) releaseAudioSubsystem();
}

uint16_t SdlAudioQueue::deviceFramesFor(uint32_t sampleRate) {
    uint32_t frames = 256;
    while (frames < 4096 && frames * 2 <= sampleRate / 40) frames *= 2;
    return static_cast<uint16_t>(frames);
}

bool SdlAudioQueue::start() {
    std::lock_guard deviceLock(deviceMutex_);
    const bool opening = device_ == 0;
    if (opening && !openDevice()) return false;
    (void)BufferedAudioQueue::start();
    // A new device starts paused and so has no callback in flight: unpausing it cannot wait for one.
    if (opening) SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlAudioQueue::openDevice() {
    if (format_.sampleRate == 0 || format_.sampleRate > INT_MAX) return false;
    if (!holdsAudioSubsystem_) {
        if (!holdAudioSubsystem()) return false;
        holdsAudioSubsystem_ = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format_.sampleRate);
    wanted.format = format_.bitsPerChannel == 16 ? AUDIO_S16SYS : AUDIO_S8;
    wanted.channels = static_cast<Uint8>(format_.channels);
    wanted.samples = deviceFramesFor(format_.sampleRate);
    wanted.callback = &SdlAudioQueue::fillDevice;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to what the hardware takes, so the callback sees the queue's format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) return false;
    std::lock_guard lock(mutex_);
    silence_ = obtained.silence;
    return true;
}

bool SdlAudioQueue::isDeviceOpen() const {
    std::lock_guard deviceLock(deviceMutex_);
    return device_ != 0;
}

void SdlAudioQueue::fillDevice(void* queue, uint8_t* stream, int length) {
    if (length > 0) static_cast<SdlAudioQueue*>(queue)->fill(stream, static_cast<size_t>(length));
}

void SdlAudioQueue::fill(uint8_t* stream, size_t length) {
    std::unique_lock lock(mutex_);
    uint8_t silence = silence_;
    // Empty buffers move nothing: after a round of them the rest of this period is silence.
    size_t emptyBuffers = 0;
    while (length > 0 && running_ && !waiting_.empty()) {
        platform::AudioQueueBuffer* head = waiting_.front();
        if (head->byteSize == 0 && ++emptyBuffers > allocatedBuffers()) break;
        const size_t count = std::min<size_t>(head->byteSize - headPlayed_, length);
        std::memcpy(stream, head->data + headPlayed_, count);
        stream += count;
        length -= count;
        headPlayed_ += count;
        if (headPlayed_ < head->byteSize) break;
        // The whole buffer has played: the tap hears it, then its owner refills and enqueues it again.
        if (tap_) tap_->play({head->data, head->byteSize});
        finishHead(lock);
    }
    std::memset(stream, silence, length);
}

}  // namespace host
