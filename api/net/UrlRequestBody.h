#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/AuthenticationPrompt.h"

namespace lumio {

// What an http or https load sends besides its URL: a GET with no body unless a method and body are
// given, extra header lines ("Name: value", one per line), and whether the requester is trusted.
struct UrlRequestBody {
    std::string method = "GET";
    std::string contentType;
    std::string headers;
    std::vector<uint8_t> bytes;
    // Whether the requester's sandbox is the application's or a trusted one: its redirects need no
    // re-check.
    bool trustedRequester = false;
    // Whether the requester's sandbox may reach the ports the URL rules refuse others, its redirects too.
    bool reachesRefusedPorts = false;
    // The request's User-Agent field: none when empty; the player's own agent when the request names
    // none (loads not made from a script request).
    std::optional<std::string> userAgent;
    // Whether redirects are followed (else a redirect is the answer), cookies are sent and stored,
    // and a server's login challenge is put to the host.
    bool followRedirects = true;
    bool manageCookies = true;
    bool authenticate = true;
    // How long the server may send nothing before the load fails (milliseconds); 0 for no limit of
    // its own.
    double idleTimeoutMs = 0;
    // The PEM file of certificate authorities the request's TLS connection trusts (empty: the system's
    // roots); none: those LUMIO_TLS_TRUST_ANCHORS names.
    std::optional<std::string> trustAnchorsFile;
    // The login kept for the request's server, which answers its first login challenge there before
    // the host is asked.
    std::shared_ptr<const host::LoginCredentials> storedLogin;
};

// Marks the request with its requester's trust, by the requester's sandbox type: trusted for the
// application's, a trusted local one and the runtime's; reaching refused ports as the URL rules let it.
void markRequesterTrust(UrlRequestBody& request, int32_t sandboxType);

// The method a request goes out with, from the one asked for: none, "GET" or "POST" (any case) become
// "POST" when the body is binary or "POST" was asked for, else "GET"; any other method is kept as
// given. A GET sends no body.
void settleRequestMethod(UrlRequestBody& request, std::string_view askedMethod, bool binaryBody);

// Whether a redirect with this status is followed, and with what: a POST goes on as a GET without its
// body, except on 307, which it does not follow; GET and HEAD go on as they are; other methods do not
// follow redirects.
[[nodiscard]] bool followRedirect(UrlRequestBody& request, int32_t status);

// Whether a redirect from one URL to another may be followed without asking a policy: always for a
// request without extra header fields or from a trusted requester, else only within the same domain.
// (No policy is asked yet, so the others are refused.)
[[nodiscard]] bool mayRedirectWithoutRecheck(const UrlRequestBody& request, std::string_view fromUrl,
                                             std::string_view toUrl);

}  // namespace lumio
