// The native half of lumio.desktop::Clipboard: for the general clipboard who may read and write it, and
// its text on the host's clipboard (private clipboards keep their data in their script half); for
// every clipboard whether a drag that carried it has ended its life.
#include <optional>
#include <string>

#include "api_glue.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityDomain.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/vm/NativeBinding.h"
#include "api/desktop/ClipboardObject.h"
#include "api/system/CallingPlayer.h"
#include "platform/host/HostClipboard.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Whether the calling code runs in the application's sandbox, which may always use the clipboard.
bool clipboardCallerInApplication(MethodEnv* env) {
    const lumio::SecurityContext& context = lumio::native::securityContext(*env->toplevel());
    const lumio::SecurityDomain* realm = context.getRealm(lumio::SecurityContext::Realm::kActive);
    return realm != nullptr && realm->isApplicationSandbox();
}

[[noreturn]] void throwClipboardSecurityError(MethodEnv* env, lumio::PlayerError id) {
    env->toplevel()->errorClassById(BuiltinClassId::SecurityError).throwError(lumio::playerError(id));
}

}  // namespace

ScriptObject* ClipboardObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) ClipboardObject(instances, classObject->prototypePtr());
}

bool Clipboard_get_alive(MethodEnv* /*env*/, ClipboardObject* self) { return self->alive(); }

bool Clipboard_static_nativeInMasterPlayer(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::CorePlayer* player = lumio::system_services::callingPlayer(env);
    return player != nullptr && player->isMaster();
}

void Clipboard_static_nativeCheckMasterPlayer(MethodEnv* env, ClassClosure* /*cls*/) {
    lumio::native::checkMainPlayerOnly(*env->toplevel());
}

int32_t Clipboard_static_nativeCallerVersion(MethodEnv* env, ClassClosure* /*cls*/) {
    return lumio::native::callerContentVersion(*env->toplevel());
}

// Reading is allowed while a "paste" event is dispatched (until the paste window closes).
void Clipboard_static_nativeCheckRead(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::CorePlayer* player = lumio::system_services::callingPlayer(env);
    const bool pasting = player != nullptr && player->clipboardReadDeadline >= 0 &&
                         player->getTime() <= player->clipboardReadDeadline;
    if (pasting || clipboardCallerInApplication(env)) return;
    throwClipboardSecurityError(env, lumio::PlayerError::ClipboardGeneralClipboardObjectRead);
}

// Writing is allowed while a user's input is handled.
void Clipboard_static_nativeCheckWrite(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::CorePlayer* player = lumio::system_services::callingPlayer(env);
    if (player != nullptr && player->isUserInitiatedContext(clipboardCallerInApplication(env))) return;
    throwClipboardSecurityError(env, lumio::PlayerError::ClipboardGeneralClipboardObjectWritten);
}

// The host clipboard's text; null when it holds none.
String* Clipboard_static_nativeHostText(MethodEnv* env, ClassClosure* /*cls*/) {
    const std::optional<std::string> text = host::hostClipboard().text();
    if (!text) return nullptr;
    return env->core()->newStringUTF8(text->data(), static_cast<int32_t>(text->size()));
}

void Clipboard_static_nativeSetHostText(MethodEnv* /*env*/, ClassClosure* /*cls*/, String* text) {
    const StringUtf8Buffer utf8(text);
    host::hostClipboard().setText(std::string(utf8.data(), static_cast<size_t>(utf8.length())));
}

void Clipboard_static_nativeClearHostText(MethodEnv* /*env*/, ClassClosure* /*cls*/) { host::hostClipboard().clearText(); }

}  // namespace vexcore
