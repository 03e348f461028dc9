/*
 * Runs each name-list or message operation as one locked step on the shared area. A public call
 * builds a Locked guard, obtains a temporary view from segment() and delegates to it; findEntry
 * alone skips the guard. A message is posted into the slot, then either cleared by a call or
 * removed by expireMessage once it is too old. Nothing of the area is cached here, so changes by
 * other processes show up at the next call.
 */
#include "platform/system/LocalConnectionStore.h"

#include "platform/os/Clocks.h"
#include "platform/system/LocalConnectionArea.h"

namespace platform {

// Ties the lock to a scope, so that early returns release it too. It remembers whether the lock
// was taken, because an unlock after a failed lock could undo a level that belongs to someone
// else. Inside a lock the thread already holds, it just adds one nesting level.
class LocalConnectionStore::Locked {
public:
    explicit Locked(LocalConnectionStore& store) : area_(store.area_), held_(store.area_.lock() > 0) {}
    ~Locked() {
        if (held_) area_.unlock();
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    [[nodiscard]] bool held() const { return held_; }

private:
    LocalConnectionArea& area_;
    bool held_;
};

LocalConnectionStore::LocalConnectionStore(LocalConnectionArea& area, TickSource ticks, void* tickContext)
    : area_(area), ticks_(ticks), tickContext_(tickContext) {}

int32_t LocalConnectionStore::currentTick() const {
    // The clock's unsigned count is reinterpreted as signed, so ticks can be negative and are
    // compared by difference.
    return ticks_ != nullptr ? ticks_(tickContext_) : static_cast<int32_t>(sixtiethsSinceBoot());
}

std::optional<LocalConnectionSegment> LocalConnectionStore::segment() const {
    if (area_.area() == nullptr) return std::nullopt;
    // The view refers to the shared bytes without copying them, and its size must not exceed the
    // area's own kAreaSize; both are 64528.
    return LocalConnectionSegment({area_.area(), static_cast<size_t>(LocalConnectionSegment::kSize)});
}

const char* LocalConnectionStore::findEntry(std::string_view name, int32_t kind) const {
    const auto bytes = segment();
    if (!bytes) return nullptr;
    const int32_t offset = bytes->findEntry(name, kind);
    // No match still gives a valid pointer, to an empty text, so callers test the first character
    // as well as null.
    return offset < 0 ? nullptr : bytes->listText(offset);
}

int32_t LocalConnectionStore::entryVersion(std::string_view name, int32_t kind) {
    const Locked lock(*this);
    const auto bytes = segment();
    // The guard is destroyed after the result is computed, so the whole search runs under the
    // lock.
    return lock.held() && bytes ? bytes->entryVersion(name, kind) : 0;
}

std::vector<const char*> LocalConnectionStore::listNames(std::string_view prefix, std::string_view suffix) {
    const Locked lock(*this);
    const auto bytes = segment();
    if (!lock.held() || !bytes) return {};
    return bytes->listNames(prefix, suffix);
}

bool LocalConnectionStore::removeName(std::string_view name, int32_t kind) {
    const Locked lock(*this);
    auto bytes = segment();
    return lock.held() && bytes && bytes->removeName(name, kind);
}

bool LocalConnectionStore::addName(std::string_view name, int32_t findKind, int32_t kind, char versionChar) {
    const Locked lock(*this);
    auto bytes = segment();
    return lock.held() && bytes && bytes->addName(name, findKind, kind, versionChar);
}

bool LocalConnectionStore::readTargetName(char* buffer, int32_t bufferSize) {
    const Locked lock(*this);
    const auto bytes = segment();
    return lock.held() && bytes && bytes->readTargetName(buffer, bufferSize);
}

LocalConnectionStore::PostResult LocalConnectionStore::postMessage(std::span<const uint8_t> bytes,
                                                                   int32_t contentVersion, int32_t expectedVersion,
                                                                   int32_t kind) {
    const Locked lock(*this);
    // A corrupt message length reads as an empty slot, so a damaged slot can be posted into again.
    auto area = segment();
    // No area, an empty message, a pending message, or more than the slot holds: nothing is posted.
    if (!lock.held() || !area || bytes.empty() || !area->message().empty()) return PostResult::kNotPosted;
    // The message is stored before its target is checked because readTargetName reads from the
    // slot. The lock hides this interim state from other users of it.
    if (!area->storeMessage(bytes, currentTick())) return PostResult::kNotPosted;
    // A message without a readable target name stays for its receiver to judge.
    char target[kTargetNameBuffer];
    if (!area->readTargetName(target, kTargetNameBuffer)) return PostResult::kPosted;
    // Nobody listens under that name: the message goes.
    const int32_t version = area->entryVersion(target, kind);
    if (version == 0) {
        area->clearMessage();
        return PostResult::kRefused;
    }
    // With expected version 3 and a listener of version 2, content version 8 still posts, while 9
    // and 11 are refused.
    if (contentVersion < 9 || version == expectedVersion) return PostResult::kPosted;
    // A listener of another version: the message stays posted for content versions 9 and 10.
    if (contentVersion > 10) area->clearMessage();
    // When the refused message stays, the slot remains occupied, and further posts answer
    // kNotPosted until it is cleared or expires.
    return PostResult::kRefused;
}

bool LocalConnectionStore::clearMessage() {
    const Locked lock(*this);
    auto bytes = segment();
    if (!lock.held() || !bytes) return false;
    bytes->clearMessage();
    // True tells that the slot is now empty, even if it held nothing before.
    return true;
}

bool LocalConnectionStore::expireMessage() {
    const Locked lock(*this);
    auto bytes = segment();
    if (!lock.held() || !bytes || bytes->message().empty()) return false;
    // Ticks wrap around: the age is their difference modulo 2^32.
    const auto age = static_cast<int32_t>(static_cast<uint32_t>(currentTick()) - static_cast<uint32_t>(bytes->messageTick()));
    // An age of exactly 300 ticks is kept and 301 expires. A message stamped -10 and checked at
    // tick 5 is 15 ticks old; one stamped slightly ahead of the clock has a negative age and
    // stays.
    if (age <= kMessageLifetime) return false;
    // The receiver never took it: its registrations are stale too.
    char target[kTargetNameBuffer];
    // The target name has to be read before the message is cleared, since it comes from the
    // message bytes.
    if (bytes->readTargetName(target, kTargetNameBuffer)) {
        // removeName takes one entry at a time, so it repeats until nothing matches. Each success
        // shortens the list, which ends the loop.
        while (bytes->removeName(target, LocalConnectionSegment::kAnyKind)) {
        }
    }
    bytes->clearMessage();
    return true;
}

// Looking does not consume the message: it stays pending until it is cleared. The returned span
// points into shared memory whose lock is released on return, so a caller needing stable bytes
// holds the area's lock around the call and its use.
std::optional<std::span<const uint8_t>> LocalConnectionStore::peekMessage() {
    const Locked lock(*this);
    const auto bytes = segment();
    if (!lock.held() || !bytes) return std::nullopt;
    const std::span<const uint8_t> message = bytes->message();
    if (message.empty()) return std::nullopt;
    return message;
}

}  // namespace platform
