#include "player/legacy/ScriptIntervalTimer.h"

#include <chrono>
#include <random>
#include <utility>

#include "platform/gc/GC.h"
#include "player/core/CorePlayer.h"
#include "player/core/DeferredCall.h"
#include "player/core/IntervalMgr.h"
#include "player/legacy/LegacyMemberLookup.h"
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

// When the player's event jitter is set, a random part of it passes before each call, so that scripts
// cannot time the player's own work to the microsecond.
void waitEventJitter(CorePlayer& player) {
    player.initJitter();
    const uint32_t jitter = player.eventJitter();
    if (jitter == 0) return;
    thread_local std::minstd_rand random{std::random_device{}()};
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(random() % jitter);
    while (std::chrono::steady_clock::now() < until) {
    }
}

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
        waitEventJitter(player());
        callTarget(*target);
    }
    // While the player waits modally, the call's end is taken up once the wait is over.
    if (player().isSuspended()) player().deferCall(std::make_unique<DeferredTimerCompletion>(*this));
    if (!repeats()) remove();
}

void ScriptIntervalTimer::callTarget(ScriptObject& target) {
    // The function form calls the target itself, with the target as this; the method form looks the
    // method up on the target first (a missing or non-function member calls nothing).
    ScriptObject* function = &target;
    RCScriptAtom method;
    if (!methodName_.isUndefined()) {
        function = nullptr;
        if (getMember(runtime_, target, methodName_, method, 0, nullptr)) {
            const ScriptAtom value = method.unwrapped();
            if (value.kind() == ScriptAtom::Kind::kObject && value.hasPayload()) function = value.objectValue();
        }
    }
    if (function == nullptr) return;
    RCScriptAtom result;
    // A call that could not run (a script body queued as actions) leaves its queued blocks to the player.
    if (!runtime_.callMethod(target, *function, args_.get(), argCount_, &result)) runtime_.handleScriptAbort(true);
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
