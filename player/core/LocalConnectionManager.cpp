/*
 * Moves local-connection messages between a player's script objects and a message slot shared with
 * other players. Listeners register a name under the channel's lock, and outgoing messages wait in
 * a queue. Each call of idle takes in at most one message and posts at most one, with the lock
 * released before script hears of either. Records let go of pass through the retired or answered
 * list, where the collector root still shows them until the next idle or the destructor deletes
 * them.
 */
#include "player/core/LocalConnectionManager.h"

#include <algorithm>
#include <optional>
#include <span>

#include "platform/gc/GC.h"
#include "platform/os/AsciiCase.h"
#include "platform/system/LocalConnectionArea.h"
#include "platform/system/LocalConnectionStore.h"
#include "player/core/LocalConnectionListener.h"
#include "player/core/LocalConnectionOutgoing.h"

namespace lumio {

LocalConnectionManager::Root::Root(pelgc::GC& gc, const LocalConnectionManager& manager)
    : GCRoot(&gc, &manager, sizeof(LocalConnectionManager), true), manager_(manager) {}

// Walks all four lists in one call, so the cursor goes unused. The retired and answered records
// are included because their pointers stay in use until deleteRetired runs.
bool LocalConnectionManager::Root::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    for (const LocalConnectionListener* listener : manager_.listeners_) gc->traceObject(listener);
    for (const LocalConnectionListener* listener : manager_.retired_) gc->traceObject(listener);
    for (const LocalConnectionOutgoing* message : manager_.outgoing_) gc->traceObject(message);
    for (const LocalConnectionOutgoing* message : manager_.answered_) gc->traceObject(message);
    return false;
}

// Member order matters here: the store is built on the area, and the root comes last so that the
// lists it traces already exist.
LocalConnectionManager::LocalConnectionManager(pelgc::GC& gc, std::unique_ptr<platform::LocalConnectionArea> area)
    : gc_(gc),
      area_(std::move(area)),
      store_(std::make_unique<platform::LocalConnectionStore>(*area_)),
      root_(gc, *this) {}

// Retiring index 0 shortens the list even when the lock can't be had, so the loop ends. Messages
// still queued are deleted without a status call.
LocalConnectionManager::~LocalConnectionManager() {
    while (!listeners_.empty()) (void)retire(0);
    deleteRetired();
    for (LocalConnectionOutgoing* message : outgoing_) delete message;
    outgoing_.clear();
}

bool LocalConnectionManager::lock() { return area_->lock() != 0; }

void LocalConnectionManager::unlock() { (void)area_->unlock(); }

bool LocalConnectionManager::addListener(LocalConnectionListener& listener) {
    const void* identity = listener.listeningIdentity();
    const auto sameObject = [identity](const LocalConnectionListener* other) {
        return other->listeningIdentity() == identity;
    };
    if (std::any_of(listeners_.begin(), listeners_.end(), sameObject)) return false;
    const auto registerName = [this, &listener] {
        const int32_t sandbox = listener.sandboxType();
        return store_->addName(listener.connectionName(), sandbox, sandbox,
                               static_cast<char>(listener.versionCharacter()));
    };
    // A taken name may belong to a dead object of this player that nobody closed: its listener goes once
    // the object is found dead, first by the zero-count table, then by a full collection.
    if (!lock()) return false;
    // The lock stays held across all three attempts, so no other player can take the name between
    // a sweep that frees it and the next try. The sweeps lock again inside retire, which relies on
    // the lock being recursive.
    bool registered = registerName();
    if (!registered) {
        gc_.reap(true);
        sweepGoneListeners();
        registered = registerName();
    }
    if (!registered) {
        gc_.collect();
        sweepGoneListeners();
        registered = registerName();
    }
    if (registered) listeners_.insert(listeners_.begin(), &listener);
    unlock();
    return registered;
}

bool LocalConnectionManager::removeListener(const void* identity) {
    for (std::size_t index = 0; index < listeners_.size(); ++index) {
        if (listeners_[index]->listeningIdentity() == identity) return retire(index);
    }
    return false;
}

bool LocalConnectionManager::retire(std::size_t index) {
    LocalConnectionListener* listener = listeners_[index];
    // The record changes lists before the lock is tried, so a failed lock still leaves it out of
    // delivery and due for deletion.
    listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(index));
    retired_.push_back(listener);
    if (!lock()) return false;
    const bool removed = store_->removeName(listener->connectionName(), listener->sandboxType());
    unlock();
    return removed;
}

void LocalConnectionManager::deleteRetired() {
    std::vector<LocalConnectionListener*> retired;
    // Swapping first empties the member list, so a trace during the deletes can't reach a record
    // already freed.
    retired.swap(retired_);
    for (LocalConnectionListener* listener : retired) delete listener;
    std::vector<LocalConnectionOutgoing*> answered;
    answered.swap(answered_);
    for (LocalConnectionOutgoing* message : answered) delete message;
}

void LocalConnectionManager::sweepGoneListeners() {
    // Runs from the back because retire erases the entry: dropping index 2 of 3 leaves 0 and 1 in
    // place for the steps that follow.
    for (std::size_t index = listeners_.size(); index-- > 0;) {
        if (listeners_[index]->listeningObjectGone()) (void)retire(index);
    }
}

int32_t LocalConnectionManager::listenerVersion(std::string_view name, int32_t senderSandbox) {
    // A lock that can't be had gives the same 0 as a name without a listener.
    if (!lock()) return 0;
    const int32_t version = store_->entryVersion(name, senderSandbox);
    unlock();
    return version;
}

bool LocalConnectionManager::queue(LocalConnectionOutgoing& message) {
    // A message of exactly the slot's capacity is still accepted.
    if (message.bytes().size() > static_cast<std::size_t>(platform::LocalConnectionSegment::kMessageCapacity)) {
        return false;
    }
    outgoing_.push_back(&message);
    return true;
}

LocalConnectionListener* LocalConnectionManager::listenerNamed(std::string_view name) const {
    for (LocalConnectionListener* listener : listeners_) {
        if (platform::asciiEqualsNoCase(listener->connectionName(), name)) return listener;
    }
    return nullptr;
}

void LocalConnectionManager::idle() {
    // Comes before the early return, so last frame's records are freed even when nothing is
    // listening or queued.
    deleteRetired();
    if ((listeners_.empty() && outgoing_.empty()) || !lock()) return;
    sweepGoneListeners();
    (void)store_->expireMessage();
    // The waiting message, when its target listens here: copied out and the slot freed under the lock.
    LocalConnectionListener* receiver = nullptr;
    std::vector<uint8_t> message;
    char target[platform::LocalConnectionStore::kTargetNameBuffer];
    if (store_->readTargetName(target, sizeof target)) receiver = listenerNamed(target);
    if (receiver != nullptr) {
        // The slot never yields more than it holds: a longer length reads as no message.
        if (const std::optional<std::span<const uint8_t>> waiting = store_->peekMessage()) {
            message.assign(waiting->begin(), waiting->end());
        }
        (void)store_->clearMessage();
    }
    unlock();
    // Delivery uses the local copy with the lock released. A receiver that removes itself
    // meanwhile is only retired, so its record outlasts the call.
    if (receiver != nullptr && !message.empty()) receiver->deliver(message);
    // Sending last lets a queued message use the slot just cleared, even one queued during the
    // delivery above.
    sendQueued();
}

void LocalConnectionManager::sendQueued() {
    if (outgoing_.empty() || !lock()) return;
    // Only the front message is tried, so three queued messages need at least three calls of idle,
    // and a busy slot holds back those behind it.
    LocalConnectionOutgoing* message = outgoing_.front();
    const platform::LocalConnectionStore::PostResult result = store_->postMessage(
        message->bytes(), message->senderContentVersion(), message->formatVersion(), message->senderSandbox());
    unlock();
    // A busy slot keeps the message for the next frame.
    if (result == platform::LocalConnectionStore::PostResult::kNotPosted) return;
    // The answered record leaves the queue but stays held for the collector while its sender's script
    // hears the answer; the next frame's work deletes it.
    outgoing_.pop_front();
    answered_.push_back(message);
    message->status(result == platform::LocalConnectionStore::PostResult::kPosted);
}

}  // namespace lumio
