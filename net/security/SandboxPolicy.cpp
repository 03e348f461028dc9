/*
 * Answers the sandbox questions that differ between plain, local, application and runtime content:
 * which loads fail, who may reach whom, and which names and folders local connections and shared
 * objects use. Many answers can be "no opinion" or an empty optional, which differs from a refusal
 * or a null value. The application's answers about names, storage and settings first check that
 * the context's active realm is the application sandbox. The application's identity is fetched
 * from the host on each call and not kept here.
 */
#include "net/security/SandboxPolicy.h"

#include <array>

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityContextTable.h"
#include "net/security/SecurityDomain.h"
#include "net/url/UrlPrefixes.h"
#include "platform/os/UserDirectories.h"
#include "base/errors/PlayerErrorTable.h"

namespace lumio {

namespace {

constexpr int32_t kLoadAcrossLocalSandboxes = static_cast<int32_t>(PlayerError::SecuritySandboxViolationCannotLoadLocal);

// The answers the application's content gets to privacy settings: permissions granted, no storage
// limit, windowless mode kept; other keys are answered null.
struct ApplicationSetting {
    std::string_view key;
    PolicySetting value;
};
constexpr int32_t kNoStorageLimit = -2;
// Searched by exact key in getSetting; the values mix booleans and integers, which PolicySetting
// holds alike.
constexpr std::array<ApplicationSetting, 8> kApplicationSettings{{
    {"allow", true},
    {"always", true},
    {"defaultalways", true},
    {"p2pallow", true},
    {"p2palways", true},
    {"klimit", kNoStorageLimit},
    {"defaultklimit", kNoStorageLimit},
    {"windowlessDisable", false},
}};

SecurityHost::ApplicationIdentity applicationOf(const SecurityContext& context) {
    return context.table().host().applicationIdentity();
}

// The identifier, with "." and the publisher's when there is one.
std::string qualifiedApplicationName(const SecurityHost::ApplicationIdentity& application) {
    // The identifier "demo" with the publisher "P1" gives "demo.P1", and without a publisher
    // "demo".
    return application.publisherId.empty() ? application.id : application.id + "." + application.publisherId;
}

// A context without an active realm counts as not being application content.
bool isApplicationContent(const SecurityContext& context) {
    const SecurityDomain* realm = context.getRealm(SecurityContext::Realm::kActive);
    return realm != nullptr && realm->isApplicationSandbox();
}

}  // namespace

// Zero means that the load raises no error; this default never objects.
int32_t SandboxPolicy::loadErrorForLoaded(const SecurityContext&, const SecurityContext&) const { return 0; }

// The pair is tested in both directions, so it does not matter which side loads. Two contexts of
// the same local sandbox, or a pair with any other type, give no error.
int32_t LocalSandboxPolicy::loadErrorForLoaded(const SecurityContext& loader, const SecurityContext& loaded) const {
    const int32_t a = loader.sandboxType();
    const int32_t b = loaded.sandboxType();
    const bool fileAndNetwork = (a == kSandboxLocalWithFile && b == kSandboxLocalWithNetwork) ||
                                (a == kSandboxLocalWithNetwork && b == kSandboxLocalWithFile);
    return fileAndNetwork ? kLoadAcrossLocalSandboxes : 0;
}

// Decided by the loader alone: runtime and application content may load, and any other loader gets
// the same error as a load across the local sandboxes.
int32_t ApplicationSandboxPolicy::loadErrorForLoaded(const SecurityContext& loader, const SecurityContext&) const {
    const int32_t type = loader.sandboxType();
    return type == kSandboxRuntime || type == kSandboxApplication ? 0 : kLoadAcrossLocalSandboxes;
}

// The calling domain plays no part. A target outside the application sandbox gets no opinion
// instead of a refusal, so this answer does not settle the matter.
int32_t ApplicationSandboxPolicy::grantsAccessTo(const SecurityDomain&, const SecurityDomain& target) const {
    return target.isApplicationSandbox() ? kAllow : kNoOpinion;
}

// Unlike grantsAccessTo, this one always decides: a caller that is neither runtime nor application
// content is refused. The target is not looked at.
int32_t ApplicationSandboxPolicy::acceptsAccessFrom(const SecurityDomain& caller, const SecurityDomain&) const {
    return caller.sandboxType() == kSandboxRuntime || caller.isApplicationSandbox() ? kAllow : kRefuse;
}

// For an application realm the answer is firm, 1 for an "app:" URL and 0 for others; for another
// realm it is no opinion.
int32_t ApplicationSandboxPolicy::matchesURL(const SecurityDomain& realm, std::string_view url) const {
    if (!realm.isApplicationSandbox()) return kMatchNoOpinion;
    return hasUrlPrefix(url, "app:") ? 1 : 0;
}

// The identifier "demo" with the publisher "P1" gives "app#demo.P1".
std::optional<std::string> ApplicationSandboxPolicy::localConnectionDomain(const SecurityContext& context) const {
    if (!isApplicationContent(context)) return {};
    return "app#" + qualifiedApplicationName(applicationOf(context));
}

std::optional<std::string> ApplicationSandboxPolicy::sharedObjectDirectory(const SecurityContext& context) const {
    const SecurityHost::ApplicationIdentity application = applicationOf(context);
    // Without an identifier the application has no storage folder of its own.
    if (!isApplicationContent(context) || application.id.empty()) return {};
    // The publisher may be empty here; only the identifier is required.
    return platform::applicationStorageDirectory(application.id, application.publisherId).string();
}

// Does not ask for an identifier, so application content without one gets this folder name
// although sharedObjectDirectory gives it nothing.
std::optional<std::string> ApplicationSandboxPolicy::sharedObjectRoot(const SecurityContext& context) const {
    if (!isApplicationContent(context)) return {};
    return std::string(kSharedObjectsFolder);
}

std::optional<std::string> ApplicationSandboxPolicy::sharedObjectPrefix(const SecurityContext& context) const {
    if (!isApplicationContent(context)) return {};
    const SecurityHost::ApplicationIdentity application = applicationOf(context);
    // Gives "#appid/demo" for the identifier "demo" when the host wants it in the names, and a
    // bare "#appid/" otherwise.
    return "#appid/" + (application.idInSharedObjectNames ? application.id : std::string());
}

// There are three outcomes: an empty optional for other content or once a shutdown is pending, the
// table's value for a listed key, and a null setting for an unlisted one.
std::optional<PolicySetting> ApplicationSandboxPolicy::getSetting(const SecurityContext& context,
                                                                  std::string_view key) const {
    if (!isApplicationContent(context) || context.table().host().isShutdownPending()) return {};
    for (const ApplicationSetting& setting : kApplicationSettings) {
        if (setting.key == key) return setting.value;
    }
    // A null setting is still an answer; returning an empty optional here would tell the caller
    // that this policy has none.
    return PolicySetting(nullptr);
}

std::optional<std::string> RuntimeSandboxPolicy::localConnectionDomain(const SecurityContext& context) const {
    const SecurityHost::ApplicationIdentity application = applicationOf(context);
    // With no identity at all, a fixed name is used in place of a bare "runtime#". No realm is
    // checked here, unlike in the application's version.
    if (application.id.empty() && application.publisherId.empty()) return "runtime##runtime";
    return "runtime#" + qualifiedApplicationName(application);
}

}  // namespace lumio
