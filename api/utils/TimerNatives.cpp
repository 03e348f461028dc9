// The native half of lumio.utils::Timer: one player interval timer per running Timer, the tick closure it
// calls and the "timer" event.
#include <memory>

#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/utils/ScriptTimerRecord.h"
#include "api/utils/TimerObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

ScriptTimerRecord::~ScriptTimerRecord() {
    if (timer_ != nullptr) timer_->recordDisposed();
}

void ScriptTimerRecord::fire() {
    if (timer_ != nullptr) timer_->fireTick();
}

void ScriptTimerRecord::ownerRemoved() {
    if (timer_ != nullptr) timer_->stop();
}

}  // namespace lumio

namespace vexcore {

ScriptObject* TimerObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) TimerObject(instances, classObject->prototypePtr());
}

TimerObject::~TimerObject() {
    if (record_ != nullptr) record_->detach();
}

bool TimerObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) closure_.trace(gc);
    return EventDispatcherObject::trace(gc, cursor);
}

lumio::PlayerVmCore* TimerObject::playerCore() const { return dynamic_cast<lumio::PlayerVmCore*>(core()); }

void TimerObject::start(double delayMs, ScriptObject* closure) {
    if (running()) return;
    lumio::PlayerVmCore* vmCore = playerCore();
    lumio::CorePlayer* player = vmCore != nullptr ? vmCore->owner().player() : nullptr;
    if (player == nullptr) return;
    closure_ = closure;
    auto record = std::make_unique<lumio::ScriptTimerRecord>(*player, *this, delayMs, vmCore->callingMovie());
    record_ = record.get();
    // A record the manager refused is gone again (and has unlinked itself): the timer stays stopped.
    if (!player->intervals().addTimer(std::move(record)).added) return;
    vmCore->pinnedObjects().pin(this);
}

void TimerObject::stop() {
    if (!running()) return;
    record_->detach();
    record_ = nullptr;
    if (lumio::PlayerVmCore* vmCore = playerCore()) vmCore->pinnedObjects().unpin(this);
}

void TimerObject::fireTick() {
    lumio::PlayerVmCore* vmCore = playerCore();
    ScriptObject* closure = closure_.get();
    if (vmCore == nullptr || closure == nullptr) return;
    // The interval manager has opened the ".player.timer" span around the firing.
    vmCore->runEngineWork(std::nullopt, nullptr, this, [&] {
        Atom argv[1] = {scriptToplevel().global()->toAtom()};
        (void)closure->callTimed(0, argv);
    });
}

}  // namespace vexcore

namespace vexcore {

bool Timer_get_running(MethodEnv* /*env*/, TimerObject* self) { return self->running(); }

void Timer_stop(MethodEnv* /*env*/, TimerObject* self) { self->stop(); }

void Timer__start(MethodEnv* /*env*/, TimerObject* self, double delay, Atom closure) {
    // The script half always passes its own tick method.
    if (isObjectAtom(closure)) self->start(delay, atomObject(closure));
}

void Timer__timerDispatch(MethodEnv* env, TimerObject* self) {
    auto* vmCore = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    if (vmCore == nullptr) return;
    // Listeners' errors are reported by the dispatch itself; the timer keeps running.
    (void)self->dispatchTimerEvent(vmCore->constantString(lumio::ConstantString::Timer), false, false);
}

}  // namespace vexcore
