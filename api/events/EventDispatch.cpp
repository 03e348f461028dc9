// One event's way through the phases: the chain of a display object, the capture, target and bubble
// walk with the keyboard and stage routes, the stop flags, the recursion limit, and the calling of
// one object's listeners.
#include <optional>

#include "player/core/ApiClassTable.h"
#include "player/core/EngineHost.h"
#include "player/core/PlayerTelemetry.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/events/DispatchChain.h"
#include "api/events/DisplayAccess.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventHost.h"
#include "api/events/EventObject.h"
#include "api/events/MutualAccess.h"
#include "api/events/PlainEventLease.h"
#include "api/events/UnhandledEvents.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

using lumio::DispatchChain;
using lumio::DisplayAccess;
using lumio::ListenerList;
using lumio::ListenerRecord;
using lumio::PriorityGroup;
using lumio::SecurityContext;

namespace {

using Phase = EventObject::Phase;

// Counts one running chain dispatch of a dispatcher for as long as it runs, however it ends.
class DispatchDepthScope {
public:
    DispatchDepthScope(uint16_t& depth, bool& errorRaised) : depth_(depth), errorRaised_(errorRaised) { ++depth_; }
    ~DispatchDepthScope() {
        --depth_;
        errorRaised_ = false;
    }
    DispatchDepthScope(const DispatchDepthScope&) = delete;
    DispatchDepthScope& operator=(const DispatchDepthScope&) = delete;

private:
    uint16_t& depth_;
    bool& errorRaised_;
};

}  // namespace

bool EventDispatcherObject::canDispatchEvents() const {
    return host_ != nullptr && host_->acceptsScriptEvents() && !gc()->isSweeping();
}

bool EventDispatcherObject::dispatchEventFunction(EventObject& event) {
    // An event that has a target has been dispatched already.
    if (event.target() != nullptr || !canDispatchEvents()) return true;
    if (String* type = event.getType()) {
        DispatchChain chain(gc());
        if (collectDispatchChain(core()->internString(type), true, chain)) {
            dispatchToChain(event, chain);
            return !event.isDefaultPrevented();
        }
    }
    // Nobody listens: error and status events are reported as unhandled.
    (void)catchScriptException(*core(), [&] { lumio::reportUnhandledEvent(*this, event); }, [](ScriptException*) {});
    return true;
}

bool EventDispatcherObject::collectDispatchChain(String* type, bool checkSecurity, DispatchChain& chain) {
    DisplayAccess* display = host_ != nullptr ? host_->display() : nullptr;
    if (display == nullptr || !display->isDisplayObject(dispatchTarget())) return hasListener(type, checkSecurity);
    return collectDisplayChain(*display, type, checkSecurity, chain);
}

bool EventDispatcherObject::collectDisplayChain(DisplayAccess& display, String* type, bool checkSecurity,
                                                DispatchChain& chain) {
    buildAncestorChain(display, chain);
    if (EventDispatcherObject* application = EventDispatcherObject::fromObject(host_->nativeApplication())) {
        if (application->hasListener(type, checkSecurity)) return true;
    }
    // The dispatcher's own listeners are found through entry 0.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EventDispatcherObject* entry = EventDispatcherObject::fromObject(chain.at(i));
        if (entry != nullptr && entry->hasListener(type, checkSecurity)) return true;
    }
    return false;
}

bool EventDispatcherObject::hasListenerInChain(String* type, bool checkSecurity) {
    DispatchChain chain(gc());
    return collectDispatchChain(type, checkSecurity, chain);
}

void EventDispatcherObject::buildAncestorChain(DisplayAccess& display, DispatchChain& chain) {
    ScriptObject* target = dispatchTarget();
    SecurityContext* own = display.securityContextOf(target);
    // 1. The root: the stage of an object on a stage, else the topmost ancestor that shares access.
    ScriptObject* root = display.stageOf(target);
    if (root == nullptr) {
        root = target;
        for (ScriptObject* parent = display.parentOf(root);
             parent != nullptr && lumio::mutuallyAccessible(display.securityContextOf(parent), own);
             parent = display.parentOf(root)) {
            root = parent;
        }
    }
    // 2. From the target up to the root, while the access holds both ways; a chain boundary ends it.
    for (ScriptObject* node = target; node != nullptr; node = display.parentOf(node)) {
        if (!lumio::mutuallyAccessible(display.securityContextOf(node), own)) break;
        chain.add(node);
        if (node == root || display.isChainBoundary(node)) break;
    }
}

void EventDispatcherObject::dispatchToChain(EventObject& event, DispatchChain& chain) {
    ScriptObject* target = dispatchTarget();
    DisplayAccess* display = host_ != nullptr ? host_->display() : nullptr;
    // 1. Outside the display list only the target phase runs (no depth accounting).
    if (display == nullptr || !display->isDisplayObject(target)) {
        event.enterTargetPhase(target);
        invokeListeners(event, false);
        return;
    }
    event.setTarget(target);
    dispatchThroughPhases(event, chain, *display, target);
}

void EventDispatcherObject::dispatchThroughPhases(EventObject& event, DispatchChain& chain, DisplayAccess& display,
                                                  ScriptObject* target) {
    if (chain.empty()) return;
    // 2. The recursion limit: one error per overflow episode, silence while it lasts.
    if (dispatchDepth_ >= host_->maxDispatchDepth()) {
        if (depthErrorRaised_) return;
        depthErrorRaised_ = true;
        scriptToplevel().throwError(lumio::playerError(lumio::PlayerError::EventDispatchRecursion));
    }
    DispatchDepthScope depth(dispatchDepth_, depthErrorRaised_);
    event.setPhase(Phase::kCapturing);
    const auto visit = [&event](ScriptObject* object, bool checkSecurity) {
        EventDispatcherObject* dispatcher = EventDispatcherObject::fromObject(object);
        if (dispatcher == nullptr) return false;
        event.setCurrentTarget(object);
        dispatcher->invokeListeners(event, checkSecurity);
        return event.propagationStopped();
    };
    // 3. Keyboard events visit the application first and last, unless the chain ends at a boundary.
    ScriptObject* application = host_->nativeApplication();
    ScriptObject* last = chain.at(chain.size() - 1);
    const bool applicationRoute = application != nullptr && isKeyboardEvent(event) &&
                                  (last == nullptr || !display.isChainBoundary(last));
    if (applicationRoute && visit(application, false)) return;
    // 4. An event on the stage itself reaches the stage's capture listeners.
    ScriptObject* only = chain.size() == 1 ? chain.at(0) : nullptr;
    if (display.stageOf(target) != nullptr && only != nullptr && display.isStage(only) && visit(only, true)) return;
    // 5. Capture, from the root down to the target's parent.
    for (std::size_t i = chain.size(); i-- > 1;) {
        ScriptObject* entry = chain.at(i);
        if (entry != nullptr && visit(entry, display.isStage(entry))) return;
    }
    // 6. The target.
    event.setPhase(Phase::kAtTarget);
    event.setCurrentTarget(target);
    invokeListeners(event, display.isStage(target));
    if (event.propagationStopped()) return;
    // 7. Bubble, from the target's parent up to the root.
    if (event.bubbles()) {
        event.setPhase(Phase::kBubbling);
        for (std::size_t i = 1; i < chain.size(); ++i) {
            ScriptObject* entry = chain.at(i);
            if (entry != nullptr && visit(entry, display.isStage(entry))) return;
        }
    }
    // 8. The application once more, in the phase the walk ended in.
    if (applicationRoute) visit(application, false);
}

bool EventDispatcherObject::isKeyboardEvent(EventObject& event) const {
    ClassClosure* keyboardEvent =
        lumio::EngineHost::of(*core()).apiClasses().get(lumio::ApiClass::KeyboardEvent);
    return keyboardEvent != nullptr && keyboardEvent->isInstance(event.toAtom());
}

// The security context of an event target: a display object's, else its creator's.
SecurityContext* EventDispatcherObject::securityContextOfTarget(ScriptObject* target) const {
    DisplayAccess* display = host_ != nullptr ? host_->display() : nullptr;
    if (display != nullptr && display->isDisplayObject(target)) return display->securityContextOf(target);
    EventDispatcherObject* dispatcher = EventDispatcherObject::fromObject(target);
    return dispatcher != nullptr ? dispatcher->getCreatorSecurityContext() : nullptr;
}

// Calls the listeners of a walk in order with the event, the dispatcher's global object as receiver
// (a method closure keeps its own). One exception frame serves the listeners up to the first that
// throws: what it throws goes to the reporter and the walk goes on under a new frame. Answers
// whether the dispatch goes on (no stop flag, the table still there).
bool EventDispatcherObject::invokeWalk(EventObject& event, const ListenerList::Walk& walk, uint32_t count,
                                       bool filtered, SecurityContext* targetContext) {
    const Atom receiver = scriptToplevel().global()->toAtom();
    // A dispatcher's host belongs to the dispatcher's core: its reference costs no lookup.
    VmCore& vm = host_ != nullptr ? host_->core() : *core();
    uint32_t next = 0;
    bool goesOn = true;
    const auto updateGoesOn = [&] { goesOn = !event.immediatePropagationStopped() && listeners_ != nullptr; };
    while (goesOn && next < count) {
        (void)catchScriptException(
            vm,
            [&] {
                while (goesOn && next < count) {
                    ListenerRecord* record = walk.at(next++);
                    if (filtered) {
                        SecurityContext* owner = record->securityContext();
                        if (owner == nullptr || targetContext == nullptr ||
                            !SecurityContext::canAccess(*owner, targetContext, false)) {
                            continue;
                        }
                    }
                    if (ScriptObject* function = record->liveFunction()) {
                        if (host_ != nullptr) host_->refreshTimer();
                        record->call(*function, receiver, event);
                    }
                    updateGoesOn();
                }
            },
            [&](ScriptException* exception) {
                reportUncaught(exception, walk.at(next - 1));
                updateGoesOn();
            });
    }
    return goesOn;
}

template <typename EnsureEvent>
EventObject* EventDispatcherObject::walkListeners(String* type, bool capture, bool filtered,
                                                  SecurityContext* targetContext, EnsureEvent&& ensureEvent) {
    if (listeners_ == nullptr) return nullptr;
    PriorityGroup* group = listeners_->group(capture);
    const uint32_t bucketCount = group != nullptr ? group->bucketCount() : 0;
    if (bucketCount == 0) return nullptr;
    EventObject* event = nullptr;
    std::optional<lumio::TelemetrySpan> span;
    walkPriorities(*group, bucketCount, type, capture, [&](const ListenerList::Walk& walk) {
        const uint32_t count = walk.length();
        if (event == nullptr) {
            if (count == 0) return true;
            event = ensureEvent();
            if (lumio::PlayerTelemetry* telemetry = host_ != nullptr ? host_->telemetry() : nullptr) {
                span.emplace(telemetry, ".ls.event");
            }
        }
        return invokeWalk(*event, walk, count, filtered, targetContext);
    });
    return event;
}

void EventDispatcherObject::invokeListeners(EventObject& event, bool checkSecurity) {
    String* type = event.getType();
    if (type == nullptr) return;
    // Only listeners of code that may access the target hear events targeted elsewhere.
    const bool filtered = checkSecurity && event.target() != event.currentTarget();
    SecurityContext* targetContext = filtered ? securityContextOfTarget(event.target()) : nullptr;
    (void)walkListeners(type, event.phase() == Phase::kCapturing, filtered, targetContext, [&event] { return &event; });
}

// Flattened: the walks, their exception frames and the lease's reuse run in this one frame, which
// keeps a one-listener dispatch free of the calls and spills between them.
[[gnu::flatten]] bool EventDispatcherObject::dispatchPlainAtOwnTarget(String* type, bool bubbles, bool cancelable,
                                                                      lumio::PlainEventLease& lease, bool& prevented) {
    // An execution observer sees Event's constructor run: the common sequence makes the event first.
    // Without a host nothing may run, which the common sequence answers too.
    if (type == nullptr || host_ == nullptr || !usesBaseListenerHooks() ||
        host_->core().callObserver() != nullptr) {
        return false;
    }
    DisplayAccess* display = host_->display();
    ScriptObject* target = dispatchTarget();
    if (display != nullptr && display->isDisplayObject(target)) return false;
    prevented = false;
    if (!canDispatchEvents() || listeners_ == nullptr) return true;
    // Making a plain event runs no script and throws nothing, so it needs no frame of its own: what the
    // listeners throw, their walk reports.
    EventObject* event = walkListeners(type, false, false, nullptr, [&] {
        EventObject* made = lease.take(type, bubbles, cancelable);
        made->enterTargetPhase(target);
        return made;
    });
    if (event != nullptr) {
        prevented = event->isDefaultPrevented();
        return true;
    }
    // No listener ran, so the table is still there. Capture listeners of a dispatcher outside the
    // display list are never called, yet they count as listening: the event is made for them by the
    // common sequence.
    return listeners_->group(true) == nullptr;
}

bool EventDispatcherObject::dispatchPrepared(EventObject* event, DispatchChain& chain) {
    if (event == nullptr) return false;
    dispatchToChain(*event, chain);
    return event->isDefaultPrevented();
}

void EventDispatcherObject::reportUncaught(ScriptException* exception, const lumio::ListenerRecord* listener) {
    if (host_ != nullptr) host_->uncaughtException(exception, this, listener);
}

}  // namespace vexcore
