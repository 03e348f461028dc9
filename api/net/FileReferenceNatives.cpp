// The natives of lumio.net::FileReference and FileReferenceList that choose files and guard the file
// operations: the host's open dialog, the chosen file's size, the administrator's settings and the
// storage permission.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "api_glue.h"
#include "net/security/SecurityContext.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/AdministratorFileSettings.h"
#include "api/net/ChosenFiles.h"
#include "player/vm/NativeBinding.h"
#include "api/errors/PermissionError.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmOwner.h"
#include "platform/host/OpenDialog.h"
#include "platform/host/PermissionManager.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// The files the open dialog chose, as handles (in its order; at most one unless several): an empty
// array when the user chose none. patterns: the filters' patterns, one a line (a line break separates
// patterns as ";" does, so they are one filter); null offers every file, patterns of no text none.
Atom FileReference_static__chooseFiles(MethodEnv* env, ClassClosure* /*cls*/, bool several, String* patterns) {
    std::vector<std::string> filters;
    if (patterns != nullptr) filters.emplace_back(StringUtf8Buffer(patterns).c_str());
    Toplevel& toplevel = *env->toplevel();
    ScriptObject* array = toplevel.newArray(nullptr, 0);
    uint32_t index = 0;
    for (std::filesystem::path& path : host::openDialog().chooseOpenFiles(several, filters)) {
        const auto handle = static_cast<double>(lumio::noteChosenFile(std::move(path)));
        array->setUintProperty(index++, toplevel.core()->doubleToAtom(handle));
    }
    return objectAtom(array);
}

// The last component of a chosen file's path.
String* FileReference_static__chosenName(MethodEnv* env, ClassClosure* /*cls*/, double handle) {
    const std::optional<std::filesystem::path> path = lumio::chosenFile(handle);
    const std::string name = path ? path->filename().string() : std::string();
    return env->core()->newStringUTF8(name.c_str());
}

// The size in bytes of a chosen file; when it cannot be read, the platform's error number negated
// (-2038 for a size a Number cannot hold exactly, or a handle the dialog never gave).
double FileReference_static__fileSize(MethodEnv* /*env*/, ClassClosure* /*cls*/, double handle) {
    constexpr double kFileIoError = -static_cast<double>(lumio::PlayerError::FileIOError);
    const std::optional<std::filesystem::path> path = lumio::chosenFile(handle);
    if (!path) return kFileIoError;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    if (error) return error.value() > 0 ? -static_cast<double>(error.value()) : kFileIoError;
    return size < (std::uintmax_t{1} << 53) ? static_cast<double>(size) : kFileIoError;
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
    const bool exempt = lumio::isExemptFromAdministrator(caller);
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

// SecurityError 2146 when the host's allowNetworking mode is "none", whatever the content.
void FileReference_static__ensureNetworkingAllowed(MethodEnv* env, ClassClosure* /*cls*/, String* operation) {
    lumio::native::playerToplevel(*env->toplevel()).refuseWhenNetworkingOff(operation);
}

// PermissionError 3800 unless the platform grants the storage permission.
void FileReference_static__ensureStoragePermission(MethodEnv* env, ClassClosure* /*cls*/) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    const lumio::CorePlayer* player = core.owner().player();
    const int32_t apiVersion = player != nullptr ? player->apiVersion : lumio::CorePlayer::kInitialApiVersion;
    requirePermission(env, host::PermissionManager::instance().status(host::kFilePermission, apiVersion), "Storage");
}

}  // namespace vexcore
