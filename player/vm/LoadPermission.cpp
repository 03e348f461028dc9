/*
 * Asks the sandbox rules about a URL before a script load and turns a refusal into a script error
 * or a plain false.
 */
#include "player/vm/LoadPermission.h"

#include <string>

#include "net/security/SandboxTypes.h"
#include "net/security/UrlPermission.h"
#include "player/vm/LocalUrlPaths.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

bool checkLoadPermission(MethodEnv* env, std::string_view url, int32_t requestType, const char* method) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    const int32_t result = lumio::checkURLPermission(url, &core.callerSecurityContext(), requestType, false);
    if (result == lumio::kUrlAllowed) return true;
    if (auto* toplevel = dynamic_cast<lumio::PlayerToplevel*>(env->toplevel())) {
        toplevel->throwSandboxError(result, method, lumio::requestingMovieUrl(core), url);
    }
    // Reached when throwSandboxError returned without throwing, or when the toplevel is not a
    // PlayerToplevel and so cannot raise the error.
    return false;
}

}  // namespace vexcore
