/*
 * Carries captured sound from SDL's audio thread to a reader through a bounded queue under one
 * lock. The callback appends chunks and drops the oldest samples past the limit, and the reader
 * takes whole blocks. The device lists and the default name each hold the audio subsystem just for
 * their query.
 */
#include "platform/host/SdlMicrophone.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/host/SdlAudioSubsystem.h"

namespace host {

namespace {

std::atomic<bool> sdlByDefault{false};

}  // namespace

std::optional<std::string> parseSdlMicrophone(std::string_view setting) {
    static constexpr std::string_view kPrefix = "sdl";
    if (!setting.starts_with(kPrefix)) return std::nullopt;
    setting.remove_prefix(kPrefix.size());
    if (setting.empty()) return std::string();
    // "sdl" and "sdl:" both give an empty name, "sdl:Desk" gives "Desk", and "sdlx" is another
    // setting and gives none.
    if (setting.front() != ':') return std::nullopt;
    return std::string(setting.substr(1));
}

std::vector<std::string> sdlCaptureDeviceNames() {
    std::vector<std::string> names;
    if (!holdAudioSubsystem()) return names;
    const int count = SDL_GetNumAudioDevices(1);
    for (int index = 0; index < count; ++index) {
        if (const char* name = SDL_GetAudioDeviceName(index, 1)) names.emplace_back(name);
    }
    releaseAudioSubsystem();
    return names;
}

std::optional<std::string> sdlDefaultCaptureDeviceName() {
    if (!holdAudioSubsystem()) return std::nullopt;
    char* name = nullptr;
    SDL_AudioSpec format{};
    std::optional<std::string> found;
    if (SDL_GetDefaultAudioInfo(&name, &format, 1) == 0 && name != nullptr) found = std::string(name);
    // SDL allocated the name, so it is freed once copied; freeing null does nothing.
    SDL_free(name);
    releaseAudioSubsystem();
    return found;
}

void setSdlMicrophoneByDefault(bool sdl) { sdlByDefault.store(sdl, std::memory_order_release); }

bool sdlMicrophoneByDefault() { return sdlByDefault.load(std::memory_order_acquire); }

SdlMicrophone::~SdlMicrophone() { close(); }

bool SdlMicrophone::open(int32_t blockSamples, int32_t rate, const std::string& device) {
    // Ends any running callback first, so the sizes below can be set without the lock.
    close();
    if (blockSamples <= 0 || rate <= 0) return false;
    if (!holdAudioSubsystem()) return false;
    holdsSubsystem_ = true;
    blockSamples_ = blockSamples;
    // At 16000 Hz the limit is 16000 samples. A longer block raises it to its own length, or a
    // read could never find a whole block.
    maxQueued_ = std::max<size_t>(size_t(rate) * kMaxQueuedMillis / 1000, size_t(blockSamples));
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    // This is only SDL's chunk size; the queue makes up the difference between it and the reader's
    // block.
    wanted.samples = static_cast<Uint16>(std::clamp(blockSamples, 64, 4096));
    wanted.callback = &SdlMicrophone::captured;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts from whatever the device captures.
    device_ = SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &wanted, &obtained, 0);
    if (device_ == 0) {
        close();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlMicrophone::close() {
    // Closing waits for a callback in flight, which may need lock_, so the lock is taken only
    // afterwards. Nothing can then refill the queue once it is cleared.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (holdsSubsystem_) releaseAudioSubsystem();
    holdsSubsystem_ = false;
    std::lock_guard hold(lock_);
    queued_.clear();
}

void SdlMicrophone::captured(void* self, uint8_t* bytes, int length) {
    auto& microphone = *static_cast<SdlMicrophone*>(self);
    const auto* samples = reinterpret_cast<const int16_t*>(bytes);
    const size_t count = static_cast<size_t>(std::max(length, 0)) / 2;
    {
        std::lock_guard hold(microphone.lock_);
        microphone.queued_.insert(microphone.queued_.end(), samples, samples + count);
        if (microphone.queued_.size() > microphone.maxQueued_) {
            // With a limit of 16000, 15800 samples waiting and 512 arriving make 16312, so the
            // oldest 312 go.
            const size_t excess = microphone.queued_.size() - microphone.maxQueued_;
            microphone.queued_.erase(microphone.queued_.begin(),
                                     microphone.queued_.begin() + static_cast<ptrdiff_t>(excess));
            microphone.dropped_ += static_cast<int64_t>(excess);
        }
    }
    microphone.ready_.notify_one();
}

bool SdlMicrophone::read(int16_t* samples) {
    std::unique_lock hold(lock_);
    const auto block = static_cast<size_t>(blockSamples_);
    // The condition is tested before waiting, so a ready block returns at once. On a timeout the
    // samples stay queued and the caller's array is untouched.
    if (!ready_.wait_for(hold, std::chrono::milliseconds(kReadWaitMillis), [&] { return queued_.size() >= block; })) {
        return false;
    }
    std::copy_n(queued_.begin(), block, samples);
    queued_.erase(queued_.begin(), queued_.begin() + static_cast<ptrdiff_t>(block));
    return true;
}

int64_t SdlMicrophone::droppedSamples() const {
    std::lock_guard hold(lock_);
    // The count runs on when the device is closed and opened again.
    return dropped_;
}

}  // namespace host
