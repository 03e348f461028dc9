// The native half of lumio.system::Security: the calling movie's sandbox name, its grants to other
// domains, its extra policy files, its exact-domain setting and who may set the legacy-loading flag,
// all on the caller's security context; and the caller's realm for SecurityDomain and LoaderContext.
#include <string>
#include <vector>

#include "api_glue.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityContextTable.h"
#include "net/security/SecurityDomain.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

[[noreturn]] void throwSecurityNativesError(Toplevel& toplevel, lumio::PlayerError id) {
    toplevel.errorClassById(BuiltinClassId::SecurityError).throwError(lumio::playerError(id));
}

bool isSecurityCallerApplication(const lumio::SecurityContext& context) {
    return context.isPrivileged() || context.sandboxType() == lumio::kSandboxApplication;
}

// allowDomain and allowInsecureDomain: each argument as a string, in order.
void grantDomains(MethodEnv* env, Atom* rest, int32_t restCount, lumio::SecurityRequest::Kind kind) {
    Toplevel& toplevel = *env->toplevel();
    lumio::SecurityContext& caller = lumio::native::securityContext(toplevel);
    if (isSecurityCallerApplication(caller))
        throwSecurityNativesError(toplevel, lumio::PlayerError::ApplicationSandboxContentCannot);
    lumio::native::checkArgumentCount(toplevel, restCount, 1);
    lumio::SecurityRequest request{.caller = &caller, .kind = kind, .arguments = {}};
    request.arguments.reserve(static_cast<std::size_t>(restCount));
    for (int32_t i = 0; i < restCount; ++i) {
        const StringUtf8Buffer text(env->core()->atomToString(rest[i]));
        std::string domain(text.data(), static_cast<std::size_t>(text.length()));
        // A NUL would cut the name short where it is compared as text.
        if (kind == lumio::SecurityRequest::Kind::kAllowDomain && domain.find('\0') != std::string::npos) {
            throwSecurityNativesError(toplevel, lumio::PlayerError::StringArgumentsPermittedAllowDomain);
        }
        request.arguments.push_back(std::move(domain));
    }
    (void)caller.table().handleSecurityRequest(request);
}

}  // namespace

// A key naming the caller's active realm, which SecurityDomain objects are cached under.
String* SecurityDomain_static__callerRealmKey(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::SecurityContext& caller = lumio::native::securityContext(*env->toplevel());
    const lumio::SecurityDomain* realm = caller.getRealm(lumio::SecurityContext::Realm::kActive);
    if (realm == nullptr) return nullptr;
    const char* sandbox = realm->sandboxName();
    const std::string key = std::string(sandbox != nullptr ? sandbox : "") + (realm->isExactRealm() ? " exact " : " super ") +
                            (realm->isPrivileged() ? "privileged " : "") + realm->url().url.c_str();
    return env->core()->newStringUTF8(key.c_str(), static_cast<int32_t>(key.size()));
}

bool LoaderContext_static__callerIsApplication(MethodEnv* env, ClassClosure* /*cls*/) {
    return lumio::native::isApplicationContent(*env->toplevel());
}

// SecurityError 2110 unless the caller may script the stage's owner and the root movie holds
// version-3 script code.
void Security_static__checkMayDisableLegacyLoading(MethodEnv* env, ClassClosure* /*cls*/) {
    Toplevel& toplevel = *env->toplevel();
    auto& core = *static_cast<lumio::PlayerVmCore*>(env->core());
    lumio::CorePlayer* player = core.owner().player();
    auto* content = player != nullptr ? dynamic_cast<lumio::PlayerMovieContent*>(&player->content()) : nullptr;
    if (content != nullptr && content->rootMovie().isScriptVersion3() && lumio::native::mayAccessStage(toplevel)) return;
    throwSecurityNativesError(toplevel, lumio::PlayerError::ValueSecurityDisableVEX1LoadingCannot);
}

String* Security_static_get_sandboxType(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::SecurityContext& caller = lumio::native::securityContext(*env->toplevel());
    // The application context is a privileged realm of its own; scripts know it as the application's.
    const char* name =
        caller.isPrivileged() ? lumio::sandboxTypeName(lumio::kSandboxApplication) : caller.sandboxName();
    return env->core()->newStringLatin1(name != nullptr ? name : lumio::sandboxTypeName(lumio::kSandboxRemote));
}

bool Security_static_get_exactSettings(MethodEnv* env, ClassClosure* /*cls*/) {
    return lumio::native::securityContext(*env->toplevel()).getExactSettings();
}

void Security_static_set_exactSettings(MethodEnv* env, ClassClosure* /*cls*/, bool value) {
    lumio::SecurityContext& caller = lumio::native::securityContext(*env->toplevel());
    if (caller.isExactSettingsLocked()) {
        throwSecurityNativesError(*env->toplevel(), lumio::PlayerError::ValueSecurityExactSettingsCannot);
    }
    caller.setExactSettings(value);
}

void Security_static_allowDomain(MethodEnv* env, ClassClosure* /*cls*/, Atom* rest, int32_t restCount) {
    grantDomains(env, rest, restCount, lumio::SecurityRequest::Kind::kAllowDomain);
}

void Security_static_allowInsecureDomain(MethodEnv* env, ClassClosure* /*cls*/, Atom* rest, int32_t restCount) {
    grantDomains(env, rest, restCount, lumio::SecurityRequest::Kind::kAllowInsecureDomain);
}

void Security_static_loadPolicyFile(MethodEnv* env, ClassClosure* /*cls*/, String* url) {
    Toplevel& toplevel = *env->toplevel();
    lumio::native::checkNull(toplevel, url, "url");
    lumio::SecurityContext& caller = lumio::native::securityContext(toplevel);
    const StringUtf8Buffer text(url);
    lumio::SecurityRequest request{.caller = &caller,
                                   .kind = lumio::SecurityRequest::Kind::kLoadPolicyFile,
                                   .arguments = {std::string(text.data(), static_cast<std::size_t>(text.length()))}};
    (void)caller.table().handleSecurityRequest(request);
}

}  // namespace vexcore
