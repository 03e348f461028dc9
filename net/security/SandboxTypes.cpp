/*
 * Maps the numbers the security checks work with to what a script gets to see: a sandbox name or a
 * security error id. The functions are plain lookups without shared state, and values they do not
 * know give null or 0.
 */
#include "net/security/SandboxTypes.h"

#include "api_constants.h"
#include "base/errors/PlayerErrorTable.h"

namespace lumio {

namespace {

constexpr int32_t errorId(PlayerError error) { return static_cast<int32_t>(error); }

}  // namespace

const char* sandboxTypeName(int32_t type) {
    // "runtime" is a type of our own that the script class does not name.
    static constexpr const char* kNames[] = {vexcore::api_constants::Security::REMOTE,
                                             vexcore::api_constants::Security::LOCAL_WITH_FILE,
                                             vexcore::api_constants::Security::LOCAL_WITH_NETWORK,
                                             vexcore::api_constants::Security::LOCAL_TRUSTED,
                                             "runtime",
                                             vexcore::api_constants::Security::APPLICATION};
    // The type is the index into kNames, so the names must stay in the order of the SandboxType
    // values, with kSandboxApplication last. Type 4 gives "runtime"; -1 and 6 give null.
    return type >= 0 && type <= kSandboxApplication ? kNames[type] : nullptr;
}

// An allowed URL (1), a silent refusal (0) and an unknown code all end in 0, so this id alone does
// not tell whether the URL was allowed.
int32_t urlPermissionErrorId(int32_t result) {
    switch (result) {
        case kUrlNoLocalFileAccess: return errorId(PlayerError::LMVFileCannotAccess);
        case kUrlLocalWithFileRefused: return errorId(PlayerError::LocalFilesystemLMVFile);
        case kUrlMalformedScheme: return errorId(PlayerError::ForbiddenProtocolURL);
        case kUrlNetworkingOff: return errorId(PlayerError::SecuritySandboxViolationCannotCall);
        case kUrlRefusedPort: return errorId(PlayerError::PortNotAccessedUsing);
        case kUrlScriptingNotNavigation: return errorId(PlayerError::MethodNotUsedBrowser);
        case kUrlNeedsUserAction: return errorId(PlayerError::CertainActionsSuchThose);
        default: return 0;
    }
}

int32_t accessStatusErrorId(int32_t status) {
    switch (status) {
        case kAccessRefused: return errorId(PlayerError::SecuritySandboxViolationCannotAccess2193);
        case kAccessNeedsPolicy: return errorId(PlayerError::SecuritySandboxViolationCannotAccessPolicy);
        case kAccessNoPolicy: return errorId(PlayerError::SecuritySandboxViolationCannotAccessNo);
        // Raises the same error as kUrlNoLocalFileAccess does in urlPermissionErrorId.
        case kAccessLocalReadsRemote: return errorId(PlayerError::LMVFileCannotAccess);
        default: return 0;
    }
}

}  // namespace lumio
