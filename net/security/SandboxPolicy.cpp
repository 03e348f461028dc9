#include "net/security/SandboxPolicy.h"

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityDomain.h"
#include "net/url/UrlPrefixes.h"
#include "player/core/PlayerErrorTable.h"

namespace lumio {

namespace {

constexpr int32_t kLoadAcrossLocalSandboxes = static_cast<int32_t>(PlayerError::SecuritySandboxViolationCannotLoadLocal);

}  // namespace

int32_t SandboxPolicy::loadErrorForLoaded(const SecurityContext&, const SecurityContext&) const { return 0; }

int32_t LocalSandboxPolicy::loadErrorForLoaded(const SecurityContext& loader, const SecurityContext& loaded) const {
    const int32_t a = loader.sandboxType();
    const int32_t b = loaded.sandboxType();
    const bool fileAndNetwork = (a == kSandboxLocalWithFile && b == kSandboxLocalWithNetwork) ||
                                (a == kSandboxLocalWithNetwork && b == kSandboxLocalWithFile);
    return fileAndNetwork ? kLoadAcrossLocalSandboxes : 0;
}

int32_t ApplicationSandboxPolicy::loadErrorForLoaded(const SecurityContext& loader, const SecurityContext&) const {
    const int32_t type = loader.sandboxType();
    return type == kSandboxRuntime || type == kSandboxApplication ? 0 : kLoadAcrossLocalSandboxes;
}

int32_t ApplicationSandboxPolicy::grantsAccessTo(const SecurityDomain&, const SecurityDomain& target) const {
    return target.isApplicationSandbox() ? kAllow : kNoOpinion;
}

int32_t ApplicationSandboxPolicy::acceptsAccessFrom(const SecurityDomain& caller, const SecurityDomain&) const {
    return caller.sandboxType() == kSandboxRuntime || caller.isApplicationSandbox() ? kAllow : kRefuse;
}

int32_t ApplicationSandboxPolicy::matchesURL(const SecurityDomain& realm, std::string_view url) const {
    if (!realm.isApplicationSandbox()) return kMatchNoOpinion;
    return hasUrlPrefix(url, "app:") ? 1 : 0;
}

}  // namespace lumio
