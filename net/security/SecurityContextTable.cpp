/*
 * Makes, finds and owns the player's security contexts and the realms they belong to. A load first
 * tests for the application root, then looks for a context with the same URL text, and otherwise
 * lets decideSandbox choose a sandbox and createContext attach realms. Realms are shared between
 * contexts where they match, which is what lets canAccess recognize content that belongs together.
 * Page URLs may get a provisional context that the later load completes. Imports and dynamic code
 * get contexts with made-up URLs that borrow the realm of the content behind them. Requests from
 * scripts to allow domains or load policy files are handled here too.
 */
#include "net/security/SecurityContextTable.h"

#include <string>

#include "net/security/PolicyFileManager.h"
#include "net/security/SandboxTypes.h"
#include "net/security/UrlPermission.h"
#include "net/url/UrlHost.h"
#include "net/url/UrlPrefixes.h"
#include "vm/core/RegexMatch.h"

namespace lumio {

namespace {

// Makes the pattern compiler ignore the spaces in importContext's pattern; without it they would
// have to occur in the URL.
constexpr uint32_t kImportPatternOptions = 0x00000080u;  // PCRE2_EXTENDED
// The scheme of both URLs must end after this offset for an import context.
constexpr std::size_t kMinImportSchemeEnd = 4;

void setUrlText(UrlResolution& url, std::string_view text) {
    url.url.set(text.data(), static_cast<int32_t>(text.size()));
    // The other fields, such as the kind that decideSandbox reads, follow the text only after
    // parsing.
    url.parse();
}

}  // namespace

bool SecurityHost::isUserInitiated(const SecurityContext& context) const { return context.isPrivileged(); }

void SecurityHost::reportSecurityError(int32_t, std::string_view, std::string_view) {}

SecurityContextTable::SecurityContextTable(SecurityHost& host) : host_(host) {}

SecurityContextTable::~SecurityContextTable() = default;

bool SecurityContextTable::isUnderApplicationRoot(std::string_view url) const {
    const std::string_view root = host_.applicationRootURL();
    // Every text starts with an empty prefix, so without the first test a host that has no
    // application root would turn all content into application content.
    return !root.empty() && url.starts_with(root);
}

// Built on the first call and kept, so the root URL is read once and a later change of it does not
// reach this context.
SecurityContext& SecurityContextTable::applicationContext() {
    if (applicationContext_ != nullptr) return *applicationContext_;
    UrlResolution root;
    setUrlText(root, host_.applicationRootURL());
    // A remote realm made privileged: it passes every URL and access check.
    auto realm = std::make_unique<SecurityDomain>(*this, root, kSandboxRemote, true);
    realm->markPrivileged();
    SecurityDomain* exact = realm.get();
    domains_.push_back(std::move(realm));
    // Version 7 is above 6, so the privileged context records it, and not above 7, so
    // exactSettings_ starts false. The exact realm is the one used for it, so it gets no
    // super-domain realm.
    applicationContext_ = &appendContext(std::make_unique<SecurityContext>(*this, root, 7, false, exact, nullptr));
    return *applicationContext_;
}

// Null means that a context for this URL exists but cannot serve this content. The application
// context is returned without noting the movie, since many movies share it.
SecurityContext* SecurityContextTable::contextForURL(const UrlResolution& url, int32_t version, bool vmContent,
                                                     int32_t networkUse, ScriptPlayer* movie) {
    if (isUnderApplicationRoot(url.url.c_str())) return &applicationContext();
    return findOrCreateContext(url, version, vmContent, networkUse, movie);
}

SecurityContext& SecurityContextTable::contextForLoadedURL(const UrlResolution& url, std::optional<int32_t> version) {
    if (isUnderApplicationRoot(url.url.c_str())) return applicationContext();
    // An existing context is returned as it stands; neither the version nor loadedMedia is applied
    // to it.
    if (SecurityContext* existing = findContext(url.url.c_str())) return *existing;
    const int32_t v = version.value_or(kUnknownContentVersion);
    SecurityContext& context = createContext(url, v, false, decideSandbox(url, v, kUseLocalFiles));
    context.loadedMedia = true;
    return context;
}

SecurityContext* SecurityContextTable::findContext(std::string_view url) const {
    for (const std::unique_ptr<SecurityContext>& context : contexts_) {
        // A derived copy has the same URL text as its source and must not be found in its place.
        // Provisional contexts are found, so that findOrCreateContext can complete them.
        if (!context->derived && url == context->url_.url.c_str()) return context.get();
    }
    return nullptr;
}

SecurityContext* SecurityContextTable::findOrCreateContext(const UrlResolution& url, int32_t version, bool vmContent,
                                                           int32_t networkUse, ScriptPlayer* movie) {
    SecurityContext* context = findContext(url.url.c_str());
    if (context == nullptr) {
        SecurityContext& made = createContext(url, version, vmContent, decideSandbox(url, version, networkUse));
        made.ownerMovie_ = movie;
        return &made;
    }

    if (context->provisional) {
        completeProvisional(*context, version, vmContent, networkUse, movie);
        return context;
    }
    if (version != context->version_) {
        // The recorded version only rises: a context at 8 asked for 10 becomes 10, asked for 6 it
        // stays at 8. Both cases return before the tests below, which apply to equal versions.
        if (version > context->version_ && context->keepsVersion(version)) {
            context->version_ = version;
        }
        return context;
    }
    if (vmContent != context->vmContent_) return nullptr;
    // A local movie keeps the sandbox its first load gave it.
    if (url.kind == UrlKindFile || url.kind == UrlKindAppStorage) {
        const int32_t sandbox = context->sandboxType();
        // Local content cannot change between the file and the network sandbox once loaded, so a
        // mismatch gives null. Trusted local content passes with either use.
        if (sandbox == kSandboxLocalWithNetwork && networkUse == kUseLocalFiles) return nullptr;
        if (sandbox == kSandboxLocalWithFile && networkUse == kUseNetwork) return nullptr;
    }
    return context;
}

// Replaces the guesses contextForPageURL made before the content was known. The version is set
// first because sandboxType() reads the active realm, which depends on it.
void SecurityContextTable::completeProvisional(SecurityContext& context, int32_t version, bool vmContent,
                                               int32_t networkUse, ScriptPlayer* movie) {
    if (context.keepsVersion(version)) context.version_ = version;
    // The constructor derived this from the placeholder version, so it must be worked out again.
    context.exactSettings_ = version > 7;
    context.provisional = false;
    context.vmContent_ = vmContent;
    if (movie != nullptr) context.ownerMovie_ = movie;
    const UrlResolution& url = context.url_;
    // A movie that uses the network moves from the local-with-file realms to local-with-network ones.
    if (networkUse == kUseNetwork && context.sandboxType() == kSandboxLocalWithFile) {
        // Both realms must move together, otherwise the sandbox would depend on which of them a
        // check uses. As in createContext, only versions below 7 get a super-domain realm.
        context.exactRealm_ = &createDomain(url, kSandboxLocalWithNetwork, true);
        context.superRealm_ = version < 7 ? &createDomain(url, kSandboxLocalWithNetwork, false) : nullptr;
    }
    // Newer content is trusted only when its own sandbox decision says so.
    if (version > 8 && context.sandboxType() == kSandboxLocalTrusted) {
        const int32_t sandbox = decideSandbox(url, version, networkUse);
        // Trust may have come from localSandboxDefault(), which decideSandbox consults only up to
        // version 7. An untrusted file of version 9 that uses local files becomes local-with-file
        // here.
        if (sandbox != kSandboxLocalTrusted) {
            context.exactRealm_ = &createDomain(url, sandbox, true);
            context.superRealm_ = nullptr;
        }
    }
}

// The contexts hold a plain pointer, so this must run before the movie is destroyed. The contexts
// themselves stay and can serve a later load of the same URL.
void SecurityContextTable::forgetMovie(const ScriptPlayer* movie) {
    for (const std::unique_ptr<SecurityContext>& context : contexts_) {
        if (context->ownerMovie_ == movie) context->ownerMovie_ = nullptr;
    }
}

SecurityContext& SecurityContextTable::contextForPageURL(const UrlResolution& url) {
    if (isUnderApplicationRoot(url.url.c_str())) return applicationContext();
    for (const std::unique_ptr<SecurityContext>& context : contexts_) {
        if (!context->derived && !context->provisional && url.url == context->url_.url) return *context;
    }
    SecurityContext& context = createContext(url, kUnknownContentVersion, false,
                                             decideSandbox(url, kUnknownContentVersion, kUseLocalFiles));
    // Stays set until findOrCreateContext meets this context. Until then canAccess does not let
    // local-with-file content rely on sharing a realm, unless scopeTrusted is set.
    context.provisional = true;
    return context;
}

// The copy shares the source's realms but has its own grants and settings, so later changes to one
// do not show in the other. It points back at its direct source, which must outlive it.
SecurityContext& SecurityContextTable::deriveContext(const SecurityContext& source) {
    SecurityContext& copy = appendContext(std::make_unique<SecurityContext>(source));
    copy.derived = true;
    copy.source_ = &source;
    return copy;
}

SecurityContext& SecurityContextTable::createContext(const UrlResolution& url, int32_t version, bool vmContent,
                                                     int32_t sandboxType) {
    SecurityDomain& exact = createDomain(url, sandboxType, true);
    // Version 6 content gets two realms, version 7 content one.
    SecurityDomain* super = version < 7 ? &createDomain(url, sandboxType, false) : nullptr;
    return appendContext(std::make_unique<SecurityContext>(*this, url, version, vmContent, &exact, super));
}

SecurityContext& SecurityContextTable::appendContext(std::unique_ptr<SecurityContext> context) {
    contexts_.push_back(std::move(context));
    // The vector holds pointers, so the returned reference stays valid when later contexts make it
    // grow.
    return *contexts_.back();
}

// Returns the first realm with the same sandbox type and exactness that matches the URL, and makes
// one only when none does. Making a new realm each time would break canAccess, which treats equal
// pointers as the same origin.
SecurityDomain& SecurityContextTable::createDomain(const UrlResolution& url, int32_t sandboxType, bool exact) {
    const std::string_view text = url.url.c_str();
    for (const std::unique_ptr<SecurityDomain>& realm : domains_) {
        if (realm->sandboxType() != sandboxType || realm->isExactRealm() != exact) continue;
        // Exact realms keep https content apart from the rest; super-domain realms do not make
        // this distinction.
        if (exact && isHttpsUrl(text) != isHttpsUrl(realm->url().url.c_str())) continue;
        if (realm->matchesURL(text, exact)) return *realm;
    }
    auto realm = std::make_unique<SecurityDomain>(*this, url, sandboxType, exact);
    realm->installPolicy();
    domains_.push_back(std::move(realm));
    return *domains_.back();
}

// The first matching test wins, so trust comes before network use, and network use before the
// version. For an untrusted file with local security enforced, kUseNetwork gives
// local-with-network at any version. With kUseLocalFiles, version 9 gives local-with-file, while
// version 6 follows the host's default.
int32_t SecurityContextTable::decideSandbox(const UrlResolution& url, int32_t version, int32_t networkUse) {
    if (url.kind == UrlKindApp) return kSandboxApplication;
    if (url.kind != UrlKindFile && url.kind != UrlKindAppStorage) return kSandboxRemote;
    if (!host_.localSecurityEnforced()) return kSandboxLocalTrusted;
    if (url.kind == UrlKindFile && host_.isTrustedLocalPath(url.url.c_str())) return kSandboxLocalTrusted;
    if (networkUse == kUseNetwork) return kSandboxLocalWithNetwork;
    if (version > 7) return kSandboxLocalWithFile;
    return host_.localSandboxDefault() == kSandboxLocalTrusted ? kSandboxLocalTrusted : kSandboxLocalWithFile;
}

SecurityContext* SecurityContextTable::importContext(const SecurityContext& importer, const UrlResolution& importUrl,
                                                     bool loadedMedia) {
    if (importPattern_ == nullptr) {
        importPattern_ = std::make_unique<vexcore::RegexPattern>();
        if (!importPattern_->compileText("^ ( [A-Za-z0-9]+ : /* ) [^/]+ /", kImportPatternOptions)) return nullptr;
    }
    // The importer's scheme, host and '/', then the library's host and path.
    const std::string_view importerText = importer.url_.url.c_str();
    const std::string_view libraryText = importUrl.url.c_str();
    vexcore::RegexMatch importerMatch;
    vexcore::RegexMatch libraryMatch;
    if (importPattern_->match(importerText, 0, 0, importerMatch) < 2 || importerMatch.end(0) <= kMinImportSchemeEnd ||
        importPattern_->match(libraryText, 0, 0, libraryMatch) < 2 || libraryMatch.end(1) <= kMinImportSchemeEnd) {
        return nullptr;
    }
    // With both on http, an importer on host a and a library at b/lib/x give a/[[IMPORT]]/b/lib/x
    // behind the scheme. The text is the key for findContext, so a second import of the same
    // library from the same importer host gets the same context.
    std::string text(importerText.substr(0, importerMatch.end(0)));
    text += "[[IMPORT]]/";
    text += libraryText.substr(libraryMatch.end(1));
    if (SecurityContext* existing = findContext(text)) return existing;

    UrlResolution url;
    setUrlText(url, text);
    // The library runs in the importer's exact realm, which makes the two one origin for canAccess
    // when it compares exact realms. useImportUrl_ still lets originUrl() answer with the
    // library's own URL.
    SecurityContext& context =
        appendContext(std::make_unique<SecurityContext>(*this, url, importer.version_, true, importer.exactRealm_, nullptr));
    context.useImportUrl_ = true;
    context.importUrl_ = importUrl;
    context.inheritedSetting = importer.inheritedSetting;
    context.loadedMedia = loadedMedia;
    return &context;
}

SecurityContext& SecurityContextTable::dynamicContext(const SecurityContext& parent, bool loadedMedia, bool vmContent) {
    std::string text(parent.url_.url.c_str());
    text += "/[[DYNAMIC]]/";
    // The counter makes each text unique, so no existing context is looked up. Nesting adds up: a
    // child numbered 4 of a context numbered 3 ends in /[[DYNAMIC]]/3/[[DYNAMIC]]/4.
    text += std::to_string(dynamicCounter_++);
    UrlResolution url;
    setUrlText(url, text);
    SecurityContext& context = appendContext(
        std::make_unique<SecurityContext>(*this, url, parent.version_, vmContent, parent.exactRealm_, nullptr));
    context.delegated_ = true;
    // originUrl() follows this pointer, so the parent must outlive the new context.
    context.parent_ = &parent;
    context.inheritedSetting = parent.inheritedSetting;
    context.loadedMedia = loadedMedia;
    return context;
}

SecurityDomain* SecurityContextTable::remoteDomainForHost(std::string_view host) {
    UrlResolution url;
    setUrlText(url, hostToHttpURL(host));
    // Only hosts whose URL parses as HTTP or FTP have a remote realm to give; others answer null.
    if (url.kind != UrlKindHttp && url.kind != UrlKindFtp) return nullptr;
    return &createDomain(url, kSandboxRemote, true);
}

bool SecurityContextTable::allowDomains(SecurityContext& caller, const std::vector<std::string_view>& domains,
                                        bool insecure) {
    // Legacy content (version 6 and below) lets http content script its https content as well.
    const bool insecureEntry = insecure || (!caller.isPrivileged() && caller.version_ <= 6);
    bool added = false;
    for (std::string_view domain : domains) {
        if (domain == "*") {
            // The wildcard goes into the caller's own list at every version, and canAccess reads
            // that list at every version too. It therefore opens this context and not the others
            // of its realm.
            caller.addAllowAllDomains(insecureEntry);
        } else {
            UrlResolution url(hostToHttpURL(domain));
            if (caller.version_ >= 8) {
                caller.addAllowedDomain(url, insecureEntry);
            } else {
                // Below version 8 a named domain is granted for the whole realm. Both realms need
                // the entry because the other side's version decides which one canAccess reads:
                // the super-domain for a version 6 caller, the exact realm for a version 9 one.
                caller.exactRealm_->addAllowedDomain(url, insecureEntry);
                if (caller.superRealm_ != nullptr) caller.superRealm_->addAllowedDomain(url, insecureEntry);
            }
        }
        added = true;
    }
    // False only when the list was empty.
    return added;
}

bool SecurityContextTable::handleSecurityRequest(SecurityRequest& request) {
    request.result = false;
    if (request.caller == nullptr) return false;
    if (request.kind == SecurityRequest::Kind::kLoadPolicyFile) {
        if (request.arguments.empty() || request.arguments.front().empty()) return false;
        const std::string target = hostToHttpURL(request.arguments.front());
        // The caller must be allowed to read data from there; a refusal fetches nothing.
        PolicyFileManager* manager = host_.policyFileManager();
        if (manager != nullptr && checkURLPermission(target, request.caller, kRequestData, false) == kUrlAllowed) {
            manager->loadPolicyFile(target);
        }
        // True says the request was taken, not that a file was fetched: it is also the answer when
        // the URL check refuses or the host has no policy file manager.
        request.result = true;
        return true;
    }
    // These are views into the request's strings, so the arguments must stay unchanged until
    // allowDomains returns.
    const std::vector<std::string_view> domains(request.arguments.begin(), request.arguments.end());
    request.result = allowDomains(*request.caller, domains, request.kind == SecurityRequest::Kind::kAllowInsecureDomain);
    return request.result;
}

void SecurityContextTable::offerLocalSecurityDialog() {
    // The offer counts once; later calls change nothing. While dialogEnabled is false the state
    // stays as it was, so an offer made after enabling it still counts.
    if (dialogState_ == kDialogNotShown && dialogEnabled) dialogState_ = kDialogDone;
}

}  // namespace lumio
