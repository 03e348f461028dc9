#include "render/bitmap/decode/DecodeProcess.h"

#include <algorithm>

#include "render/bitmap/decode/DecodeForkServer.h"

namespace lumio {

namespace {

// How long a retiring child that served well gets to exit on its own before it is killed.
constexpr int32_t kDecodeProcessRetireMs = 1000;

// A child's life: requests served one after another until one says to stop. serveOne is the
// DecodeProcess's ServeOne.
bool serveDecodeRequests(DecodeChildSide& parent, uintptr_t serveOne) {
    const auto serve = reinterpret_cast<DecodeProcess::ServeOne>(serveOne);
    for (;;) {
        switch (serve(parent)) {
            case DecodeRequestOutcome::Served: break;
            case DecodeRequestOutcome::ParentClosed:
            case DecodeRequestOutcome::ServedLast: return true;
            case DecodeRequestOutcome::Failed: return false;
        }
    }
}

// Starts child through the process's fork server, or forked from this process when there is none.
bool startDecodeChild(DecodeChild& child, DecodeProcess::ServeOne serveOne) {
    const auto argument = reinterpret_cast<uintptr_t>(serveOne);
    DecodeForkServer* server = DecodeForkServer::shared();
    if (server != nullptr && child.startThrough(*server, serveDecodeRequests, argument)) return true;
    return child.start([argument](DecodeChildSide& parent) { return serveDecodeRequests(parent, argument); });
}

}  // namespace

DecodeProcess::DecodeProcess(ServeOne serveOne, int32_t requestsPerProcess)
    : serveOne_(serveOne), requestsPerProcess_(std::max(requestsPerProcess, 1)) {}

DecodeProcess::~DecodeProcess() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (child_ != nullptr) (void)child_->finish(0);
    }
    {
        const std::lock_guard<std::mutex> hold(launchLock_);
        launcherStopping_ = true;
    }
    launchWake_.notify_all();
    if (launcher_.joinable()) launcher_.join();
}

void DecodeProcess::endGivenChild(std::unique_lock<std::mutex>& hold) {
    EndingChild ending = std::move(ending_.back());
    ending_.pop_back();
    // Unlocked: requests go on giving children and taking the spare meanwhile.
    hold.unlock();
    if (ending.retiring) (void)ending.child->finish(kDecodeProcessRetireMs);
    ending.child->reset();
    hold.lock();
    unused_.push_back(std::move(ending.child));
}

std::unique_ptr<DecodeChild> DecodeProcess::unusedChild() {
    if (unused_.empty()) return std::make_unique<DecodeChild>();
    std::unique_ptr<DecodeChild> child = std::move(unused_.back());
    unused_.pop_back();
    return child;
}

void DecodeProcess::runLauncher() {
    std::unique_lock<std::mutex> hold(launchLock_);
    for (;;) {
        launchWake_.wait(hold, [this] {
            return launcherStopping_ || launchRequest_ != nullptr || (spareWanted_ && spare_ == nullptr) ||
                   !ending_.empty();
        });
        if (launcherStopping_) {
            while (!ending_.empty()) endGivenChild(hold);
            return;
        }
        if (launchRequest_ != nullptr) {
            launchStarted_ = startDecodeChild(*launchRequest_, serveOne_);
            launchRequest_ = nullptr;
            launchAnswered_ = true;
            launchWake_.notify_all();
            continue;
        }
        if (spareWanted_ && spare_ == nullptr) {
            // A spare that cannot be started is not asked for again until the next replacement.
            std::unique_ptr<DecodeChild> spare = unusedChild();
            if (startDecodeChild(*spare, serveOne_)) {
                spare_ = std::move(spare);
            } else {
                unused_.push_back(std::move(spare));
            }
            spareWanted_ = false;
            continue;
        }
        endGivenChild(hold);
    }
}

void DecodeProcess::endChild(bool retiring) {
    if (!retiring) (void)child_->finish(0);
    {
        const std::lock_guard<std::mutex> hold(launchLock_);
        ending_.push_back({std::move(child_), retiring});
    }
    launchWake_.notify_all();
}

std::unique_ptr<DecodeChild> DecodeProcess::takeSpare() {
    std::unique_ptr<DecodeChild> spare;
    {
        const std::lock_guard<std::mutex> hold(launchLock_);
        spare = std::move(spare_);
    }
    if (spare == nullptr || spare->alive()) return spare;
    keepUnused(std::move(spare));
    return nullptr;
}

void DecodeProcess::keepUnused(std::unique_ptr<DecodeChild> child) {
    child->reset();
    const std::lock_guard<std::mutex> hold(launchLock_);
    unused_.push_back(std::move(child));
}

void DecodeProcess::askForSpare() {
    {
        const std::lock_guard<std::mutex> hold(launchLock_);
        spareWanted_ = true;
    }
    launchWake_.notify_all();
}

bool DecodeProcess::startOnLauncher(DecodeChild& child) {
    std::unique_lock<std::mutex> hold(launchLock_);
    if (!launcher_.joinable()) launcher_ = std::thread([this] { runLauncher(); });
    launchRequest_ = &child;
    launchAnswered_ = false;
    launchWake_.notify_all();
    launchWake_.wait(hold, [this] { return launchAnswered_; });
    return launchStarted_;
}

bool DecodeProcess::ensureChild() {
    if (child_ != nullptr && child_->alive()) return true;
    if (child_ != nullptr) keepUnused(std::move(child_));
    servedByChild_ = 0;
    // Every child after the first replaces an ended one: it comes from the spare when one is ready, and
    // the launcher then forks the next spare.
    const bool replacing = processesStarted_ > 0;
    child_ = replacing ? takeSpare() : nullptr;
    if (child_ == nullptr) {
        {
            const std::lock_guard<std::mutex> hold(launchLock_);
            child_ = unusedChild();
        }
        if (!startOnLauncher(*child_)) {
            keepUnused(std::move(child_));
            return false;
        }
    }
    ++processesStarted_;
    if (replacing) askForSpare();
    return true;
}

bool DecodeProcess::run(const Exchange& exchange) {
    const std::lock_guard<std::mutex> hold(lock_);
    if (!ensureChild()) return false;
    bool exchanged = false;
    try {
        exchanged = exchange(*child_);
    } catch (...) {
        // The request may be half sent or half answered: the child is not used again.
        endChild(false);
        throw;
    }
    if (!exchanged) {
        endChild(false);
        return false;
    }
    if (++servedByChild_ >= requestsPerProcess_ || child_->retiring()) endChild(true);
    return true;
}

pid_t DecodeProcess::processId() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return child_ != nullptr ? child_->processId() : -1;
}

pid_t DecodeProcess::spareProcessId() const {
    const std::lock_guard<std::mutex> hold(launchLock_);
    return spare_ != nullptr ? spare_->processId() : -1;
}

int32_t DecodeProcess::processesStarted() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return processesStarted_;
}

}  // namespace lumio
