#pragma once

#include <cstdint>

namespace lumio {

// The sandbox of a security realm; scripts see the names.
enum SandboxType : int32_t {
    kSandboxRemote = 0,
    kSandboxLocalWithFile = 1,
    kSandboxLocalWithNetwork = 2,
    kSandboxLocalTrusted = 3,
    kSandboxRuntime = 4,
    kSandboxApplication = 5,
};

// "remote", "localWithFile", "localWithNetwork", "localTrusted", "runtime", "application"; null for
// any other value.
[[nodiscard]] const char* sandboxTypeName(int32_t type);

// Request types of a URL permission check.
enum UrlRequestType : int32_t {
    kRequestData = 1,        // URL loaders, sockets, connections, uploads and downloads
    kRequestMovieOrImage = 2,
    kRequestSound = 3,
    kRequestNavigation = 5,
};

// Answers of the URL permission check, and the security error each raises in scripts.
enum UrlPermissionResult : int32_t {
    kUrlRefusedSilently = 0,
    kUrlAllowed = 1,
    kUrlNoLocalFileAccess = 5,      // 2148
    kUrlLocalWithFileRefused = 6,   // 2028
    kUrlMalformedScheme = 7,        // 2147
    kUrlNetworkingOff = 8,          // 2146
    kUrlRefusedPort = 9,            // 2156
    kUrlScriptingNotNavigation = 10,  // 2169
    kUrlNeedsUserAction = 11,       // 2176
};

// Answers of an access test between two contexts: 1 allowed, 2 refused, 3 a policy file would be
// needed, 4 no policy allows it, 5 local-with-network content reading remote media.
enum AccessStatus : int32_t {
    kAccessAllowed = 1,
    kAccessRefused = 2,
    kAccessNeedsPolicy = 3,
    kAccessNoPolicy = 4,
    kAccessLocalReadsRemote = 5,
};

// The SecurityError id a URL permission result (codes 5 to 11) or an access status (2 to 5) raises;
// 0 for the results that raise nothing.
[[nodiscard]] int32_t urlPermissionErrorId(int32_t result);
[[nodiscard]] int32_t accessStatusErrorId(int32_t status);

// Codes of the security reports sent to a connected debugger.
enum SecurityReportCode : int32_t {
    kReportRefused = 7,
    kReportNoTarget = 8,
    kReportTargetPrivileged = 9,
    kReportLocalFileRefused = 50,
    kReportNetworkRefusedLocal = 51,
    kReportScriptingUrlRefused = 95,
};

}  // namespace lumio
