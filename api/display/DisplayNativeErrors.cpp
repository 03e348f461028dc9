#include "api/display/DisplayNativeErrors.h"

#include <string>

#include "display/list/NodeHost.h"
#include "display/list/SObject.h"
#include "net/security/SecurityContext.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "api/events/DisplayAccess.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::display_errors {

void nullParameter(vexcore::Toplevel& toplevel, const char* parameterName) {
    toplevel.errorClassById(vexcore::BuiltinClassId::TypeError)
        .throwError(vexcore::ErrorId::ParameterNull, toplevel.core()->newStringLatin1(parameterName));
}

void invalidParameter(vexcore::Toplevel& toplevel, vexcore::BuiltinClassId errorClass) {
    toplevel.errorClassById(errorClass).throwError(vexcore::ErrorId::InvalidParameter);
}

void argumentError(vexcore::Toplevel& toplevel, PlayerError id, const char* a1, const char* a2) {
    vexcore::VmCore* core = toplevel.core();
    toplevel.errorClassById(vexcore::BuiltinClassId::ArgumentError)
        .throwError(playerError(id), a1 != nullptr ? core->newStringLatin1(a1) : nullptr,
                    a2 != nullptr ? core->newStringLatin1(a2) : nullptr);
}

void invalidMovie(vexcore::MethodEnv* env, const SObject* node) {
    auto& core = static_cast<PlayerVmCore&>(*env->core());
    const ScriptPlayer* movie = native::scriptPlayer(*env->toplevel());
    if (movie == nullptr && node != nullptr && node->character() != nullptr) movie = node->character()->movie;
    const CorePlayer* player = core.owner().player();
    invalidMovie(core, movie != nullptr   ? movie->url()
                       : player != nullptr ? player->content().rootUrl()
                                           : std::string());
}

void invalidMovie(PlayerVmCore& core, const std::string& url) {
    const vexcore::String* arguments[] = {core.newStringUTF8(url.c_str(), static_cast<int32_t>(url.size()))};
    core.throwFormattedError(*core.apiClasses().get(ApiClass::InvalidLMVError),
                             static_cast<int32_t>(PlayerError::LMVFileContainsInvalid), arguments);
}

void refuseDamagedMovie(vexcore::MethodEnv* env, const SObject* node) {
    if (NodeHost* host = static_cast<PlayerVmCore&>(*env->core()).owner().nodeHost()) host->requestShutdown();
    invalidMovie(env, node);
}

void requireScriptableOwner(vexcore::MethodEnv* env, vexcore::ScriptObject* displayObject, const char* property) {
    auto& core = static_cast<PlayerVmCore&>(*env->core());
    DisplayAccess* display = core.eventHost().display();
    const SecurityContext* owner =
        display != nullptr && !display->isStage(displayObject) ? display->securityContextOf(displayObject) : nullptr;
    if (owner == nullptr) return;
    const SecurityContext& caller = native::securityContext(*env->toplevel());
    if (SecurityContext::canAccess(caller, owner, true)) return;
    env->toplevel()->errorClassById(vexcore::BuiltinClassId::SecurityError)
        .throwError(playerError(PlayerError::SecuritySandboxViolationCannot), core.newStringLatin1(property),
                    core.newStringUTF8(caller.urlResolution().url.c_str()),
                    core.newStringUTF8(owner->urlResolution().url.c_str()));
}

}  // namespace lumio::display_errors
