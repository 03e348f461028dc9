#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/system/TSafeThread.h"
#include "render/stage3d/TextureResources.h"
#include "render/stage3d/UploadWorkerContext.h"

namespace lumio {
class ASyncManager;
class CorePlayer;
enum class PlayerError : int32_t;
}  // namespace lumio

namespace vexcore {

// The two halves of an upload whose slow part needs no GPU context (a compressed container parsed):
// the worker's, then the main thread's at the frame step that reports the outcome.
class AsyncUploadParse {
public:
    virtual ~AsyncUploadParse() = default;
    // On the worker thread: kDone when the main thread's half is due, else the outcome. It touches no
    // script object and no GPU state.
    [[nodiscard]] virtual int32_t parseOnWorker() = 0;
    // On the main thread, after the worker's half: the outcome.
    [[nodiscard]] virtual int32_t uploadParsed() = 0;
};

// A written upload's telemetry record, made on the main thread when its outcome is read.
using AsyncTextureUploadRecord = void (*)(const lumio::TextureResourceBase& texture,
                                          const lumio::TextureUploadSource& source);

// One asynchronous upload of a texture's level: the source rows copied on the main thread, a worker
// thread that writes them through a GPU context of its own (sharing the texture's context), and the
// outcome the main thread's poll reports. Or one parse (see AsyncUploadParse) on a worker thread
// without a GPU context. The worker publishes its outcome only after the GPU has
// finished the writes, so a texture that reads as done is never half written.
class AsyncTextureUpload final : private lumio::TextureUploadWorker {
public:
    // Outcomes: the poll reports every one but kInProgress.
    static constexpr int32_t kInProgress = 0;
    static constexpr int32_t kDone = 1;
    static constexpr int32_t kDisposed = 2;
    static constexpr int32_t kFormatRefused = 3;
    // Compressed containers: a size that does not match the texture, more levels than it has, a cube
    // container that is not square.
    static constexpr int32_t kSizeMismatch = 4;
    static constexpr int32_t kTooManyLevels = 5;
    static constexpr int32_t kNotSquare = 6;
    static constexpr int32_t kInvalidBitmap = 7;
    static constexpr int32_t kFailed = 8;
    // The worker's half of a parse is done; the main thread's is due (never reported).
    static constexpr int32_t kParsed = 9;

    // The error an outcome reports (none for kDone): 3677, 3675, 3679, 3674, 3678, 2015, else 3790.
    [[nodiscard]] static std::optional<lumio::PlayerError> errorIdOf(int32_t outcome);

    // With a player, the worker counts as the player's background job from its start to its end (a host
    // on a virtual clock waits for it before the next frame).
    explicit AsyncTextureUpload(const lumio::CorePlayer* player = nullptr);
    // Waits for the worker; a parse's main-thread half left undone is dropped.
    ~AsyncTextureUpload() override;
    AsyncTextureUpload(const AsyncTextureUpload&) = delete;
    AsyncTextureUpload& operator=(const AsyncTextureUpload&) = delete;

    // Starts the worker over a texture whose level the main thread prepared: the texture (one counted
    // reference, held until the worker ended) takes the rows laid out as `layout` says. Without a worker
    // context or a thread the upload has failed at once. A refused upload is a format error in content
    // that checks the read mode.
    void start(lumio::TextureResourceBase& texture, std::unique_ptr<lumio::UploadWorkerContext> context,
               std::vector<uint8_t> rows, const lumio::TextureUploadSource& layout, bool refusalIsFormatError,
               AsyncTextureUploadRecord record = nullptr);
    // Starts the worker over the worker's half of `parse`; the first outcome read after it finished it
    // runs the main thread's half. The texture is held (one counted reference) until then.
    void startParse(lumio::TextureResourceBase& texture, std::unique_ptr<AsyncUploadParse> parse);
    // Waits for the worker to end. A parse that finished keeps its main-thread half for the outcome.
    void wait();
    // The outcome; kInProgress while the worker runs. A worker that ended without an outcome (its
    // body never ran: the collected heap refused the thread's entry) failed.
    [[nodiscard]] int32_t outcome();
    // The upload ended before a worker was needed (its source was unusable).
    void finishWithout(int32_t outcome) { finalOutcome_ = outcome; }
    // The texture was disposed before its outcome was reported.
    void markDisposed();

private:
    // The texture's context goes: the worker ends first (its outcome is read later, on the main thread).
    void waitUntilDone() override;
    static void workerEntry(void* upload);
    // The worker's body; it keeps no object with a destructor on its stack (an abort may skip them).
    void work();
    // Lets go of the texture and the worker context once the worker has ended (main thread).
    void releaseWorkerResources();
    // Starts the worker thread over the counted job; false (the job ended) when no thread started.
    bool startWorker(uint32_t flags, const char* name);
    // Ends the counted job once: at the body's end, or after a wait when the body never ran.
    void endJob();

    const lumio::CorePlayer* player_;
    // The registry that counts the job (the player's globals'), null without a player.
    lumio::ASyncManager* const jobs_;
    std::atomic<bool> jobOpen_{false};
    platform::TSafeThread thread_;
    std::atomic<int32_t> outcome_{kInProgress};
    int32_t finalOutcome_ = kInProgress;
    lumio::TextureResourceBase* texture_ = nullptr;
    std::unique_ptr<lumio::UploadWorkerContext> context_;
    std::vector<uint8_t> rows_;
    lumio::TextureUploadSource layout_;
    bool refusalIsFormatError_ = false;
    AsyncTextureUploadRecord record_ = nullptr;
    std::unique_ptr<AsyncUploadParse> parse_;
};

}  // namespace vexcore
