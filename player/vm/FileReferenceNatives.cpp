// The natives of lumio.net::FileReference and FileReferenceList that choose files and guard the file
// operations: the host's open dialog, the chosen file's size, the administrator's settings and the
// storage permission.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "api_glue.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerErrorTable.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/ChosenFiles.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PermissionError.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "shell/host/OpenDialog.h"
#include "shell/host/PermissionManager.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The sandbox types the administrator's file settings do not bind: the application's, the runtime's
// and trusted local content (and privileged code).
bool isExemptFromAdministrator(const lumio::SecurityContext& context) {
    return lumio::native::isApplicationContext(context) || context.sandboxType() == lumio::kSandboxLocalTrusted;
}

}  // namespace

// The files the open dialog chose (native paths, in its order; at most one unless several): an empty
// array when the user chose none. patterns: the filters' patterns, one a line.
Atom FileReference_static__chooseFiles(MethodEnv* env, ClassClosure* /*cls*/, bool several, String* patterns) {
    std::vector<std::string> filters;
    const std::string lines = patterns != nullptr ? StringUtf8Buffer(patterns).c_str() : "";
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        if (end > start) filters.push_back(lines.substr(start, end - start));
        start = end + 1;
    }
    Toplevel& toplevel = *env->toplevel();
    ScriptObject* array = toplevel.newArray(nullptr, 0);
    uint32_t index = 0;
    for (const std::filesystem::path& path : host::openDialog().chooseOpenFiles(several, filters)) {
        lumio::noteChosenFile(path.string());
        array->setUintProperty(index++, stringAtom(toplevel.core()->newStringUTF8(path.string().c_str())));
    }
    return objectAtom(array);
}

// The size in bytes of a file the user chose, or -1 when it cannot be read or the user did not choose it.
double FileReference_static__fileSize(MethodEnv* /*env*/, ClassClosure* /*cls*/, String* path) {
    const std::string chosen = StringUtf8Buffer(path).c_str();
    if (!lumio::wasChosenByUser(chosen)) return -1;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(chosen), error);
    return error ? -1 : static_cast<double>(size);
}

// IllegalOperationError 2086 when the administrator's settings forbid the caller to read local files
// (LocalFileReadDisable, or FileUploadDisable unless the caller's host is an upload domain) or, for
// writing, to read them or download (FileDownloadDisable).
void FileReference_static__ensureAdministratorAllows(MethodEnv* env, ClassClosure* /*cls*/, bool writing) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    const lumio::CorePlayer* player = core.owner().player();
    if (player == nullptr) return;
    const lumio::SecurityContext& caller = lumio::native::securityContext(*env->toplevel());
    const lumio::ProcessGlobals& globals = player->globals();
    const bool exempt = isExemptFromAdministrator(caller);
    bool forbidden = globals.isDisabled(&lumio::ProcessSettings::localFileReadDisabled, exempt);
    if (writing) {
        forbidden = forbidden || globals.isDisabled(&lumio::ProcessSettings::fileDownloadDisabled, exempt);
    } else {
        forbidden = forbidden || (globals.isDisabled(&lumio::ProcessSettings::fileUploadDisabled, exempt) &&
                                  !globals.isDomainEnabled(&lumio::ProcessSettings::uploadDomains,
                                                           caller.urlResolution().comparableHost().c_str()));
    }
    if (!forbidden) return;
    core.throwFormattedError(*core.apiClasses().get(lumio::ApiClass::IllegalOperationError),
                             static_cast<int32_t>(lumio::playerError(lumio::PlayerError::SettingZqsCfgFile)));
}

// PermissionError 3800 unless the platform grants the storage permission.
void FileReference_static__ensureStoragePermission(MethodEnv* env, ClassClosure* /*cls*/) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    const lumio::CorePlayer* player = core.owner().player();
    const int32_t apiVersion = player != nullptr ? player->apiVersion : lumio::CorePlayer::kInitialApiVersion;
    requirePermission(env, host::PermissionManager::instance().status(host::kFilePermission, apiVersion), "Storage");
}

}  // namespace vexcore
