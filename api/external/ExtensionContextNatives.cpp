// The natives of lumio.external::ExtensionContext.
#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/external/ExtensionContextObject.h"
#include "services/extensions/ExtensionRegistry.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

void throwIfContextDisposed(MethodEnv* env, const ExtensionContextObject* self) {
    if (self->isDisposed()) {
        env->toplevel()->throwIllegalOperationError(lumio::playerError(lumio::PlayerError::ExtensionContextAlreadyDisposed));
    }
}

}  // namespace

Atom ExtensionContext_static__createExtensionContext(MethodEnv* env, ClassClosure* cls, String* extensionID, String* contextType) {
    ExtensionContextObject* context = ExtensionContextObject::create(*env->toplevel(), cls, extensionID, contextType);
    return context != nullptr ? context->toAtom() : kNullObjectAtom;
}

String* ExtensionContext_static__getExtensionDirectory(MethodEnv* env, ClassClosure* /*cls*/, String* extensionID) {
    Toplevel& toplevel = *env->toplevel();
    lumio::native::checkMainPlayerOnly(toplevel);
    lumio::native::checkNull(toplevel, extensionID, "extensionID");
    auto* vmCore = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    lumio::CorePlayer* player = vmCore != nullptr ? vmCore->owner().player() : nullptr;
    lumio::ExtensionRegistry* registry = player != nullptr ? lumio::ExtensionRegistry::of(player->globals(), false) : nullptr;
    const StringUtf8Buffer id(extensionID);
    const lumio::NativeExtension* extension =
        registry != nullptr ? registry->find(std::string_view(id.data(), static_cast<std::size_t>(id.length()))) : nullptr;
    if (extension == nullptr) toplevel.throwArgumentError(ErrorId::InvalidArgument, "extensionID");
    const std::string& directory = extension->names().directory;
    return env->core()->newStringUTF8(directory.c_str(), static_cast<int32_t>(directory.size()));
}

Atom ExtensionContext__call(MethodEnv* env, ExtensionContextObject* self, String* functionName, Atom args) {
    return self->callFunction(*env->toplevel(), functionName, lumio::native::asArray(args));
}

void ExtensionContext_dispose(MethodEnv* env, ExtensionContextObject* self) { self->dispose(env->toplevel()); }

Atom ExtensionContext_getLumioScriptData(MethodEnv* env, ExtensionContextObject* self) {
    throwIfContextDisposed(env, self);
    return self->scriptData();
}

void ExtensionContext_setLumioScriptData(MethodEnv* env, ExtensionContextObject* self, Atom value) {
    throwIfContextDisposed(env, self);
    self->setScriptData(value);
}

}  // namespace vexcore
