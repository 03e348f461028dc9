// The natives of lumio.desktop::NativeDragManager: each reaches the drag and drop of the calling
// player's stage. Without a stage (or without a host drag source) no drag starts, and the queries
// answer that none runs.
#include <string>

#include "api_glue.h"
#include "net/security/SecurityContext.h"
#include "api/events/DisplayAccess.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/ScriptDragHost.h"
#include "api/desktop/ClipboardObject.h"
#include "platform/host/DragManager.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The core is cast with a check, so a core of another kind gives null just as a missing drag host
// does; each caller tests for null before using the host.
lumio::ScriptDragHost* playerDragHost(MethodEnv* env) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    return core != nullptr ? core->scriptDragHost() : nullptr;
}

// A value that is not an object, such as a number or a string, is treated like null instead of
// raising an error.
ScriptObject* dragObjectArgument(Atom value) { return isObjectAtom(value) ? atomObject(value) : nullptr; }

}  // namespace

bool NativeDragManager_static_get_isSupported(MethodEnv* env, ClassClosure* /*cls*/) {
    return playerDragHost(env) != nullptr && host::DragManager::isSupported();
}

bool NativeDragManager_static_get_isDragging(MethodEnv* env, ClassClosure* /*cls*/) {
    lumio::ScriptDragHost* drags = playerDragHost(env);
    return drags != nullptr && drags->dragManager().isDragging();
}

// The initiator only for code that may reach its security context.
Atom NativeDragManager_static_get_dragInitiator(MethodEnv* env, ClassClosure* /*cls*/) {
    lumio::ScriptDragHost* drags = playerDragHost(env);
    ScriptObject* initiator = drags != nullptr ? drags->dragInitiator() : nullptr;
    // Leaving here keeps a null initiator out of the security lookup below.
    if (initiator == nullptr) return kNullObjectAtom;
    // An initiator can only have come from a host that the checked cast in playerDragHost reached,
    // so the unchecked cast holds.
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    lumio::DisplayAccess* display = core.eventHost().display();
    // Without a display to ask, the initiator is judged by the core's own context.
    const lumio::SecurityContext* owner =
        display != nullptr ? display->securityContextOf(initiator) : &core.securityContext();
    const lumio::SecurityContext& caller = lumio::native::securityContext(*env->toplevel());
    // A refused caller gets null and no error, the same answer as when there is no initiator.
    return lumio::SecurityContext::canAccess(caller, owner, false) ? initiator->toAtom() : kNullObjectAtom;
}

String* NativeDragManager_static_get_dropAction(MethodEnv* env, ClassClosure* /*cls*/) {
    lumio::ScriptDragHost* drags = playerDragHost(env);
    // Without a drag host the action is 0, and its name is still looked up through actionName.
    const uint32_t action = drags != nullptr ? drags->dragManager().dropAction() : 0;
    // The names are literals: interning finds them without copying.
    return env->core()->internConstantStringLatin1(host::DragManager::actionName(action).data());
}

void NativeDragManager_static_set_dropAction(MethodEnv* env, ClassClosure* /*cls*/, String* value) {
    lumio::ScriptDragHost* drags = playerDragHost(env);
    if (drags == nullptr) return;
    // The name is held outside the block because the UTF-8 buffer ends with it; a null value
    // leaves the name empty and still reaches actionOf.
    std::string name;
    if (value != nullptr) {
        const StringUtf8Buffer utf8(value);
        name.assign(utf8.data(), static_cast<size_t>(utf8.length()));
    }
    drags->dragManager().setDropAction(host::DragManager::actionOf(name));
}

void NativeDragManager_static_nativeDoDrag(MethodEnv* env, ClassClosure* /*cls*/, Atom initiator, Atom clipboard,
                                           Atom options, int32_t actions, double offsetX, double offsetY) {
    lumio::ScriptDragHost* drags = playerDragHost(env);
    // The clipboard has to be a native ClipboardObject: null, a non-object or an object of another
    // class all end as null here, and the call then returns silently without a drag.
    auto* carried = dynamic_cast<ClipboardObject*>(dragObjectArgument(clipboard));
    if (drags == nullptr || carried == nullptr) return;
    lumio::ScriptDragRequest request;
    request.initiator = dragObjectArgument(initiator);
    request.clipboard = carried;
    request.options = dragObjectArgument(options);
    // Bits outside the known actions are dropped, so -1 comes out as exactly kDragActionsAll.
    request.allowedActions = static_cast<uint32_t>(actions) & host::kDragActionsAll;
    request.offsetX = offsetX;
    request.offsetY = offsetY;
    drags->doDrag(request);
}

void NativeDragManager_static_nativeAcceptDragDrop(MethodEnv* env, ClassClosure* /*cls*/, Atom target) {
    lumio::ScriptDragHost* drags = playerDragHost(env);
    ScriptObject* object = dragObjectArgument(target);
    // A null or non-object target is ignored, since acceptDragDrop takes a reference.
    if (drags != nullptr && object != nullptr) drags->acceptDragDrop(*object);
}

}  // namespace vexcore
