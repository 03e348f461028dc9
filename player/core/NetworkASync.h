#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "player/core/NetworkASyncMessage.h"

namespace lumio {

class ASyncManager;
class CorePlayer;

// The receiver of one piece of work done on other threads (a load, a socket, a file operation). It is
// registered with the process's ASyncManager under an id that is never reused; worker threads address
// their results to that id, never to the object, so a receiver closed in the meantime simply drops its
// late messages. The registry deletes a receiver once it is both done and closed.
class NetworkASync {
public:
    // Registers the receiver under the next id; player is the owner its messages go to (may be null).
    NetworkASync(ASyncManager& manager, CorePlayer* player);
    virtual ~NetworkASync() = default;
    NetworkASync(const NetworkASync&) = delete;
    NetworkASync& operator=(const NetworkASync&) = delete;

    // ---- Operations the receiver kinds supply --------------------------------------------------------
    // Whether the registry may delete the receiver now.
    [[nodiscard]] virtual bool canDelete() const { return isDone() && isClosed(); }
    // Releases the receiver's work; called once when it is closed.
    virtual void close() {}
    // Asks unfinished work to stop (player shutdown).
    virtual void cancel() {}
    // Whether work has arrived that the receiver's thread has not taken up yet (a connection waiting in
    // a listener's queue); the player counts it as busy, as it does work not done.
    [[nodiscard]] virtual bool hasWorkWaiting() const { return false; }

    // ---- The load behind a receiver (receivers of URL streams; none for the others) ---------------
    [[nodiscard]] virtual bool hasStream() const { return false; }
    // The object the stream's loader answers as its owner (null without a stream).
    [[nodiscard]] virtual const void* streamLoaderOwner() const { return nullptr; }
    // Whether the stream's loader reports its load complete for the receiver's context.
    [[nodiscard]] virtual bool streamLoadCompleted() const { return true; }
    // Aborts the stream's loader.
    virtual void abortStreamLoader() {}
    // The key a receiver without a stream records of the owner that made it (its address plus 2^63);
    // 0 for none.
    [[nodiscard]] virtual uint64_t ownerKey() const { return 0; }
    // Cancels the object of the receiver's second query (a receiver without a stream).
    virtual void cancelOwnerQuery() {}
    // Blocks up to remainingMs for unfinished work (player shutdown; limitMs is the whole wait's limit).
    virtual void waitUntilDone(int32_t remainingMs, int32_t limitMs) {
        (void)remainingMs;
        (void)limitMs;
    }

    // Marks the receiver closed and closes it; the registry deletes it later. Closing twice does nothing.
    void destroy();

    // Posts a message for delivery on the player's thread: to player, or to the receiver's own player
    // when player is null. A closed receiver deletes the message at once.
    void postMessage(std::unique_ptr<NetworkASyncMessageImpl> message, CorePlayer* player = nullptr);
    // Posts only while a receiver is still registered under id (checked under the registry lock).
    static void postMessageIfRegistered(ASyncManager& manager, int64_t id, std::unique_ptr<NetworkASyncMessageImpl> message,
                                        CorePlayer* player = nullptr);
    // The end of a worker thread's piece of work (for most kinds the thread's last touch, since a done
    // receiver may be deleted): posts message and marks the receiver done in one hold of the
    // registry's lock, under which the player's thread takes its messages. The player's thread never
    // has the message before the receiver is done, so work it starts on it (setDone(false)) is never
    // marked done by this late; and no one waiting for background work sees the receiver idle while the
    // message is still on its way.
    void postLastMessage(std::unique_ptr<NetworkASyncMessageImpl> message);

    [[nodiscard]] int64_t id() const { return id_; }
    [[nodiscard]] CorePlayer* player() const { return player_; }
    [[nodiscard]] bool hasPlayer() const { return hasPlayer_; }
    // Detaches the receiver from its player (player shutdown); its messages are then dropped.
    void detachPlayer() { player_ = nullptr; }
    [[nodiscard]] bool isDone() const { return done_.load(std::memory_order_acquire); }
    // Done is told to the registry, which wakes those waiting for background work to end. Once done, the
    // receiver may be deleted: the registry is reached through a copy taken before the store.
    void setDone(bool done);
    // Marks the receiver done without telling the registry: for a thread whose receiver was closed, which
    // touches nothing outside it any more (the player, and the registry with it, may be gone; a player's
    // shutdown polls for done).
    void markDoneUntold() { done_.store(true, std::memory_order_release); }
    [[nodiscard]] bool isClosed() const { return closed_.load(std::memory_order_acquire); }

protected:
    // Polls every millisecond, for up to remainingMs, until the receiver is done (or finished answers
    // true of it): the shutdown wait of receivers whose threads mark their own end.
    void waitForDone(int32_t remainingMs) const {
        waitForDone(remainingMs, [](const NetworkASync& receiver) { return receiver.isDone(); });
    }
    void waitForDone(int32_t remainingMs, bool (*finished)(const NetworkASync& receiver)) const;

private:
    friend class ASyncManager;
    void enqueue(std::unique_ptr<NetworkASyncMessageImpl> message, CorePlayer* player);

    ASyncManager& manager_;
    std::atomic<bool> done_{true};
    std::atomic<bool> closed_{false};
    int64_t id_ = 0;
    NetworkASync* next_ = nullptr;
    CorePlayer* player_ = nullptr;
    bool hasPlayer_ = false;
};

}  // namespace lumio
