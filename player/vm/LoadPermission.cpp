#include "player/vm/LoadPermission.h"

#include <string>

#include "net/security/SandboxTypes.h"
#include "net/security/UrlPermission.h"
#include "net/url/UrlResolution.h"
#include "player/core/PlayerErrorTable.h"
#include "player/vm/LocalUrlPaths.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

bool checkLoadPermission(MethodEnv* env, std::string_view url, int32_t requestType, const char* method) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    const int32_t result = lumio::checkURLPermission(url, &core.securityContext(), requestType, false);
    if (result == lumio::kUrlAllowed) return true;
    const int32_t errorId = lumio::urlPermissionErrorId(result);
    if (errorId == 0) return false;
    const std::string movie = lumio::requestingMovieUrl(core);
    String* movieText = core.newStringUTF8(movie.data(), static_cast<int32_t>(movie.size()));
    String* urlText = core.newStringUTF8(url.data(), static_cast<int32_t>(url.size()));
    ErrorClass& securityError = env->toplevel()->errorClassById(BuiltinClassId::SecurityError);
    const auto id = static_cast<ErrorId>(errorId);
    switch (result) {
        case lumio::kUrlScriptingNotNavigation:
            securityError.throwError(id, core.newStringLatin1(method), urlText, movieText);
        case lumio::kUrlMalformedScheme:
            securityError.throwError(id, urlText);
        case lumio::kUrlRefusedPort: {
            const lumio::UrlResolution target(url);
            const std::string port = std::to_string(target.serverPort);
            const std::string_view scheme = url.substr(0, url.find(':'));
            securityError.throwError(id, core.newStringLatin1(port.c_str()),
                                     core.newStringUTF8(scheme.data(), static_cast<int32_t>(scheme.size())), movieText);
        }
        default:
            securityError.throwError(id, movieText, urlText);
    }
}

}  // namespace vexcore
