/*
 * Decides on a URL by a fixed order of checks, where the first one to settle the matter ends the
 * run. User action, networking mode, scheme shape and scripting are judged on the URL's raw text;
 * only then is it resolved against the context's origin, and the port, the policy delegate and the
 * sandbox's file-or-network rule judge the resolved target. The order matters: an allowing
 * delegate skips the sandbox rule but cannot lift a refusal made before it. The small predicates
 * ahead of checkURLPermission hold no state and can be called alone.
 */
#include "net/security/UrlPermission.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "net/security/SandboxPolicy.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityContextTable.h"
#include "net/url/UrlPrefixes.h"
#include "net/url/UrlResolution.h"
#include "base/text/CText.h"

namespace lumio {

namespace {

// The ports of other services that http and ftp URLs may not reach.
constexpr int32_t kRefusedPorts[] = {1,   7,   9,   11,  13,  15,  17,  19,  20,  21,  22,  23,  25,  37,  42,
                                     43,  53,  77,  79,  87,  95,  101, 102, 103, 104, 109, 110, 111, 113, 115,
                                     117, 119, 123, 135, 139, 143, 179, 389, 465, 512, 513, 514, 515, 526, 530,
                                     531, 532, 540, 556, 563, 587, 601, 636, 993, 995, 2049, 4045, 6000};

// Schemes local-with-file content may not open.
constexpr std::string_view kLocalRefusedSchemes[] = {"telnet:", "news:", "gopher:", "imap:",   "nntp:", "snews:",
                                                     "wais:",   "pop3:", "rtsp:",   "rlogin:", "mms:",  "view-source:"};

bool isSchemeLetter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; }

// A ':' after a scheme holding anything but letters, digits and '-'.
bool hasMalformedScheme(std::string_view url) {
    // An odd character is only remembered, because it matters only if a ':' later shows that the
    // text was a scheme. "my_app:x" is malformed, while "my_app/x:y" stops at the '/' and passes.
    bool bad = false;
    for (const char c : url) {
        if (c == '\0' || c == ' ' || c == '#' || c == '/' || c == ';' || c == '=' || c == '?') return false;
        if (c == ':') return bad;
        bad = bad || !isSchemeLetter(c);
    }
    return false;
}

// The path of a local file target before its fragment and query ends in ".url".
bool isInternetShortcut(const UrlResolution& target) {
    std::string_view path = target.url.c_str();
    // Cutting the fragment and query first makes "a/link.URL?x=1" count as a shortcut. The size
    // test in the next line keeps the offset of the last four characters from wrapping below zero.
    path = path.substr(0, path.find_first_of("#?"));
    return path.size() >= 4 && equalsNoCase(std::string(path.substr(path.size() - 4)).c_str(), ".url");
}

}  // namespace

bool reachesRefusedPorts(int32_t sandboxType) {
    return sandboxType == kSandboxLocalTrusted || sandboxType == kSandboxApplication;
}

bool isPortAllowed(int32_t port, int32_t kind) {
    if (kind != UrlKindHttp && kind != UrlKindFtp) return true;
    // Must come before the list search, since 20 and 21 are in the list: port 21 passes for ftp
    // and is refused for http.
    if (kind == UrlKindFtp && (port == 20 || port == 21)) return true;
    return std::find(std::begin(kRefusedPorts), std::end(kRefusedPorts), port) == std::end(kRefusedPorts);
}

bool isScriptingURL(std::string_view url) {
    const std::string_view rest = skipUrlWrappers(url).rest;
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    // Characters other than letters and digits are dropped and the rest lower-cased before the
    // comparison, so "Java-Script:" is judged as "javascript". The later tests look at the end or
    // the start only, so "database:" also counts, through "data".
    for (const char c : rest.substr(0, colon)) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) scheme.push_back(foldLower(c));
    }
    return (scheme.size() > 5 && scheme.ends_with("script")) || scheme.starts_with("data") ||
           scheme.starts_with("qscommand");
}

int32_t checkURLPermission(std::string_view url, const SecurityContext* context, int32_t requestType,
                           bool needsUserAction) {
    // A view with null data is refused here, but an empty one with a valid pointer goes on.
    // Nothing is reported, as the report needs the table that comes from the context.
    if (url.data() == nullptr || context == nullptr || context->getRealm(SecurityContext::Realm::kActive) == nullptr) {
        return kUrlRefusedSilently;
    }
    SecurityContextTable& table = context->table();
    const SecurityHost& host = table.host();
    const std::string_view owner = context->urlResolution().url.c_str();
    // The result goes back to the caller, while the code goes only into the report.
    auto refuse = [&](int32_t result, int32_t code) {
        table.reportSecurityError(code, url, owner);
        return result;
    };

    if (needsUserAction && !host.isUserInitiated(*context)) return refuse(kUrlNeedsUserAction, 0);
    if (context->networkingMode() == kNetworkingNone) return refuse(kUrlNetworkingOff, 0);
    // A mounted volume path can hold a ':' after characters no scheme may have, so the host is
    // asked before the text is refused.
    if (hasMalformedScheme(url) && !host.isMountedVolumePath(url)) return refuse(kUrlMalformedScheme, 0);

    const int32_t sandbox = context->sandboxType();
    if (sandbox == kSandboxLocalWithFile) {
        // Runs ahead of the delegate, so a delegate's permission cannot open these schemes to
        // local-with-file content.
        for (std::string_view scheme : kLocalRefusedSchemes) {
            if (hasUrlPrefix(url, scheme)) return refuse(kUrlLocalWithFileRefused, 0);
        }
    }
    if (isScriptingURL(url) && requestType != kRequestNavigation) {
        return refuse(kUrlScriptingNotNavigation, kReportScriptingUrlRefused);
    }

    // The target against the context's origin; texts that name no place in a hierarchy pass.
    const UrlResolution target(url, &context->originUrl(), true);
    // Ends the whole check: the port, delegate and sandbox rules below see only hierarchical
    // targets.
    if (!target.isHierarchical()) return kUrlAllowed;
    // Which port is taken for other kinds does not affect the answer, because isPortAllowed
    // accepts them without looking at it.
    const int32_t port = target.kind == UrlKindHttp || target.kind == UrlKindFtp ? target.serverPort : target.port;
    if (!reachesRefusedPorts(sandbox) && !isPortAllowed(port, target.kind)) {
        return refuse(kUrlRefusedPort, 0);
    }

    // An answer of 0 leaves the decision to the sandbox switch below. The named refusals differ
    // only in their report code and in whether the local security dialog is offered.
    if (const SandboxPolicy* policy = context->policyDelegate()) {
        const int32_t answer = policy->checkURL(target, *context, requestType);
        if (answer == kUrlAllowed) return kUrlAllowed;
        if (answer == kUrlNoLocalFileAccess) return refuse(answer, kReportNetworkRefusedLocal);
        if (answer == kUrlLocalWithFileRefused) {
            table.offerLocalSecurityDialog();
            return refuse(answer, kReportLocalFileRefused);
        }
        if (answer != 0) return refuse(answer, 0);
    }

    const bool fileTarget = target.kind == UrlKindFile;
    switch (sandbox) {
        case kSandboxLocalTrusted:
            return kUrlAllowed;
        case kSandboxLocalWithFile:
            if (!fileTarget) {
                table.offerLocalSecurityDialog();
                return refuse(kUrlLocalWithFileRefused, kReportLocalFileRefused);
            }
            // A shortcut is a local file that can lead to a network address, so being a file
            // target is not enough here.
            if (isInternetShortcut(target)) return refuse(kUrlLocalWithFileRefused, kReportLocalFileRefused);
            return kUrlAllowed;
        case kSandboxLocalWithNetwork:
            if (!fileTarget) return kUrlAllowed;
            if (requestType == kRequestData || requestType == kRequestNavigation) return refuse(kUrlNoLocalFileAccess, 0);
            // Of the file requests left, only movies, images and sounds pass; other request types
            // are refused without a report.
            return requestType == kRequestMovieOrImage || requestType == kRequestSound ? kUrlAllowed : kUrlRefusedSilently;
        default:
            return fileTarget ? refuse(kUrlNoLocalFileAccess, kReportNetworkRefusedLocal) : kUrlAllowed;
    }
}

}  // namespace lumio
