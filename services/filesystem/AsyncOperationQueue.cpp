#include "services/filesystem/AsyncOperationQueue.h"

#include <map>
#include <utility>

#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/NetworkASyncMessage.h"
#include "player/core/ProcessGlobals.h"
#include "services/filesystem/PlatformFileManager.h"

namespace lumio {

namespace {

class AsyncOperationDone final : public NetworkASyncMessageImpl {
public:
    explicit AsyncOperationDone(std::unique_ptr<AsyncOperation> operation) : operation_(std::move(operation)) {}
    void deliver(NetworkASync& receiver) override {
        static_cast<AsyncOperationQueue&>(receiver).deliver(std::move(operation_));
    }

private:
    std::unique_ptr<AsyncOperation> operation_;
};

class AsyncOperationProgress final : public NetworkASyncMessageImpl {
public:
    explicit AsyncOperationProgress(std::function<void()> deliver) : deliver_(std::move(deliver)) {}
    void deliver(NetworkASync& /*receiver*/) override { deliver_(); }

private:
    std::function<void()> deliver_;
};

class AsyncOperationQueueIdle final : public NetworkASyncMessageImpl {
public:
    void deliver(NetworkASync& receiver) override { static_cast<AsyncOperationQueue&>(receiver).endWhenIdle(); }
};

std::atomic<int64_t> operationQueueIdleTimeoutMs{10000};

using OperationQueueKey = std::pair<const CorePlayer*, uint64_t>;

// The open queue of each player and lane; a queue leaves it when it is closed. Never destroyed, so that
// a queue closed late in the process's exit still finds it.
std::map<OperationQueueKey, AsyncOperationQueue*>& openOperationQueues() {
    static auto* queues = new std::map<OperationQueueKey, AsyncOperationQueue*>();
    return *queues;
}

std::mutex& openOperationQueuesLock() {
    static auto* lock = new std::mutex();
    return *lock;
}

}  // namespace

AsyncOperationQueue::AsyncOperationQueue(CorePlayer& player, uint64_t lane)
    : NetworkASync(player.globals().asyncManager(), &player), manager_(player.globals().asyncManager()), owner_(&player),
      lane_(lane) {
    thread_ = std::thread([this] { work(); });
}

AsyncOperationQueue::~AsyncOperationQueue() {
    if (thread_.joinable()) thread_.join();
}

uint64_t AsyncOperationQueue::enqueue(CorePlayer& player, std::unique_ptr<AsyncOperation> operation, uint64_t lane) {
    AsyncOperationQueue* queue = nullptr;
    {
        const std::lock_guard<std::mutex> guard(openOperationQueuesLock());
        AsyncOperationQueue*& open = openOperationQueues()[{&player, lane}];
        // The registry owns the queue.
        if (open == nullptr) open = new AsyncOperationQueue(player, lane);
        queue = open;
    }
    return queue->add(std::move(operation));
}

void AsyncOperationQueue::setIdleTimeout(std::chrono::milliseconds timeout) {
    operationQueueIdleTimeoutMs.store(timeout.count());
}

uint64_t AsyncOperationQueue::add(std::unique_ptr<AsyncOperation> operation) {
    const std::lock_guard<std::mutex> guard(mutex_);
    // Tickets are unique across the queues a lane has had, so that a ticket kept from before an idle end
    // never names an operation of the next queue.
    static std::atomic<uint64_t> lastTicket{0};
    const uint64_t ticket = ++lastTicket;
    waiting_.push_back({ticket, std::move(operation)});
    idle_ = false;
    setDone(false);
    wake_.notify_all();
    return ticket;
}

uint64_t AsyncOperationQueue::newLane() {
    static std::atomic<uint64_t> lastLane{0};
    return ++lastLane;
}

void AsyncOperationQueue::retire(const CorePlayer& player, uint64_t lane) {
    AsyncOperationQueue* queue = nullptr;
    {
        const std::lock_guard<std::mutex> guard(openOperationQueuesLock());
        const auto open = openOperationQueues().find({&player, lane});
        if (open == openOperationQueues().end()) return;
        queue = open->second;
    }
    // Closing leaves the registry and ends the worker, which has nothing left to run.
    queue->destroy();
}

void AsyncOperationQueue::cancel(const CorePlayer& player, uint64_t ticket) {
    AsyncOperationQueue* queue = nullptr;
    {
        const std::lock_guard<std::mutex> guard(openOperationQueuesLock());
        const auto open = openOperationQueues().find({&player, 0});
        if (open != openOperationQueues().end()) queue = open->second;
    }
    if (queue == nullptr) return;
    if (std::unique_ptr<AsyncOperation> operation = queue->takeWaiting(ticket)) operation->cancelled();
}

std::unique_ptr<AsyncOperation> AsyncOperationQueue::takeWaiting(uint64_t ticket) {
    const std::lock_guard<std::mutex> guard(mutex_);
    for (auto waiting = waiting_.begin(); waiting != waiting_.end(); ++waiting) {
        if (waiting->ticket != ticket) continue;
        std::unique_ptr<AsyncOperation> operation = std::move(waiting->operation);
        waiting_.erase(waiting);
        if (waiting_.empty() && !running_) setDone(true);
        return operation;
    }
    return nullptr;
}

void AsyncOperationQueue::work() {
    PlatformFileManager files;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        const std::chrono::milliseconds timeout(operationQueueIdleTimeoutMs.load());
        if (!wake_.wait_for(lock, timeout, [this] { return stopping_ || !waiting_.empty(); })) {
            idle_ = true;
            if (pendingCompletions_ == 0) {
                // The player's thread decides: an operation may come in before it handles the message.
                lock.unlock();
                postMessageIfRegistered(manager_, id(), std::make_unique<AsyncOperationQueueIdle>());
                lock.lock();
            }
            continue;
        }
        if (stopping_) break;
        std::unique_ptr<AsyncOperation> operation = std::move(waiting_.front().operation);
        waiting_.pop_front();
        running_ = true;
        idle_ = false;
        ++pendingCompletions_;
        lock.unlock();
        operation->progressPoster_ = [this](std::function<void()> deliver) {
            postMessageIfRegistered(manager_, id(), std::make_unique<AsyncOperationProgress>(std::move(deliver)));
        };
        operation->run(files);
        // A closed queue drops the message, and the operation with it.
        postMessageIfRegistered(manager_, id(), std::make_unique<AsyncOperationDone>(std::move(operation)));
        lock.lock();
        running_ = false;
        if (waiting_.empty()) setDone(true);
    }
    // The last touch of the queue: the registry may delete it from here on.
    finished_.store(true, std::memory_order_release);
}

void AsyncOperationQueue::deliver(std::unique_ptr<AsyncOperation> operation) {
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        --pendingCompletions_;
    }
    operation->complete();
}

void AsyncOperationQueue::endWhenIdle() {
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        if (!idle_ || !waiting_.empty() || running_ || pendingCompletions_ != 0) return;
    }
    // Closing leaves the registry and ends the worker, which has nothing left to run.
    destroy();
}

void AsyncOperationQueue::close() {
    {
        const std::lock_guard<std::mutex> guard(openOperationQueuesLock());
        auto& queues = openOperationQueues();
        const auto open = queues.find({owner_, lane_});
        if (open != queues.end() && open->second == this) queues.erase(open);
    }
    std::deque<Waiting> dropped;
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
        dropped.swap(waiting_);
        wake_.notify_all();
    }
    // The running operation cannot be interrupted: the close waits for it, so that the worker never
    // reports to a registry that may go next.
    if (thread_.joinable()) thread_.join();
}

void AsyncOperationQueue::waitUntilDone(int32_t remainingMs, int32_t /*limitMs*/) { waitForDone(remainingMs); }

}  // namespace lumio
