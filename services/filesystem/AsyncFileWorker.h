#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os/SpinLock.h"
#include "services/filesystem/ByteQueue.h"

namespace lumio {

class PlatformFile;

// The events an asynchronous file stream owes its FileStream, taken together by one delivery, in the
// order they are dispatched: "ioError", "progress", "outputProgress", "complete", "close".
struct AsyncFileEvents {
    int32_t errorId = 0;
    bool progress = false;
    uint64_t bytesLoaded = 0;
    bool outputProgress = false;
    uint64_t bytesPending = 0;
    uint64_t bytesTotal = 0;
    bool complete = false;
    bool close = false;
    // An error or "close": the stream is done and takes no more calls.
    bool finished = false;
};

// The file work of an asynchronous FileStream on a thread of its own: the worker opens the file, writes
// the queued bytes in order and reads ahead into a buffer of at most readAhead bytes. Calls from the
// player's thread never wait for the file: reads take only buffered bytes, writes only queue them. The
// worker reports by calling notify (under the lock, at most once until the next takeEvents); the player
// then takes the owed events on its own thread. One spin lock and one condition guard the shared state:
// every section under the lock is short (the reader's bytes are copied outside it), so a side that finds
// the lock held spins instead of sleeping and being woken for each block.
// The worker counts as busy from the moment it is given something to do until it sleeps again with
// nothing left (or waits for the player to take its reports): busy is called, under the lock, at each
// change, so that a host on a virtual clock can wait for the file work a frame started.
class AsyncFileWorker {
public:
    static constexpr uint64_t kUnlimitedReadAhead = UINT64_MAX;
    // Bytes read ahead at a time; most bytes written per pass; most bytes a write run gathers.
    static constexpr uint32_t kReadBlock = 8192;
    static constexpr uint32_t kWritePass = 65536;
    static constexpr uint32_t kChunkJoinLimit = 8192;

    using Notify = std::function<void()>;
    using Busy = std::function<void(bool)>;

    // flags are the open flags of the file services (kFileRead, kFileWrite, kFileAppend, ...).
    AsyncFileWorker(std::string path, uint32_t flags, uint64_t readAhead, Notify notify, Busy busy = {});
    // Stops the worker at its next check (queued bytes are abandoned) and waits for it.
    ~AsyncFileWorker();
    AsyncFileWorker(const AsyncFileWorker&) = delete;
    AsyncFileWorker& operator=(const AsyncFileWorker&) = delete;

    // Before start: a file the worker makes is marked as left out of backups (one already there keeps
    // its own mark).
    void excludeMadeFileFromBackup() { excludeMadeFile_ = true; }
    // Starts the worker; a thread the system refuses is ioError 3005. With the backup mark asked for
    // and the file missing, the path reads as marked from here on, and a flag set for it before the
    // worker makes the file is the mark the file gets.
    void start();

    // The buffered bytes, read without the lock: only the worker adds bytes, so at least this many
    // stay buffered until this thread takes them.
    [[nodiscard]] uint32_t available();
    // Takes count buffered bytes; false, taking nothing, when fewer are buffered.
    [[nodiscard]] bool read(void* buffer, uint32_t count);
    // Queues bytes at the position (at the end in append mode); buffered read-ahead they cover is dropped.
    void write(const void* buffer, uint32_t count);
    [[nodiscard]] uint64_t position();
    // Keeps the buffered bytes when the new position lies inside them, else reads again from there. The
    // caller refuses this in append mode.
    void setPosition(uint64_t position);
    // Cuts the file at the position once the bytes queued before are written.
    void truncate();
    void setReadAhead(uint64_t readAhead);
    // The worker writes what is queued, closes the file and owes "close".
    void close();
    // The file's size as the worker read it after opening a readable file.
    [[nodiscard]] int64_t fileSize();
    [[nodiscard]] uint32_t flags() const { return flags_; }

    // Nobody hears the stream any more: the worker reports nothing from now on (so it never waits for
    // a delivery that cannot come) but still writes what is queued.
    void stopReporting();
    // The worker ends at its next check, abandoning queued bytes.
    void stopNow();
    // The thread has ended (or never started) and touches nothing any more; no lock is taken.
    [[nodiscard]] bool finished() const { return finished_.load(std::memory_order_acquire); }

    // Whether the stream still owes its FileStream events, given whether "close" and any of "ioError",
    // "progress" and "complete" are listened to: while a notification is undelivered, bytes are queued
    // or the open is pending; with a close listener while the close is on its way; with a read listener
    // while a readable stream still reads ahead.
    [[nodiscard]] bool owesEvents(bool closeListened, bool readListened);

    // On the player's thread, once per notify: the owed events, their flags cleared.
    [[nodiscard]] AsyncFileEvents takeEvents();

private:
    struct WriteChunk {
        int64_t offset = 0;
        std::vector<uint8_t> data;
        std::size_t written = 0;
        bool truncateAfter = false;
    };

    enum class Work { Stop, Write, Read, Finish };
    using StateLock = std::unique_lock<platform::SpinLock>;

    // The lock of the player's side: a signal given under it notifies the condition once the lock is
    // released, so that the woken worker does not at once spin on the lock still held.
    class SignallingLock {
    public:
        explicit SignallingLock(AsyncFileWorker& worker) : worker_(worker), lock_(worker.mutex_) {}
        ~SignallingLock();
        SignallingLock(const SignallingLock&) = delete;
        SignallingLock& operator=(const SignallingLock&) = delete;

    private:
        AsyncFileWorker& worker_;
        StateLock lock_;
    };

    // The thread's work, from the open to the close.
    void work();
    // Under the lock: calls notify unless a notification is still undelivered or reports stopped.
    void postNotify();
    // Under a SignallingLock: wakes a sleeping worker, which is busy from here on.
    void signal();
    // Under the lock, on the worker: sleeps, no longer busy, until the next signal.
    void sleepUntilSignalled(StateLock& lock);
    void setBusy(bool busy);
    // Under the lock, after every change of readBuffer_: the count available() reads.
    void publishBuffered();
    void queueBytes(const uint8_t* bytes, uint32_t count, int64_t offset);
    [[nodiscard]] bool appending() const;
    // Opened for reading and writing both (an update stream).
    [[nodiscard]] bool updating() const;
    // Sleeps until there is something to do: stop, write the head chunk, read ahead, or finish (close
    // with nothing queued).
    [[nodiscard]] Work awaitWork(StateLock& lock);
    // Writes the head chunk in passes; 0, or the file's error id.
    [[nodiscard]] int32_t writeChunk(PlatformFile& file, StateLock& lock);
    // Reads one block after the buffered bytes; 0, or the file's error id.
    [[nodiscard]] int32_t readAheadBlock(PlatformFile& file, StateLock& lock);
    // Slows a worker that is more than a few reports ahead of the player's thread.
    void throttle(StateLock& lock);

    const std::string path_;
    const uint32_t flags_;
    const Notify notify_;
    const Busy busy_;
    bool excludeMadeFile_ = false;
    // Set by start: the file was missing, and the worker gives the file it makes the pending mark.
    bool marksMadeFile_ = false;
    // Where the worker left the file (-1: unknown); the worker's own, never shared.
    int64_t fileOffset_ = 0;
    std::thread thread_;
    std::atomic<bool> finished_{false};

    // The pieces of the bytes read() copies; the player thread's own.
    std::vector<std::pair<const uint8_t*, std::size_t>> readPieces_;

    platform::SpinLock mutex_;
    std::condition_variable_any condition_;
    int64_t fileSize_ = 0;
    ByteQueue readBuffer_;
    std::atomic<uint64_t> buffered_{0};
    std::deque<WriteChunk> writeQueue_;
    uint64_t bytesTotal_ = 0;
    uint64_t bytesPending_ = 0;
    uint64_t position_ = 0;
    uint64_t readAhead_;
    uint32_t throttleCount_ = 0;
    bool openPending_ = false;
    bool sleeping_ = false;
    bool busyNow_ = false;
    bool reporting_ = true;
    bool closeRequested_ = false;
    bool eofReached_ = false;
    bool readAheadEnabled_ = false;
    bool notifyPosted_ = false;
    // A signal was given under the SignallingLock held now.
    bool wakeOwed_ = false;
    bool workerWaitingForDelivery_ = false;
    bool stopNow_ = false;
    bool progressPending_ = false;
    bool completePending_ = false;
    bool closePending_ = false;
    bool outputProgressPending_ = false;
    int32_t errorId_ = 0;
};

}  // namespace lumio
