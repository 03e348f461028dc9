/*
 * Carries one texture upload on a worker thread and hands the result to the thread that polls for
 * it. After start the worker writes the rows through its own context; after startParse it only
 * parses, and the upload itself runs inside outcome() on the caller's thread. The worker publishes
 * to the atomic outcome_, which outcome() settles once into finalOutcome_ before dropping the
 * resources. Until then the texture is retained and points back at this object.
 */
#include "api/display3D/AsyncTextureUpload.h"

#include <utility>

#include "base/errors/PlayerErrorTable.h"
#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"

namespace vexcore {

namespace {

constexpr int32_t kAsyncUploadThreadKind = 15;
// The wait of the main thread for a worker has no limit.
constexpr uint32_t kAsyncUploadWaitForever = 0x7fffffff;

}  // namespace

// Meant for a settled outcome: a value without a case of its own, such as kInProgress or kParsed,
// would be reported as TextureUploadFailed.
std::optional<lumio::PlayerError> AsyncTextureUpload::errorIdOf(int32_t outcome) {
    using lumio::PlayerError;
    switch (outcome) {
        case kDone: return std::nullopt;
        case kDisposed: return PlayerError::TextureDecodingFailedInternal;
        case kFormatRefused: return PlayerError::TextureFormatMismatch;
        case kSizeMismatch: return PlayerError::TextureSizeDoesNot;
        case kTooManyLevels: return PlayerError::MiplevelTooLarge;
        case kNotSquare: return PlayerError::TextureNeedsSquare;
        case kInvalidBitmap: return PlayerError::InvalidBitmapData;
        default: return PlayerError::TextureUploadFailed;
    }
}

// Without a player jobs_ stays null, jobOpen_ is never set, and endJob therefore never
// dereferences either pointer.
AsyncTextureUpload::AsyncTextureUpload(const lumio::CorePlayer* player)
    : player_(player),
      jobs_(player != nullptr ? &player->globals().asyncManager() : nullptr),
      thread_(kAsyncUploadThreadKind) {}

bool AsyncTextureUpload::startWorker(uint32_t flags, const char* name) {
    if (jobs_ != nullptr) {
        jobs_->beginBackgroundJob(*player_);
        // Set before the thread starts: a quick worker may reach endJob at once and must find the
        // job open, or it would stay counted.
        jobOpen_.store(true, std::memory_order_release);
    }
    if (thread_.start(&workerEntry, this, flags, name, 0, nullptr)) return true;
    endJob();
    return false;
}

// Called by the worker, by a waiter and by the poll; the exchange lets just the first of them
// close the job.
void AsyncTextureUpload::endJob() {
    // The registry is the process's: the job may end after its player went (only its address is used).
    if (jobOpen_.exchange(false, std::memory_order_acq_rel)) jobs_->endBackgroundJob(*player_);
}

AsyncTextureUpload::~AsyncTextureUpload() {
    // A texture still held means the worker may be using the rows, context or parse, so it must
    // end before they are freed.
    if (texture_ != nullptr) waitUntilDone();
    releaseWorkerResources();
}

void AsyncTextureUpload::start(lumio::TextureResourceBase& texture, std::unique_ptr<lumio::UploadWorkerContext> context,
                               std::vector<uint8_t> rows, const lumio::TextureUploadSource& layout,
                               bool refusalIsFormatError, AsyncTextureUploadRecord record) {
    texture.retain();
    texture.setUploadWorker(this);
    texture_ = &texture;
    context_ = std::move(context);
    rows_ = std::move(rows);
    layout_ = layout;
    // The copied layout still carries the caller's data pointer; the worker must read the rows
    // owned here.
    layout_.data = rows_.data();
    refusalIsFormatError_ = refusalIsFormatError;
    record_ = record;
    // Stored before the worker starts, since a later store could overwrite a result it had already
    // published.
    outcome_.store(kInProgress, std::memory_order_relaxed);
    if (context_ == nullptr || !startWorker(1, "texture upload")) {
        outcome_.store(kFailed, std::memory_order_relaxed);
        releaseWorkerResources();
    }
}

void AsyncTextureUpload::startParse(lumio::TextureResourceBase& texture, std::unique_ptr<AsyncUploadParse> parse) {
    texture.retain();
    texture.setUploadWorker(this);
    texture_ = &texture;
    parse_ = std::move(parse);
    outcome_.store(kInProgress, std::memory_order_relaxed);
    if (!startWorker(0, "texture parse")) {
        outcome_.store(kFailed, std::memory_order_relaxed);
        releaseWorkerResources();
    }
}

void AsyncTextureUpload::workerEntry(void* upload) {
    auto* self = static_cast<AsyncTextureUpload*>(upload);
    self->work();
    self->endJob();
}

void AsyncTextureUpload::work() {
    if (parse_ != nullptr) {
        // A successful parse becomes kParsed, not kDone, because the upload is still owed; a
        // failure code passes through unchanged.
        const int32_t parsed = parse_->parseOnWorker();
        // Published last: the poll's acquire load sees the whole parse.
        outcome_.store(parsed == kDone ? kParsed : parsed, std::memory_order_release);
        return;
    }
    int32_t result = kFailed;
    // If the context cannot be made current, the result stays kFailed, whatever
    // refusalIsFormatError_ says.
    if (context_->makeCurrent()) {
        if (texture_->uploadOnWorker(layout_)) {
            result = kDone;
        } else if (refusalIsFormatError_) {
            result = kFormatRefused;
        }
        context_->releaseCurrent();
    }
    // Published last, after the GPU finished: the poll's acquire load sees the finished texture.
    outcome_.store(result, std::memory_order_release);
}

void AsyncTextureUpload::wait() {
    if (texture_ == nullptr) return;
    waitUntilDone();
    // A finished parse is left for a later outcome() call, which does its upload; any other result
    // is settled here.
    if (outcome_.load(std::memory_order_acquire) != kParsed) (void)outcome();
}

void AsyncTextureUpload::waitUntilDone() {
    (void)thread_.stop(kAsyncUploadWaitForever);
    endJob();
}

int32_t AsyncTextureUpload::outcome() {
    if (finalOutcome_ != kInProgress) return finalOutcome_;
    int32_t current = outcome_.load(std::memory_order_acquire);
    if (current == kInProgress) {
        if (texture_ != nullptr && thread_.isRunning()) return kInProgress;
        // The body ended (or never ran) without an outcome: read again after its end, then failed.
        endJob();
        current = outcome_.load(std::memory_order_acquire);
        if (current == kInProgress) current = kFailed;
    }
    // Needs parse_, so it comes before the release below. Its result replaces kParsed and may
    // itself be a failure.
    if (current == kParsed) current = parse_->uploadParsed();
    // The rows are still here: a written upload is recorded while its texture's context lives.
    if (current == kDone && record_ != nullptr && texture_ != nullptr && texture_->owner() != nullptr) {
        record_(*texture_, layout_);
    }
    finalOutcome_ = current;
    releaseWorkerResources();
    return finalOutcome_;
}

// Waits first, as the worker may still be writing to the texture. kDisposed then replaces even a
// successful outcome, and a parse not yet uploaded is dropped.
void AsyncTextureUpload::markDisposed() {
    wait();
    finalOutcome_ = kDisposed;
    releaseWorkerResources();
}

void AsyncTextureUpload::releaseWorkerResources() {
    context_.reset();
    rows_ = {};
    parse_.reset();
    if (texture_ == nullptr) return;
    texture_->setUploadWorker(nullptr);
    // Clears texture_ before giving up the reference taken at the start, so a repeated call
    // returns early and releases nothing twice. The back pointer goes first, while the texture is
    // sure to exist.
    std::exchange(texture_, nullptr)->releaseReference();
}

}  // namespace vexcore
