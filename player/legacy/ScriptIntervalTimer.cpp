#include "player/legacy/ScriptIntervalTimer.h"

#include <utility>

#include "platform/gc/GC.h"
#include "player/core/CorePlayer.h"
#include "player/core/DeferredCall.h"
#include "player/core/IntervalMgr.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectHandle.h"

namespace lumio {

namespace {

// The completion of a timer's call that ran while the player waited modally, made when the wait ends
// unless the timer went meanwhile (its sweep cancels this).
class DeferredTimerCompletion final : public DeferredCall {
public:
    explicit DeferredTimerCompletion(IntervalTimer& timer) : DeferredCall(Kind::NativeCallback, &timer), timer_(timer) {}
    void run(int32_t /*index*/) override {
        if (!timer_.isRemoved()) timer_.completeDeferredCall();
    }

private:
    IntervalTimer& timer_;
};

}  // namespace

ScriptIntervalTimer::ScriptIntervalTimer(LegacyRuntime& runtime, ScriptObject& target, ScriptAtom methodName,
                                         double interval, bool repeat, const ScriptAtom* extras, int32_t extraCount,
                                         const void* owner, SecurityContext* securityContext)
    : IntervalTimer(runtime.player(), repeat, owner, securityContext, interval),
      runtime_(runtime),
      argCount_(extraCount),
      args_(std::make_unique<RCScriptAtom[]>(static_cast<std::size_t>(extraCount))),
      target_(target.getHandle()) {
    methodName_.assign(methodName);
    for (int32_t i = 0; i < extraCount; ++i) args_[static_cast<std::size_t>(i)].assign(extras[i]);
    targetHold_.setObject(&target);
}

ScriptIntervalTimer::~ScriptIntervalTimer() {
    // A runtime that went first took its objects with it: there are no counts left to drop.
    if (!LegacyRuntime::isLive(&runtime_)) return;
    for (int32_t i = 0; i < argCount_; ++i) args_[static_cast<std::size_t>(i)].release();
    methodName_.release();
    targetHold_.release();
}

void ScriptIntervalTimer::trace(pelgc::GC* gc) {
    for (int32_t i = 0; i < argCount_; ++i) args_[static_cast<std::size_t>(i)].trace(gc);
    methodName_.trace(gc);
    targetHold_.trace(gc);
    gc->traceObject(target_);
}

ScriptObject* ScriptIntervalTimer::resolveTarget() const {
    // The access rule was applied when the timer was made; no script runs now to apply it to.
    return target_ != nullptr ? target_->resolve(ScriptObjectHandle::kSkipAccessRule) : nullptr;
}

void ScriptIntervalTimer::checkTarget() {
    if (resolveTarget() == nullptr) remove();
}

void ScriptIntervalTimer::fire() {
    if (ScriptObject* target = resolveTarget()) {
        // A random part of the player's event jitter passes first, so that scripts cannot time the
        // player's own work to the microsecond.
        player().initJitter();
        runtime_.waitEventJitter();
        callTarget(*target);
        // A redraw the call asked for is made now, not at the next frame.
        if (!player().isSuspended()) player().renderRequestedUpdate();
    }
    // While the player waits modally, the call's end is taken up once the wait is over.
    if (player().isSuspended()) player().deferCall(std::make_unique<DeferredTimerCompletion>(*this));
    if (!repeats()) remove();
}

void ScriptIntervalTimer::callTarget(ScriptObject& target) {
    // The function form calls the target itself, with the target as this; the method form calls the
    // target's member of the name through the call entry's own lookup (a missing or non-function member
    // calls nothing). The entry hands a queued body on as after an abort, and keeps a call made during
    // a modal wait for its end: nothing is left to do here whatever the outcome.
    const bool methodForm = !methodName_.isUndefined();
    RCScriptAtom result;
    (void)callWithArguments(runtime_, &target, methodForm ? ScriptAtom(methodName_) : ScriptAtom::undefined(),
                            methodForm ? nullptr : &target, args_.get(), argCount_, 0, &result);
    result.release();
}

void ScriptIntervalTimer::completeDeferredCall() {
    if (runtime_.isShuttingDown() || player().exitRequested()) return;
    reschedule();
}

double createScriptTimer(LegacyRuntime& runtime, ScriptObject& target, ScriptAtom methodName, int32_t interval,
                         bool repeat, const ScriptAtom* extras, int32_t extraCount, const void* owner,
                         SecurityContext* securityContext) {
    auto timer = std::make_unique<ScriptIntervalTimer>(runtime, target, methodName, interval, repeat, extras,
                                                       extraCount, owner, securityContext);
    return runtime.player().intervals().addTimer(std::move(timer)).id;
}

}  // namespace lumio
