#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "player/core/NetworkASync.h"
#include "services/filesystem/AsyncFileWorker.h"
#include "api/filesystem/FileIOStream.h"

namespace lumio {
class CorePlayer;
class PinnedObjects;
}  // namespace lumio

namespace vexcore {

class FileStreamObject;

// The stream of an asynchronous FileStream: the typed reads and writes over a file worker of its own
// (reads take only bytes read ahead, too few is EOFError 2030; writes only queue), and the receiver of
// the worker's notifications, which dispatches the owed events on the FileStream on the player's thread.
// While it owes events its FileStream is pinned, so that a script holding no reference still hears
// them. The registry owns the stream: a stream detached from its FileStream (replaced by another open,
// or its FileStream collected) still writes its queue, unheard; the registry deletes it once it is
// released and its worker has ended. The worker counts as its player's background work while busy.
class AsyncFileIOStream final : public FileIOStream, public lumio::NetworkASync {
public:
    // Attaches a new stream to owner and starts its worker; failures arrive as "ioError". With
    // excludeFromBackup a file the worker makes is marked as left out of backups.
    static AsyncFileIOStream& open(FileStreamObject& owner, lumio::CorePlayer& player, std::string path,
                                   uint32_t flags, uint64_t readAhead, bool excludeFromBackup);

    [[nodiscard]] uint32_t openFlags() const override { return closed_ ? 0 : worker_->flags(); }
    [[nodiscard]] uint32_t available() const override { return worker_->available(); }
    void read(void* buffer, uint32_t count) override;
    void write(const void* buffer, uint32_t count) override;
    [[nodiscard]] uint64_t position() override { return worker_->position(); }
    void setPosition(uint64_t position) override;
    void truncate() override;
    // The worker writes what is queued and closes the file; "close" follows.
    void closeStream() override;
    void setReadAhead(uint64_t readAhead) override;
    void listenersChanged() override;

    // The FileStream lets go of the stream (another open, or the FileStream goes): detached, closed and
    // released; its queued bytes are still written.
    void abandon();

    // On the player's thread, once per notification: the owed events, dispatched in order.
    void deliverNotifications();

    // ---- The receiver's hooks --------------------------------------------------------------------------
    [[nodiscard]] bool canDelete() const override { return isClosed() && worker_->finished(); }
    // Released (by the stream itself, its FileStream or the player's shutdown): detached, closed, and
    // no more reports.
    void close() override;
    // The player's shutdown waits for the queued bytes; with little time left the worker stops at once.
    void waitUntilDone(int32_t remainingMs, int32_t limitMs) override;

private:
    AsyncFileIOStream(FileStreamObject& owner, lumio::CorePlayer& player, std::string path, uint32_t flags,
                      uint64_t readAhead);

    // Pins the FileStream while the stream owes it events, unpins it once it owes none.
    void updateRetain();
    // Unpins the FileStream and forgets it; the FileStream forgets the stream.
    void detach();

    FileStreamObject* owner_;
    lumio::PinnedObjects* pins_;
    const std::string path_;
    std::unique_ptr<lumio::AsyncFileWorker> worker_;
    bool pinned_ = false;
    bool closed_ = false;
    // Whether the FileStream listens to "close", and to any of "ioError", "progress" and "complete".
    bool closeListened_ = false;
    bool readListened_ = false;
};

}  // namespace vexcore
