#include "shell/ios/NativeApplicationReceiver.h"

#include <functional>

#include "player/core/ApiClassTable.h"
#include "player/events/EventDispatcherObject.h"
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
    bool prevented = false;
    vexcore::ScriptException* failed = core->runScriptEntry([&] {
        lumio::PlayerToplevel& toplevel = *core->engineToplevel();
        vexcore::ClassClosure* type = core->apiClasses().get(lumio::ApiClass::NativeApplication);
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
        return application.dispatchStatusEvent(core.constantString(lumio::ConstantString::Status), false, false,
                                               core.internConstantStringLatin1("primary"),
                                               core.constantString(lumio::ConstantString::Status));
    });
}

bool NativeApplicationReceiver::dispatchInvoke(const LaunchInvoke& invoke) {
    return deliverToApplication(view_, [&](lumio::PlayerVmCore& core, vexcore::EventDispatcherObject& application) {
        // The arguments as an Array of strings (an absent one is null).
        vexcore::ScriptObject* arguments = core.engineToplevel()->newArray(nullptr, 0);
        for (std::size_t i = 0; i < invoke.arguments.size(); ++i) {
            const std::optional<std::string>& argument = invoke.arguments[i];
            arguments->setUintProperty(static_cast<uint32_t>(i), argument ? vexcore::stringAtom(textOf(core, *argument))
                                                                          : vexcore::kNullObjectAtom);
        }
        return application.dispatchInvokeEvent(core.constantString(lumio::ConstantString::Invoke), false, false, nullptr,
                                               arguments, textOf(core, invoke.reason));
    });
}

bool NativeApplicationReceiver::dispatchExiting(bool cancelable) {
    return deliverToApplication(view_, [&](lumio::PlayerVmCore& core, vexcore::EventDispatcherObject& application) {
        return application.dispatchSimpleEvent(core.constantString(lumio::ConstantString::Exiting), false, cancelable);
    });
}

void NativeApplicationReceiver::dispatchSuspend() {
    (void)deliverToApplication(view_, [](lumio::PlayerVmCore& core, vexcore::EventDispatcherObject& application) {
        return application.dispatchSimpleEvent(core.internConstantStringLatin1("suspend"), false, false);
    });
}

}  // namespace ios
