/*
 * Decodes a store on a worker while the player thread goes on. startBackgroundDecode sets
 * decodePending and prepares the context, run decodes and clears the flag through endDecode, and
 * complete then finishes on the player thread. The store's lock guards the pending and running
 * flags, and decodeDone wakes those waiting on them.
 */
#include "render/bitmap/decode/ImageDecodeJob.h"

#include <mutex>

#include "render/bitmap/SBitmapCore.h"

namespace lumio {

bool isBackgroundDecodable(int32_t contentKind) {
    switch (contentKind) {
        case 2:    // JPEG
        case 16:   // PNG
        case 32:   // GIF
        case 64:   // JPEG XR
        case 256:  // ZUD
            return true;
        default: return false;
    }
}

ImageDecodeJob::ImageDecodeJob(SBitmapCore& store, ImageDecodeHost& player, ImageMovie* movie,
                               std::function<void()> onDecoded)
    : store_(&store), context_(store, player, movie), onDecoded_(std::move(onDecoded)) {}

ImageDecodeJob::~ImageDecodeJob() = default;

void ImageDecodeJob::endDecode() {
    std::lock_guard<std::recursive_mutex> guard(store_->lock);
    store_->flags.decodePending = false;
    store_->flags.decodeRunning = false;
    store_->decodeDone.notify_all();
}

void ImageDecodeJob::run() {
    {
        std::lock_guard<std::recursive_mutex> guard(store_->lock);
        store_->flags.decodeRunning = true;
    }
    // cancel sets cancelled_ before it takes the lock, so either it sees decodeRunning and waits,
    // or this test sees the 1 and skips the decode. endDecode runs either way.
    if (cancelled_ != 1) {
        enterHeapFrame();
        context_.dispatch();
        leaveHeapFrame();
    }
    endDecode();
}

void ImageDecodeJob::complete() {
    if (cancelled_ == 1 || finished_) return;
    finished_ = true;
    context_.finish();
    if (onDecoded_) onDecoded_();
}

void ImageDecodeJob::cancel() {
    cancelled_ = 1;
    {
        std::unique_lock<std::recursive_mutex> guard(store_->lock);
        store_->decodeDone.wait(guard, [this] { return !store_->flags.decodeRunning; });
        // A job cancelled before it ran still owns the pending flag.
        if (store_->flags.decodePending) {
            store_->flags.decodePending = false;
            store_->decodeDone.notify_all();
        }
    }
    // A cancelled job finishes here because complete turns it away; held-back requests are still
    // applied, but onDecoded_ is not called.
    if (!finished_) {
        finished_ = true;
        context_.finish();
    }
}

void ImageDecodeJob::abortUnwind() { endDecode(); }

ImageDecodeJob* startBackgroundDecode(SBitmapCore& store, ImageDecodeHost& player, ImageMovie* movie,
                                      int32_t contentKind, ImageDecodeQueue& queue, std::function<void()> onDecoded) {
    // Step 1: only loaded image files.
    if (!isBackgroundDecodable(contentKind)) return nullptr;
    // Step 3: one pending decode per store.
    {
        std::lock_guard<std::recursive_mutex> guard(store.lock);
        if (store.flags.decodePending) return nullptr;
        store.flags.decodePending = true;
    }
    // Steps 4 and 5: prepared here, decoded on the queue's worker.
    auto job = std::make_unique<ImageDecodeJob>(store, player, movie, std::move(onDecoded));
    // Taken before the move empties job; once posted, the job belongs to the queue and the
    // returned pointer owns nothing.
    ImageDecodeJob* posted = job.get();
    posted->prepareOnPlayerThread();
    queue.post(std::move(job));
    return posted;
}

}  // namespace lumio
