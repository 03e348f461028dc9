#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"

namespace lumio {
class PlayerVmCore;
class ScriptTimerRecord;
}  // namespace lumio

namespace vexcore {

// The native object behind lumio.utils::Timer: the tick closure handed to _start and, while the timer
// runs, its interval timer in the player's interval manager. The record and the object know each other;
// whichever goes first unlinks itself from the other. A running timer is pinned in its core, so that a
// timer nobody refers to still ticks.
class TimerObject final : public EventDispatcherObject {
public:
    TimerObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    ~TimerObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] bool running() const { return record_ != nullptr; }
    // Keeps the closure and adds an interval timer of delayMs to the player's manager; nothing when
    // running already or when the core belongs to no player.
    void start(double delayMs, ScriptObject* closure);
    // Cancels and detaches the interval timer; the count in the script half stays.
    void stop();
    // The record's tick: the closure, as one entry into script whose error is reported, not thrown.
    void fireTick();
    // The record is going away (its manager was cleared).
    void recordDisposed() { record_ = nullptr; }

private:
    [[nodiscard]] lumio::PlayerVmCore* playerCore() const;

    pelgc::GCMember<ScriptObject> closure_;
    lumio::ScriptTimerRecord* record_ = nullptr;
};

}  // namespace vexcore
