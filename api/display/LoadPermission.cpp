/*
 * Decides whether a script load may start, first by a local-file read check on the joined URL,
 * then by the sandbox rules for the request type. The MethodEnv overload only supplies the core
 * and toplevel. A local-file refusal returns false with no error, while a sandbox refusal is
 * handed to the toplevel to raise.
 */
#include "api/display/LoadPermission.h"

#include <string>

#include "net/security/SandboxTypes.h"
#include "net/security/UrlPermission.h"
#include "net/url/UrlResolution.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/AdministratorFileSettings.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

bool checkLoadPermission(MethodEnv* env, std::string_view url, int32_t requestType, const char* method) {
    return checkLoadPermission(static_cast<lumio::PlayerVmCore&>(*env->core()), env->toplevel(), url, requestType, method);
}

bool checkLoadPermission(lumio::PlayerVmCore& core, Toplevel* toplevel, std::string_view url, int32_t requestType,
                         const char* method) {
    if (const lumio::CorePlayer* player = core.owner().player()) {
        const std::string base = lumio::requestingMovieUrl(core);
        // Without a requesting movie's URL there is no base to join, so the URL is tested as
        // given.
        const std::string resolved = base.empty() ? std::string(url) : lumio::joinURL(base.c_str(), url, true);
        if (lumio::isLocalFileReadRefused(player->globals(), &core.callerSecurityContext(), resolved)) {
            return false;
        }
    }
    const int32_t result = lumio::checkURLPermission(url, &core.callerSecurityContext(), requestType, false);
    if (result == lumio::kUrlAllowed) return true;
    // A null toplevel or one of another type fails this cast, and the refusal is then only the
    // false below.
    if (auto* player = dynamic_cast<lumio::PlayerToplevel*>(toplevel)) {
        player->throwSandboxError(result, method, lumio::requestingMovieUrl(core), url);
    }
    return false;
}

}  // namespace vexcore
