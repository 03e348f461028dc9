/*
 * Decides whether the administrator's switch refuses a local read, from who runs the code and what
 * kind of URL it names.
 */
#include "player/vm/AdministratorFileSettings.h"

#include <string>

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/url/UrlResolution.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/NativeBinding.h"

namespace lumio {

bool isExemptFromAdministrator(const SecurityContext& context) {
    return native::isApplicationContext(context) || context.sandboxType() == kSandboxLocalTrusted;
}

bool isLocalFileReadRefused(const ProcessGlobals& globals, const SecurityContext* requester, std::string_view url) {
    const bool exempt = requester != nullptr && isExemptFromAdministrator(*requester);
    // The switch is tested before the URL is resolved, so where it does not apply every kind of
    // URL passes unparsed.
    if (!globals.isDisabled(&ProcessSettings::localFileReadDisabled, exempt)) return false;
    const int32_t kind = UrlResolution(std::string(url)).kind;
    return kind == UrlKindFile || kind == UrlKindApp || kind == UrlKindAppStorage;
}

}  // namespace lumio
