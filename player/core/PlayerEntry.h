#pragma once

#include <csetjmp>
#include <cstdint>
#include <optional>

#include "platform/gc/DeferredFreeScope.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/core/PlayerCallStackGuard.h"

namespace lumio {

class CorePlayer;
class PlayerVm;

// The one way the platform enters a player (frame ticks, message delivery, input, activation, view
// callbacks, construction). In order:
//   1. a player whose shutdown is pending (its heap aborted and this thread is outside the heap) is
//      closed instead of entered;
//   2. under the heap's spin lock, an entry the heap refuses (no heap, or aborting) is dropped;
//   3. the heap entry frame is built: an out-of-memory abort anywhere in the body lands back here and
//      ends the entry without the rest of its body;
//   4. run opens the deferred-free scope, the collector scope on the player's heap, the call-stack guard
//      on its VM core and the entry lock, runs the body, and closes them in reverse order.
// The destructor closes the entry frame. The body must keep nothing with a destructor on its stack
// except abort-unwind objects, since the abort skips its frames.
//
//     PlayerEntry entry(player);
//     entry.run([&] { ... });
class PlayerEntry {
public:
    enum class Outcome : uint8_t {
        ran,         // the body ran to its end
        shutDown,    // the player's shutdown was pending: it was closed instead
        refused,     // the heap refused the entry
        aborted,     // an out-of-memory abort ended the body
    };

    // Steps 1 to 3; player may be null (an entry into the heap for no player).
    explicit PlayerEntry(CorePlayer* player);
    ~PlayerEntry() = default;
    PlayerEntry(const PlayerEntry&) = delete;
    PlayerEntry& operator=(const PlayerEntry&) = delete;

    // Runs body inside the guards when the entry was admitted; once per entry.
    template <typename Body>
    Outcome run(Body&& body);

private:
    template <typename Body>
    void runGuarded(Body& body);
    void landAfterAbort();
    [[nodiscard]] static pelgc::GC* heapOf(CorePlayer* player);
    [[nodiscard]] static PlayerVm* vmOf(CorePlayer* player);

    CorePlayer* player_;
    Outcome outcome_ = Outcome::ran;
    std::optional<pelgc::EnterFrame> frame_;
};

// The guards of step 4 live in this frame, which an abort skips: the collector scope and the call-stack
// guard are undone by the abort itself, the deferred-free queue by landAfterAbort.
template <typename Body>
void PlayerEntry::runGuarded(Body& body) {
    pelgc::DeferredFreeScope deferredFrees;
    pelgc::GCOwnerScope collector(heapOf(player_));
    PlayerCallStackGuard callStack(vmOf(player_));
    [[maybe_unused]] PlayerEntryLock entryLock;
    body();
}

template <typename Body>
PlayerEntry::Outcome PlayerEntry::run(Body&& body) {
    if (outcome_ != Outcome::ran) return outcome_;
    if (setjmp(frame_->jumpBuffer()) != 0) {
        landAfterAbort();
        return outcome_;
    }
    runGuarded(body);
    return outcome_;
}

}  // namespace lumio
