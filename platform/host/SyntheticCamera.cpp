/*
 * Draws test-pattern frames on a worker thread, paced by the engine's media clock rather than real
 * time. run draws into drawing_ without the lock, swaps it with newest_ under lock_, then calls
 * the listener unlocked. readNewest and catchUp wait on changed_ until the worker has reached the
 * frame due when they were called. start and stop bracket one worker's life.
 */
#include "platform/host/SyntheticCamera.h"

#include <algorithm>
#include <chrono>

#include "platform/os/ClockSource.h"
#include "platform/os/Clocks.h"
#include "platform/host/CameraTestPattern.h"

namespace host {

namespace {

// How often the worker looks at the clock, in real time: the headless clock moves in whole frames.
constexpr auto kCameraPollInterval = std::chrono::milliseconds(1);
// The longest a reader waits for the worker to draw the due frame.
constexpr uint64_t kCameraCatchUpMicros = 1'000'000;

}  // namespace

void SyntheticCamera::start(int32_t width, int32_t height, int32_t fps, FrameArrived arrived) {
    // The old worker must be joined before its fields change, and assigning over a joinable
    // std::thread would end the process.
    stop();
    std::lock_guard lock(lock_);
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    fps_ = std::max(fps, 1);
    arrived_ = std::move(arrived);
    startMicros_ = platform::mediaMicros();
    const size_t bytes = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    newest_.assign(bytes, 0);
    drawing_.assign(bytes, 0);
    hasFrame_ = false;
    newestNumber_ = 0;
    announced_ = false;
    running_ = true;
    worker_ = std::thread([this] { run(); });
}

void SyntheticCamera::stop() {
    {
        std::lock_guard lock(lock_);
        if (!running_) return;
        running_ = false;
    }
    changed_.notify_all();
    // Joined without lock_, which the worker needs to leave its loop. The listener must not call
    // stop, because the worker would then join itself.
    worker_.join();
}

bool SyntheticCamera::capturing() const {
    std::lock_guard lock(lock_);
    return running_;
}

uint64_t SyntheticCamera::dueFrame() const {
    const uint64_t now = platform::mediaMicros();
    // At 30 fps, 100000 microseconds after the start give frame 3.
    return now <= startMicros_ ? 0 : (now - startMicros_) * static_cast<uint64_t>(fps_) / 1'000'000;
}

void SyntheticCamera::run() {
    std::unique_lock lock(lock_);
    while (running_) {
        const uint64_t due = dueFrame();
        // The first frame is drawn at once. If the clock jumps from frame 2 to 5, frames 3 and 4
        // are skipped.
        if (!hasFrame_ || due > newestNumber_) {
            const int32_t width = width_;
            const int32_t height = height_;
            lock.unlock();
            CameraTestPattern::draw(drawing_.data(), width, height, width * 4, due);
            lock.lock();
            newest_.swap(drawing_);
            newestNumber_ = due;
            hasFrame_ = true;
            announced_ = false;
            changed_.notify_all();
            const FrameArrived arrived = arrived_;
            // Unlocked, so that the listener may call capturing or readNewest, which take the same
            // lock.
            lock.unlock();
            if (arrived) arrived(platform::getTimerMillis());
            lock.lock();
            // A newer frame drawn meanwhile is announced on the next turn.
            if (newestNumber_ == due) announced_ = true;
            changed_.notify_all();
            continue;
        }
        changed_.wait_for(lock, kCameraPollInterval);
    }
}

bool SyntheticCamera::readNewest(const std::function<void(const SyntheticCameraFrame&)>& read) {
    std::unique_lock lock(lock_);
    if (running_) {
        // The target is fixed here, so a clock that keeps moving does not prolong the wait.
        const uint64_t due = dueFrame();
        const uint64_t deadline = platform::realMonotonicMicros() + kCameraCatchUpMicros;
        while (running_ && (!hasFrame_ || newestNumber_ < due) && platform::realMonotonicMicros() < deadline) {
            changed_.wait_for(lock, kCameraPollInterval);
        }
    }
    if (!hasFrame_) return false;
    // The pixels are valid only during this call, and read must not call back into the camera,
    // since the lock is held. After a timeout or a stop it gets the last frame drawn.
    read({newest_.data(), width_, height_, width_ * 4, newestNumber_});
    return true;
}

void SyntheticCamera::catchUp() {
    std::unique_lock lock(lock_);
    if (!running_) return;
    const uint64_t due = dueFrame();
    const uint64_t deadline = platform::realMonotonicMicros() + kCameraCatchUpMicros;
    while (running_ && (!hasFrame_ || newestNumber_ < due || !announced_) && platform::realMonotonicMicros() < deadline) {
        changed_.wait_for(lock, kCameraPollInterval);
    }
}

}  // namespace host
