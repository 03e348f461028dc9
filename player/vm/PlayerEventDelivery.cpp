// The events the player raises itself (frames, stage, activation, throttling, "allComplete"), each
// delivered as one entry into script.

#include "platform/gc/GCRoot.h"
#include "api/events/DisplayAccess.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/MutualAccess.h"
#include "api/display/FrameLabelQuery.h"
#include "api/events/HeldReceivers.h"
#include "player/vm/PlayerCompatibilityFlags.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/ScriptException.h"
#include "vm/sampler/PseudoFrame.h"

namespace lumio {

namespace {

// The player behaviour bit that lets content take "allComplete" listeners (content of version 4 on).
constexpr int32_t kAllCompleteBehaviourBit = 14;
// Content from this version on gets a render pass after each resize.
constexpr int32_t kRenderAfterResizeVersion = 12;

// The current event target for one delivery, put back when it ends (also on an exception).
class CurrentTargetScope {
public:
    // A null target leaves the outer one in place, so a delivery nested in another without a
    // target of its own keeps the enclosing target.
    CurrentTargetScope(vexcore::ScriptObject*& slot, vexcore::ScriptObject* target) : slot_(slot), saved_(slot) {
        if (target != nullptr) slot_ = target;
    }
    ~CurrentTargetScope() { slot_ = saved_; }
    CurrentTargetScope(const CurrentTargetScope&) = delete;
    CurrentTargetScope& operator=(const CurrentTargetScope&) = delete;

private:
    vexcore::ScriptObject*& slot_;
    vexcore::ScriptObject* saved_;
};

}  // namespace

// The common path of the deliveries in this file. The sample name, telemetry span and current
// target are set up first and last until the function returns, so an exception that escapes the
// body is reported while they still apply. Without a label, or without a table of names, the
// sample gets -1.
void PlayerVmCore::runEngineWork(std::optional<vexcore::HostFrame> label, const char* telemetryKey,
                                 vexcore::ScriptObject* target, const std::function<void()>& body) {
    // The delivery's name in samples, when a sampler knows it.
    const vexcore::PseudoFrame sampled(*this, label && hostFrameNames_ != nullptr ? (*hostFrameNames_)[*label] : -1);
    const OwnerTelemetrySpan span(owner_, telemetryKey);
    const CurrentTargetScope current(currentEventTarget_, target);
    if (vexcore::ScriptException* escaped = runScriptEntry(body)) uncaughtException(escaped, nullptr);
}

void PlayerVmCore::deliverToEach(const std::vector<vexcore::EventDispatcherObject*>& receivers, vexcore::String* type) {
    // Listeners run script, which may trigger a garbage collection, so the receivers are held
    // before the first dispatch to keep those still waiting for their turn alive.
    const HeldReceivers held(gc(), receivers);
    // Each dispatch reports its listeners' exceptions itself; the walk always goes on.
    for (vexcore::EventDispatcherObject* receiver : held.get()) (void)receiver->dispatchSimpleEvent(type, false, false);
}

// ---- Stage events ---------------------------------------------------------------------------------------

void PlayerVmCore::dispatchStageEvent(vexcore::EventDispatcherObject* target, vexcore::String* type) {
    // A null target still makes a script entry, with an empty body, and leaves the current target
    // alone.
    runEngineWork(vexcore::HostFrame::kStageEvent, ".player.stage", target, [&] {
        if (target != nullptr) (void)target->dispatchSimpleEvent(type, false, false);
    });
}

void PlayerVmCore::dispatchResize(vexcore::EventDispatcherObject* stage) {
    // Set here as well as in dispatchStageEvent so that it also covers the render pass:
    // dispatchRenderEvent passes a null target, which keeps the stage as the current one.
    const CurrentTargetScope current(currentEventTarget_, stage);
    dispatchStageEvent(stage, constantString(ConstantString::Resize));
    // Content of version 11 stops after the resize event, and version 12 goes on to render.
    if (stage == nullptr || owner_.rootContentVersion() < kRenderAfterResizeVersion) return;
    DisplayAccess* display = eventHost_.display();
    dispatchRenderEvent(display != nullptr ? display->displayListOf(stage) : nullptr);
}

void PlayerVmCore::dispatchRenderEvent(DisplayList* displayList) {
    // A render during a render is skipped.
    if (inRenderEvent_) return;
    // Cleared by a destructor so that an exception cannot leave the flag set, which would make
    // every later render pass return at once.
    struct RenderFlag {
        bool& flag;
        explicit RenderFlag(bool& set) : flag(set) { flag = true; }
        ~RenderFlag() { flag = false; }
    } const rendering(inRenderEvent_);
    runEngineWork(std::nullopt, ".player.render", nullptr, [&] {
        BroadcastReceivers& lists = eventHost_.receivers(displayList);
        const std::vector<BroadcastReceivers::RenderReceiver> receivers = lists.collectRender();
        if (!lists.hasInvalidatedStages()) return;
        // The stages are taken before any listener runs, so a stage that a listener invalidates is
        // left for a later pass.
        const std::vector<vexcore::ScriptObject*> stages = lists.takeInvalidatedStages();
        std::vector<vexcore::EventDispatcherObject*> dispatchers;
        for (const BroadcastReceivers::RenderReceiver& receiver : receivers) dispatchers.push_back(receiver.dispatcher);
        // Only the dispatchers are held; the walk below still uses the receivers list, because it
        // needs each one's security context too.
        const HeldReceivers held(gc(), dispatchers);
        DisplayAccess* display = eventHost_.display();
        for (const BroadcastReceivers::RenderReceiver& receiver : receivers) {
            // Tested at each receiver's turn, since a listener that ran earlier in this pass may
            // have taken it off the stage.
            if (!receiver.dispatcher->isOnStage()) continue;
            // The first invalidated stage whose sandbox and the receiver's reach each other.
            for (vexcore::ScriptObject* stage : stages) {
                SecurityContext* stageContext = display != nullptr ? display->securityContextOf(stage) : nullptr;
                if (!mutuallyAccessible(stageContext, receiver.context)) continue;
                (void)receiver.dispatcher->dispatchSimpleEvent(constantString(ConstantString::Render), false, false);
                // One event per receiver, however many stages match. With two invalidated stages
                // of which only the second is accessible, the first is passed over and the second
                // gives the single event.
                break;
            }
        }
    });
}

void PlayerVmCore::dispatchFullScreenEvent(vexcore::EventDispatcherObject* stage, bool fullScreen, bool interactive) {
    runEngineWork(vexcore::HostFrame::kFullScreenEvent, ".player.fullscreen", stage, [&] {
        if (stage != nullptr) {
            (void)stage->dispatchFullScreenEvent(constantString(ConstantString::FullScreen), false, false, fullScreen,
                                                 interactive);
        }
    });
}

bool PlayerVmCore::dispatchStageOrientationEvent(vexcore::EventDispatcherObject* stage, bool changing,
                                                 const char* before, const char* after) {
    // Stays false when there is no stage, and also when an exception leaves the body before the
    // result is assigned.
    bool prevented = false;
    runEngineWork(vexcore::HostFrame::kStageEvent, ".player.orientation", stage, [&] {
        if (stage == nullptr) return;
        vexcore::String* type = constantString(changing ? ConstantString::OrientationChanging : ConstantString::OrientationChange);
        // before and after must be zero-terminated Latin-1 texts. They are turned into strings
        // inside the script entry, and only when there is a stage to receive them.
        prevented = stage->dispatchStageOrientationEvent(type, false, changing, internConstantStringLatin1(before),
                                                         internConstantStringLatin1(after));
    });
    return prevented;
}

// ---- Frame events ---------------------------------------------------------------------------------------

void PlayerVmCore::dispatchEnterFrame() {
    // Each display list gets a script entry of its own, so an exception that escapes from one is
    // reported before the next begins.
    for (DisplayList* stage : eventHost_.displayLists()) dispatchEnterFrame(stage);
}

void PlayerVmCore::dispatchEnterFrame(DisplayList* stage) {
    // The receivers are collected inside the entry, so the list is the one that stands when this
    // delivery starts, not an earlier snapshot.
    runEngineWork(vexcore::HostFrame::kEnterFrameEvent, ".player.enterframe", nullptr, [&] {
        deliverToEach(eventHost_.receivers(stage).collect(BroadcastList::kEnterFrame),
                      constantString(ConstantString::EnterFrame));
    });
}

void PlayerVmCore::dispatchFrameConstructed(DisplayList* stage) {
    // Runs with neither a sample name nor a telemetry key, unlike the enter-frame and exit-frame
    // deliveries.
    runEngineWork(std::nullopt, nullptr, nullptr, [&] {
        deliverToEach(eventHost_.receivers(stage).collect(BroadcastList::kFrameConstructed),
                      constantString(ConstantString::FrameConstructed));
    });
}

void PlayerVmCore::dispatchExitFrame(DisplayList* stage) {
    runEngineWork(std::nullopt, ".player.exitframe", nullptr, [&] {
        deliverToEach(eventHost_.receivers(stage).collect(BroadcastList::kExitFrame),
                      constantString(ConstantString::ExitFrame));
    });
}

void PlayerVmCore::dispatchFrameLabels(DisplayList* stage, vexcore::EventDispatcherObject* stageObject,
                                       FrameLabelQuery& labels) {
    runEngineWork(std::nullopt, ".player.framelabel", stageObject, [&] {
        const HeldReceivers held(gc(), eventHost_.receivers(stage).collect(BroadcastList::kFrameLabel));
        // clipCurrentFrame counts from 0, so a label on frame 5 is announced when it returns 4.
        // Both numbers are read at the label's own turn, so a listener that moves a clip affects
        // the labels still to come.
        for (vexcore::EventDispatcherObject* label : held.get()) {
            // Announced when the clip has just reached the label's (one-based) frame.
            if (labels.labelFrame(label) != labels.clipCurrentFrame(label) + 1) continue;
            (void)label->dispatchSimpleEvent(constantString(ConstantString::FrameLabel), false, false);
        }
    });
}

// ---- Activation and throttling ---------------------------------------------------------------------------

void PlayerVmCore::dispatchActivation(bool activated) {
    runEngineWork(vexcore::HostFrame::kActivateEvent, nullptr, nullptr, [&] {
        const BroadcastList list = activated ? BroadcastList::kActivate : BroadcastList::kDeactivate;
        // Activation concerns the whole player and not one stage, so the receivers are asked for
        // with a null display list, as for throttling.
        deliverToEach(eventHost_.receivers(nullptr).collect(list),
                      constantString(activated ? ConstantString::Activate : ConstantString::Deactivate));
    });
}

void PlayerVmCore::dispatchActivationTo(vexcore::EventDispatcherObject* target, bool activated) {
    // A null target makes no script entry at all here, in contrast to dispatchStageEvent.
    if (target == nullptr) return;
    // The current target is what dispatchTarget returns, which may differ from the dispatcher that
    // sends the event. It is read before the script entry begins.
    runEngineWork(std::nullopt, nullptr, target->dispatchTarget(), [&] {
        (void)target->dispatchSimpleEvent(constantString(activated ? ConstantString::Activate : ConstantString::Deactivate),
                                          false, false);
    });
}

void PlayerVmCore::dispatchThrottle(vexcore::String* state, double targetFrameRate) {
    runEngineWork(std::nullopt, nullptr, nullptr, [&] {
        const HeldReceivers held(gc(), eventHost_.receivers(nullptr).collect(BroadcastList::kThrottle));
        // Compared by pointer, so state must be the constant string itself, as the overload below
        // passes it. The same text in another string object would count as a state other than
        // "resume".
        const bool resume = state == constantString(ConstantString::Resume);
        // A "resume" is announced only after another state was; two in a row announce once.
        if (!resume) throttleSuppressed_ = true;
        // For pause, resume, resume, the first sets the flag, the second finds it set and clears
        // it, and the third returns without an event. The flag is settled before any listener
        // runs, so a throttle change raised by a listener sees the new state.
        const bool announce = !resume || throttleSuppressed_;
        if (resume) throttleSuppressed_ = false;
        if (!announce) return;
        for (vexcore::EventDispatcherObject* receiver : held.get()) {
            receiver->dispatchThrottleEvent(constantString(ConstantString::Throttle), state, targetFrameRate);
        }
    });
}

void PlayerVmCore::dispatchThrottle(ThrottleState state, double frameRate) {
    // Whatever is neither Throttle nor Pause is announced as "resume", so a state added to the
    // enum needs its own case here.
    const ConstantString name = state == ThrottleState::Throttle ? ConstantString::Throttle
                                : state == ThrottleState::Pause  ? ConstantString::Pause
                                                                 : ConstantString::Resume;
    dispatchThrottle(constantString(name), frameRate);
}

// ---- allComplete ------------------------------------------------------------------------------------------

bool PlayerVmCore::takesAllCompleteListeners() const {
    // A debugger object allows the listeners whatever the content version.
    if (hasDebuggerObject()) return true;
    const PlayerCompatibilityFlags* flags = PlayerCompatibilityFlags::of(currentCompatibilityFlags());
    // A version 3 record holds bits 0 to 6 and fails the test, while version 4 holds bits 0 to 18
    // and passes. Flags that are not one of the shared player records give null, and so no
    // listeners.
    return flags != nullptr && flags->hasPlayerBit(kAllCompleteBehaviourBit);
}

void PlayerVmCore::dispatchAllComplete(vexcore::ScriptObject* target) {
    if (!takesAllCompleteListeners()) return;
    runEngineWork(vexcore::HostFrame::kAllComplete, nullptr, nullptr, [&] {
        // Entries whose object has been collected are dropped first, so that the copy below is
        // made from the remaining ones.
        BroadcastReceivers::DispatcherList& listeners = eventHost_.allCompleteListeners();
        (void)listeners.removeCollected();
        // The walk goes over a copy because a listener may add or remove others while it runs,
        // which would shift the indices of the shared list.
        std::vector<vexcore::EventDispatcherObject*> live;
        for (uint32_t i = 0; i < listeners.length(); ++i) live.push_back(listeners.get(i));
        const HeldReceivers held(gc(), live);
        for (vexcore::EventDispatcherObject* receiver : held.get()) {
            // The target travels with the event only; runEngineWork was given null, so the current
            // event target does not change to it.
            receiver->dispatchEventAtTarget(constantString(ConstantString::AllComplete), target);
        }
    });
}

}  // namespace lumio
