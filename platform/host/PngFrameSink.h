#pragma once

#include "platform/host/FrameSink.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace host {

// Writes every K-th frame (frames 0, K, 2K, ...), or only the frames of a list, as DIR/frame-NNNNNN.png
// (8-bit RGBA). The frames are
// encoded on worker threads, so that a run writing its frames is not held up by the compression: each
// handed-over frame is copied and queued (a frame waits while the queue is full), and the files appear at
// their paths whole and in frame order. finish(), firstError() and the destructor wait for the writes.
class PngFrameSink final : public FrameSink {
public:
    // `at`, when not empty, lists the only frames written (sorted); `every` is then not consulted.
    PngFrameSink(std::filesystem::path directory, uint64_t every, std::vector<uint64_t> at = {});
    PngFrameSink(const PngFrameSink&) = delete;
    PngFrameSink& operator=(const PngFrameSink&) = delete;
    ~PngFrameSink() override;

    // Every K-th frame, or the frames of the list.
    [[nodiscard]] bool wantsFrame(uint64_t frame) const override;
    void writeFrame(uint64_t frame, int32_t width, int32_t height, std::span<const uint8_t> rgba) override;

    [[nodiscard]] std::filesystem::path pathOfFrame(uint64_t frame) const;
    // Waits until every frame handed over is written or has failed.
    void finish() const;
    // The first write that failed, in frame order, if any (the run goes on without that picture); it
    // waits for the frames handed over first.
    [[nodiscard]] std::optional<std::string> firstError() const;

private:
    struct Job {
        uint64_t order = 0;  // the job's place in the order of hand-over, which is frame order
        std::filesystem::path path;
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> pixels;
    };

    void work();

    std::filesystem::path directory_;
    uint64_t every_;
    std::vector<uint64_t> at_;
    size_t queueLimit_;
    // Guards everything below. Invariant: handedOver_ - committed_ jobs are queued or being encoded,
    // and the job whose order is committed_ is the only one that may rename its file.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Job> queue_;
    size_t queuedBytes_ = 0;
    std::vector<std::vector<uint8_t>> spareBuffers_;  // pixel buffers of written frames, for reuse
    uint64_t handedOver_ = 0;
    uint64_t committed_ = 0;
    bool stopping_ = false;
    std::optional<std::string> firstError_;
    std::vector<std::thread> workers_;
};

// Writes one RGBA picture as a PNG file; false when the file cannot be written. The file is made for
// speed: rows filtered by their difference from the row above, deflate's fastest level.
[[nodiscard]] bool writeRgbaPng(const std::filesystem::path& path, int32_t width, int32_t height,
                                std::span<const uint8_t> rgba);

}  // namespace host
