#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The windowed host's microphone: SDL's capture device in 16-bit mono at the rate asked. SDL's audio
// thread hands over what it captured in chunks of its own size; they wait in a queue (a second of
// sound at most: the oldest goes first when the reader falls behind) that the capture thread reads a
// block at a time.
class SdlMicrophone {
public:
    static constexpr int32_t kMaxQueuedMillis = 1000;
    // How long a read waits for a block, in real time.
    static constexpr int32_t kReadWaitMillis = 1;

    SdlMicrophone() = default;
    ~SdlMicrophone();
    SdlMicrophone(const SdlMicrophone&) = delete;
    SdlMicrophone& operator=(const SdlMicrophone&) = delete;

    // Starts capturing blocks of blockSamples at rate Hz from the named capture device (empty: SDL's
    // default); false when SDL has no capture device or refuses the format. A running capture restarts.
    [[nodiscard]] bool open(int32_t blockSamples, int32_t rate, const std::string& device = {});
    void close();
    [[nodiscard]] bool isOpen() const { return device_ != 0; }
    // The next block when one is ready (true); otherwise waits kReadWaitMillis and answers false.
    [[nodiscard]] bool read(int16_t* samples);
    // Samples dropped because the queue was full.
    [[nodiscard]] int64_t droppedSamples() const;

private:
    static void captured(void* self, uint8_t* bytes, int length);

    uint32_t device_ = 0;
    bool holdsSubsystem_ = false;
    int32_t blockSamples_ = 0;
    size_t maxQueued_ = 0;
    mutable std::mutex lock_;
    std::condition_variable ready_;
    std::deque<int16_t> queued_;
    int64_t dropped_ = 0;
};

// The setting that picks SDL's capture for the host's microphone: "sdl" (SDL's default capture device)
// or "sdl:NAME"; the device's name (empty for the default), or none for another setting.
[[nodiscard]] std::optional<std::string> parseSdlMicrophone(std::string_view setting);
// The names of SDL's capture devices, as SDL lists them now (it looks for devices again when asked);
// none when SDL's audio does not start.
[[nodiscard]] std::vector<std::string> sdlCaptureDeviceNames();
// The name of the system's default capture device, when SDL's driver can tell it.
[[nodiscard]] std::optional<std::string> sdlDefaultCaptureDeviceName();
// Whether a microphone without a setting captures through SDL (a window someone sees), else it hears
// silence. Set by the launch before any capture.
void setSdlMicrophoneByDefault(bool sdl);
[[nodiscard]] bool sdlMicrophoneByDefault();

}  // namespace host
