#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "net/security/SecurityContext.h"
#include "net/security/SecurityDomain.h"
#include "net/security/SecurityHost.h"
#include "net/security/SecurityRequest.h"
#include "vm/core/RegexPattern.h"

namespace lumio {

// A player's security contexts and realms: it hands out the context of every loaded URL, making the
// realms it belongs to and deciding their sandbox; everything under the application root runs in the
// one privileged application context. Contexts and realms live as long as the table.
class SecurityContextTable {
public:
    // The network use of a movie: 1 local files only, 2 the network only.
    static constexpr int32_t kUseLocalFiles = 1;
    static constexpr int32_t kUseNetwork = 2;
    // The version given to content whose version is not known yet.
    static constexpr int32_t kUnknownContentVersion = 5;

    explicit SecurityContextTable(SecurityHost& host);
    ~SecurityContextTable();
    SecurityContextTable(const SecurityContextTable&) = delete;
    SecurityContextTable& operator=(const SecurityContextTable&) = delete;

    [[nodiscard]] SecurityHost& host() const { return host_; }

    [[nodiscard]] SecurityContext& applicationContext();
    // The context of content at the URL: the application context under the application root, else a
    // listed one or a new one; none when the lookup refuses (a different VM flag, a mismatched local
    // sandbox). A context made or completed for a movie records it as its owner.
    [[nodiscard]] SecurityContext* contextForURL(const UrlResolution& url, int32_t version, bool vmContent,
                                                 int32_t networkUse, ScriptPlayer* movie = nullptr);
    // The context of loaded media data (marked as such when made).
    [[nodiscard]] SecurityContext& contextForLoadedURL(const UrlResolution& url, std::optional<int32_t> version);
    // The context of the page that hosts the player: a known one that is not provisional, else a new
    // provisional one (version 5, local files), completed by the first lookup of its movie.
    [[nodiscard]] SecurityContext& contextForPageURL(const UrlResolution& url);
    // A copy of the context (same URL, version, flags and realms) marked derived from it.
    [[nodiscard]] SecurityContext& deriveContext(const SecurityContext& context);
    // An imported library's context under its importer's realm: the importer's URL with "[[IMPORT]]/" and
    // the library's host and path; none when either URL lacks a scheme and host.
    [[nodiscard]] SecurityContext* importContext(const SecurityContext& importer, const UrlResolution& importUrl,
                                                 bool loadedMedia);
    // A context for dynamically generated code: the parent's URL, "/[[DYNAMIC]]/" and a counter.
    [[nodiscard]] SecurityContext& dynamicContext(const SecurityContext& parent, bool loadedMedia, bool vmContent);
    // An exact remote realm for a host of an http or ftp URL; none for other hosts.
    [[nodiscard]] SecurityDomain* remoteDomainForHost(std::string_view host);

    // The movie is going: no context names it as its owner any longer.
    void forgetMovie(const ScriptPlayer* movie);

    // The sandbox of content at the URL.
    [[nodiscard]] int32_t decideSandbox(const UrlResolution& url, int32_t version, int32_t networkUse);
    // A listed realm of the URL's domain, sandbox and exactness, or a new one.
    [[nodiscard]] SecurityDomain& createDomain(const UrlResolution& url, int32_t sandboxType, bool exact);

    // Security.allowDomain (insecure false) and allowInsecureDomain (true) from the caller's content:
    // "*" allows every domain, anything else the domain of its host. True when an entry was added.
    bool allowDomains(SecurityContext& caller, const std::vector<std::string_view>& domains, bool insecure);
    // Carries out a granting call of the Security class: the grants above, or for loadPolicyFile the
    // policy file at its first argument's host (when the caller may read data there). The request's
    // result, also answered: whether a grant was recorded, or true for a policy file.
    bool handleSecurityRequest(SecurityRequest& request);

    // Nobody answers the local security dialog here: offering it only records that it ran (unless
    // the dialog switch is off).
    void offerLocalSecurityDialog();
    [[nodiscard]] bool localSecurityDialogOffered() const { return dialogState_ != kDialogNotShown; }
    // A refusal for a connected debugger, unless the report switch is off.
    void reportSecurityError(int32_t code, std::string_view url, std::string_view otherUrl) const {
        if (reportsEnabled) host_.reportSecurityError(code, url, otherUrl);
    }

    // The player's switches that gate security reports and the local security dialog; native code
    // that tests access on its own behalf turns them off for a scope (SecurityFlagGuard).
    bool reportsEnabled = true;
    bool dialogEnabled = true;

    // Whether a URL text lies under the application root.
    [[nodiscard]] bool isUnderApplicationRoot(std::string_view url) const;

private:
    static constexpr int32_t kDialogNotShown = 0;
    static constexpr int32_t kDialogDone = 2;

    [[nodiscard]] SecurityContext* findOrCreateContext(const UrlResolution& url, int32_t version, bool vmContent,
                                                       int32_t networkUse, ScriptPlayer* movie);
    [[nodiscard]] SecurityContext& createContext(const UrlResolution& url, int32_t version, bool vmContent,
                                                 int32_t sandboxType);
    [[nodiscard]] SecurityContext& appendContext(std::unique_ptr<SecurityContext> context);
    [[nodiscard]] SecurityContext* findContext(std::string_view url) const;
    // Completes a provisional context with its movie's version, VM flag and network use.
    void completeProvisional(SecurityContext& context, int32_t version, bool vmContent, int32_t networkUse,
                             ScriptPlayer* movie);

    SecurityHost& host_;
    SecurityContext* applicationContext_ = nullptr;
    std::vector<std::unique_ptr<SecurityDomain>> domains_;
    std::vector<std::unique_ptr<SecurityContext>> contexts_;
    int32_t dialogState_ = kDialogNotShown;
    int32_t dynamicCounter_ = 1;
    std::unique_ptr<vexcore::RegexPattern> importPattern_;
};

}  // namespace lumio
