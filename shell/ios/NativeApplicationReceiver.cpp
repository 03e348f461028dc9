/*
 * Raises application events on the script side's native application object and brings back whether
 * a listener prevented them. The dispatch methods hand a function to deliverToApplication, which
 * finds the VM, enters script, fetches the object and runs the function on it. Status, exiting and
 * suspend use the dispatcher's ready-made calls, while an invoke builds its event object and calls
 * the script's dispatchEvent. Without a VM or an object nothing is raised and the answer is false.
 */
#include "shell/ios/NativeApplicationReceiver.h"

#include <functional>

#include "player/core/ApiClassTable.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/EventObject.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTStageView.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptException.h"

namespace ios {

namespace {

// Runs deliver with the application object as one entry into script; an error that escapes (from the
// object's making) is reported as uncaught. False when nothing was delivered or nobody prevented it.
bool deliverToApplication(CTStageView& view,
                          const std::function<bool(lumio::PlayerVmCore&, vexcore::EventDispatcherObject&)>& deliver) {
    CTPlayer* player = view.existingPlayer();
    lumio::PlayerVmCore* core = player != nullptr ? player->vmCore() : nullptr;
    if (core == nullptr) return false;
    // Stays false when the entry ends before deliver returns, as when an error is thrown or no
    // object comes back.
    bool prevented = false;
    vexcore::ScriptException* failed = core->runScriptEntry([&] {
        lumio::PlayerToplevel& toplevel = *core->engineToplevel();
        vexcore::ClassClosure* type = core->apiClasses().get(lumio::ApiClass::NativeApplication);
        // Reading this property of the class is what makes the object on first use, so it has to
        // happen inside the script entry, where an error from it is caught.
        const vexcore::Atom object =
            toplevel.getPublicProperty(type->toAtom(), core->internConstantStringLatin1("nativeApplication"));
        if (!vexcore::isObjectAtom(object)) return;
        if (auto* application = vexcore::EventDispatcherObject::fromObject(vexcore::atomObject(object))) {
            prevented = deliver(*core, *application);
        }
    });
    core->reportUncaughtError(failed, nullptr, nullptr, nullptr);
    return prevented;
}

vexcore::String* textOf(lumio::PlayerVmCore& core, const std::string& text) { return core.newStringUTF8(text.c_str()); }

}  // namespace

void NativeApplicationReceiver::dispatchPrimaryStatus() {
    (void)deliverToApplication(view_, [](lumio::PlayerVmCore& core, vexcore::EventDispatcherObject& application) {
        // The word "status" serves twice, as the event's type and as its level.
        return application.dispatchStatusEvent(core.constantString(lumio::ConstantString::Status), false, false,
                                               core.internConstantStringLatin1("primary"),
                                               core.constantString(lumio::ConstantString::Status));
    });
}

// The event goes through the application's own dispatchEvent, which queues every invoke for the
// listeners added later, whether anybody listens now or not.
bool NativeApplicationReceiver::dispatchInvoke(const LaunchInvoke& invoke) {
    return deliverToApplication(view_, [&](lumio::PlayerVmCore& core, vexcore::EventDispatcherObject& application) {
        lumio::PlayerToplevel& toplevel = *core.engineToplevel();
        // The arguments as an Array of strings (an absent one is null).
        vexcore::ScriptObject* arguments = toplevel.newArray(nullptr, 0);
        for (std::size_t i = 0; i < invoke.arguments.size(); ++i) {
            const std::optional<std::string>& argument = invoke.arguments[i];
            // An absent argument keeps its place as null: a URL without a source still has its
            // annotation at index 2.
            arguments->setUintProperty(static_cast<uint32_t>(i), argument ? vexcore::stringAtom(textOf(core, *argument))
                                                                          : vexcore::kNullObjectAtom);
        }
        vexcore::ClassClosure* type = core.apiClasses().get(lumio::ApiClass::InvokeEvent);
        // Slot 0 holds the class and is left out of the count passed to construct. A count of 5
        // therefore ends with the arguments array, and 6 takes in the reason as well.
        vexcore::Atom eventArguments[7] = {type->toAtom(),
                                           vexcore::stringAtom(core.constantString(lumio::ConstantString::Invoke)),
                                           vexcore::kFalseAtom,
                                           vexcore::kFalseAtom,
                                           vexcore::kNullObjectAtom,
                                           arguments->toAtom(),
                                           vexcore::stringAtom(textOf(core, invoke.reason))};
        // Without a reason the event's own default ("standard") applies.
        const vexcore::Atom event = type->construct(invoke.reason.empty() ? 5 : 6, eventArguments);
        const vexcore::Atom dispatch =
            toplevel.getPublicProperty(application.toAtom(), core.internConstantStringLatin1("dispatchEvent"));
        // Slot 0 is again the receiver, so the count of 1 covers just the event.
        vexcore::Atom callArguments[2] = {application.toAtom(), event};
        (void)vexcore::atomObject(dispatch)->call(1, callArguments);
        // Read only after the call, when listeners have had their chance to cancel; an object that
        // is not an EventObject counts as not prevented.
        auto* invokeEvent = dynamic_cast<vexcore::EventObject*>(vexcore::atomObject(event));
        return invokeEvent != nullptr && invokeEvent->isDefaultPrevented();
    });
}

bool NativeApplicationReceiver::dispatchExiting(bool cancelable) {
    return deliverToApplication(view_, [&](lumio::PlayerVmCore& core, vexcore::EventDispatcherObject& application) {
        return application.dispatchSimpleEvent(core.constantString(lumio::ConstantString::Exiting), false, cancelable);
    });
}

void NativeApplicationReceiver::dispatchSuspend() {
    (void)deliverToApplication(view_, [](lumio::PlayerVmCore& core, vexcore::EventDispatcherObject& application) {
        // The caller drops the answer, since an event that is not cancelable has none to give.
        return application.dispatchSimpleEvent(core.constantString(lumio::ConstantString::Suspend), false, false);
    });
}

}  // namespace ios
