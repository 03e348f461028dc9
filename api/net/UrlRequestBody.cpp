#include "api/net/UrlRequestBody.h"

#include <algorithm>
#include <cctype>

#include "net/security/SandboxTypes.h"
#include "net/security/UrlCheckRequest.h"
#include "net/security/UrlPermission.h"
#include "net/url/UrlResolution.h"

namespace lumio {

namespace {

bool isMethodNamed(std::string_view method, std::string_view name) {
    return method.size() == name.size() && std::equal(method.begin(), method.end(), name.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace

void settleRequestMethod(UrlRequestBody& request, std::string_view askedMethod, bool binaryBody) {
    const bool plain = askedMethod.empty() || isMethodNamed(askedMethod, "GET") || isMethodNamed(askedMethod, "POST");
    if (!plain) {
        request.method = askedMethod;
        return;
    }
    const bool post = !isMethodNamed(askedMethod, "GET") && (binaryBody || isMethodNamed(askedMethod, "POST"));
    request.method = post ? "POST" : "GET";
    if (!post) request.bytes.clear();
}

bool followRedirect(UrlRequestBody& request, int32_t status) {
    if (request.method == "POST") {
        if (status == 307) return false;
        request.method = "GET";
        request.bytes.clear();
        request.contentType.clear();
        return true;
    }
    return request.method == "GET" || request.method == "HEAD";
}

void markRequesterTrust(UrlRequestBody& request, int32_t sandboxType) {
    request.trustedRequester =
        sandboxType == kSandboxApplication || sandboxType == kSandboxLocalTrusted || sandboxType == kSandboxRuntime;
    request.reachesRefusedPorts = reachesRefusedPorts(sandboxType);
}

bool mayRedirectWithoutRecheck(const UrlRequestBody& request, std::string_view fromUrl, std::string_view toUrl) {
    if (request.headers.empty() || request.trustedRequester) return true;
    return isSameDomainURL(toUrl, UrlResolution(std::string(fromUrl)), false);
}

}  // namespace lumio
