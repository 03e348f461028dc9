#include "shell/ios/InitialWindow.h"

#include "player/core/ApiClassTable.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTWindow.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptException.h"

namespace ios {

void openInitialWindow(CTPlayer& player) {
    lumio::PlayerVmCore* core = player.vmCore();
    if (core == nullptr || player.window() == nullptr) return;
    core->runEngineWork(std::nullopt, nullptr, nullptr, [&] {
        lumio::PlayerToplevel& toplevel = *core->engineToplevel();
        vexcore::ClassClosure* optionsClass = core->apiClasses().get(lumio::ApiClass::NativeWindowInitOptions);
        vexcore::Atom optionsArguments[1] = {optionsClass->toAtom()};
        const vexcore::Atom options = optionsClass->construct(0, optionsArguments);
        auto set = [&](const char* name, vexcore::Atom value) {
            toplevel.setPublicProperty(options, core->internConstantStringLatin1(name), value);
        };
        // A new options object is already "normal", "standard" and opaque.
        set("minimizable", vexcore::kFalseAtom);
        set("maximizable", vexcore::kFalseAtom);
        set("resizable", vexcore::kFalseAtom);
        vexcore::ClassClosure* windowClass = core->apiClasses().get(lumio::ApiClass::NativeWindow);
        vexcore::Atom windowArguments[2] = {windowClass->toAtom(), options};
        const vexcore::Atom window = windowClass->construct(1, windowArguments);
        // The descriptor's title goes to the host window, which shows none.
        if (const auto title = player.descriptorInitialWindowText("title")) {
            toplevel.setPublicProperty(window, core->internConstantStringLatin1("title"),
                                       vexcore::stringAtom(core->newStringUTF8(title->c_str())));
        }
    });
}

}  // namespace ios
