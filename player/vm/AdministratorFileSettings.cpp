#include "player/vm/AdministratorFileSettings.h"

#include <string>

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/url/UrlResolution.h"
#include "player/vm/NativeBinding.h"

namespace lumio {

bool isExemptFromAdministrator(const SecurityContext& context) {
    return native::isApplicationContext(context) || context.sandboxType() == kSandboxLocalTrusted;
}

bool isLocalFileReadRefused(const ProcessSettings& settings, const SecurityContext* requester, std::string_view url) {
    if (!settings.localFileReadDisabled || (requester != nullptr && isExemptFromAdministrator(*requester))) return false;
    const int32_t kind = UrlResolution(std::string(url)).kind;
    return kind == UrlKindFile || kind == UrlKindApp || kind == UrlKindAppStorage;
}

}  // namespace lumio
