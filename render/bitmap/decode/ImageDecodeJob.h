#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "render/bitmap/HeapAbortUnwind.h"
#include "render/bitmap/decode/ImageDecodeContext.h"

namespace lumio {

// A background decode of one store. run() decodes on the queue's worker thread; complete() finishes on
// the player thread; cancel() (a shut-down queue, a cancelled load) waits for a running decode and
// finishes it. While the job exists the store's decodePending flag is set, so the player thread waits
// rather than decoding the store itself or freeing pixels the worker writes. While run() decodes inside
// a heap, the job is an abort-unwind object of the worker's heap entry: an out-of-memory abort there
// still clears the store's decode flags and wakes every waiter.
class ImageDecodeJob final : public HeapAbortUnwind {
public:
    // onDecoded runs on the player thread after a completed decode (the loader reports its load then).
    ImageDecodeJob(SBitmapCore& store, ImageDecodeHost& player, ImageMovie* movie, std::function<void()> onDecoded);
    ~ImageDecodeJob() override;
    ImageDecodeJob(const ImageDecodeJob&) = delete;
    ImageDecodeJob& operator=(const ImageDecodeJob&) = delete;

    // Reads the record's tag and sniffs its data (player thread, before posting).
    void prepareOnPlayerThread() { context_.prepare(false); }
    void run();
    void complete();
    void cancel();
    void markCancelled() { cancelled_ = 1; }
    [[nodiscard]] bool cancelled() const { return cancelled_ == 1; }

private:
    // The heap aborted while the job decoded: release every waiter.
    void abortUnwind() override;
    void endDecode();

    SBitmapCore* store_;
    ImageDecodeContext context_;
    std::function<void()> onDecoded_;
    std::atomic<int32_t> cancelled_{0};
    bool finished_ = false;
};

// The player's queue of asynchronous operations.
class ImageDecodeQueue {
public:
    virtual ~ImageDecodeQueue() = default;
    virtual void post(std::unique_ptr<ImageDecodeJob> job) = 0;
};

// Loaded content kinds that decode in the background: JPEG, PNG, GIF, JPEG XR and ZUD files.
[[nodiscard]] bool isBackgroundDecodable(int32_t contentKind);

// Starts a background decode of a loaded image's store: marks it pending, prepares it on this thread and
// posts the job. Null (nothing started) for other content or when a decode of the store is pending.
ImageDecodeJob* startBackgroundDecode(SBitmapCore& store, ImageDecodeHost& player, ImageMovie* movie,
                                      int32_t contentKind, ImageDecodeQueue& queue, std::function<void()> onDecoded);

}  // namespace lumio
