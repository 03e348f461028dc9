#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

// The newest frame of a synthetic camera: opaque BGRA rows without gaps.
struct SyntheticCameraFrame {
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerRow = 0;
    uint64_t number = 0;
};

// A camera of the device profile without hardware: while it captures, one worker draws the test
// pattern's frame due at each 1/fps of the engine's clock (which the headless host moves itself) and
// keeps only the newest; each new frame is announced on the worker thread.
class SyntheticCamera {
public:
    // Runs on the worker for every new frame, with the engine's interval clock.
    using FrameArrived = std::function<void(int32_t nowMs)>;

    SyntheticCamera(std::string name, std::string position) : name_(std::move(name)), position_(std::move(position)) {}
    ~SyntheticCamera() { stop(); }
    SyntheticCamera(const SyntheticCamera&) = delete;
    SyntheticCamera& operator=(const SyntheticCamera&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& position() const { return position_; }

    // Starts delivering width x height frames at fps (at least 1); a running capture is restarted.
    void start(int32_t width, int32_t height, int32_t fps, FrameArrived arrived);
    void stop();
    [[nodiscard]] bool capturing() const;

    // Reads the newest frame under the camera's lock, once the worker has drawn the frame due at the
    // present time (it waits a second of real time at most). False when no frame was drawn yet.
    [[nodiscard]] bool readNewest(const std::function<void(const SyntheticCameraFrame&)>& read);
    // Waits until the frame due at the present time has been drawn and announced (a second of real time
    // at most), so that a reader on the engine's clock sees the frames that clock has reached.
    void catchUp();

private:
    void run();
    [[nodiscard]] uint64_t dueFrame() const;

    const std::string name_;
    const std::string position_;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::thread worker_;
    bool running_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t fps_ = 1;
    uint64_t startMicros_ = 0;
    FrameArrived arrived_;
    // The newest frame and the one being drawn; only the newest is kept.
    std::vector<uint8_t> newest_;
    std::vector<uint8_t> drawing_;
    bool hasFrame_ = false;
    uint64_t newestNumber_ = 0;
    // Whether the newest frame's announcement has returned.
    bool announced_ = false;
};

}  // namespace host
