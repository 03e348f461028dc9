// The natives of lumio.filesystem::File: the well-known directories of the application, what is at a
// path, and the tree operations, each answering the file error id for the script half to raise or
// dispatch. Every native that reaches the file system refuses content outside the application's sandbox
// (SecurityError 3205), as do the opens of FileStream and the asynchronous and upload natives.
#include <string>

#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "base/text/CharsetTable.h"
#include "base/files/FileUrlConversion.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerCompatibilityFlags.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "services/filesystem/FileOperations.h"
#include "services/filesystem/PlatformFileManager.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ScriptObject.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

String* fileText(MethodEnv* env, const std::string& text) { return env->core()->newStringUTF8(text.c_str()); }

// The application record is the process's: a worker's player reads its master's.
const lumio::ApplicationRecord* fileApplicationRecord(MethodEnv* env) {
    lumio::CorePlayer* player = lumio::filePlayer(*env->toplevel());
    return player != nullptr ? &player->masterPlayer().application() : nullptr;
}

// The player switch for percent-encoded file URLs; code whose compatibility record lacks it keeps the
// older URL forms, which leave ; : @ & = + $ and , as written.
constexpr int32_t kPercentEncodedFileUrlsBit = 44;

// Whether the calling code converts paths and file URLs the percent-encoded way: the switch of the
// compatibility record its code context runs under (the one the player's API level chose), read as the
// player's other behaviour switches read theirs.
bool percentEncodedFileUrls(MethodEnv* env) {
    const lumio::PlayerCompatibilityFlags* flags =
        lumio::PlayerCompatibilityFlags::of(env->core()->currentCompatibilityFlags());
    return flags != nullptr && flags->hasPlayerBit(kPercentEncodedFileUrlsBit);
}

}  // namespace

String* File_static_initSystemCharset(MethodEnv* env, ClassClosure* /*cls*/) {
    const char* name = lumio::systemCharsetName(lumio::charsetTable());
    if (name == nullptr) {
        env->toplevel()->throwIllegalOperationError(lumio::playerError(lumio::PlayerError::FeatureNotAvailableTime));
    }
    return env->core()->newStringUTF8(name);
}

void File_static__checkAccess(MethodEnv* env, ClassClosure* /*cls*/, String* privilege) {
    lumio::native::checkFileAccess(*env->toplevel(), lumio::filePathText(privilege));
}

String* File_static__homeDirectory(MethodEnv* env, ClassClosure* /*cls*/) {
    return fileText(env, lumio::PlatformFileManager::homeDirectory());
}

String* File_static__documentsDirectory(MethodEnv* env, ClassClosure* /*cls*/) {
    return fileText(env, lumio::PlatformFileManager::documentsDirectory());
}

String* File_static__temporaryDirectory(MethodEnv* env, ClassClosure* /*cls*/) {
    return fileText(env, lumio::PlatformFileManager::temporaryDirectory());
}

// Null (IllegalOperationError 2014 in the script half) outside an application.
String* File_static__storageDirectory(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::ApplicationRecord* record = fileApplicationRecord(env);
    if (record == nullptr || record->applicationId.empty()) return nullptr;
    return fileText(env, lumio::PlatformFileManager::applicationStorageDirectory(record->applicationId,
                                                                                 record->publisherId));
}

String* File_static__applicationDirectory(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::ApplicationRecord* record = fileApplicationRecord(env);
    if (record == nullptr || record->applicationDirectory.empty()) return nullptr;
    return fileText(env, record->applicationDirectory);
}

String* File_static__createTemp(MethodEnv* env, ClassClosure* /*cls*/, bool directory) {
    lumio::native::checkApplicationContent(*env->toplevel());
    lumio::PlatformFileManager manager;
    std::string path;
    const bool made = directory ? manager.createTempDirectory(path) : manager.createTempFile(path);
    return made ? fileText(env, path) : nullptr;
}

bool File_static__exists(MethodEnv* env, ClassClosure* /*cls*/, String* path) {
    lumio::native::checkApplicationContent(*env->toplevel());
    return lumio::PlatformFileManager::exists(lumio::filePathText(path));
}

bool File_static__excludedFromBackup(MethodEnv* env, ClassClosure* /*cls*/, String* path) {
    lumio::native::checkApplicationContent(*env->toplevel());
    return lumio::PlatformFileManager::isExcludedFromBackup(lumio::filePathText(path));
}

bool File_static__setExcludedFromBackup(MethodEnv* env, ClassClosure* /*cls*/, String* path, bool excluded) {
    lumio::native::checkApplicationContent(*env->toplevel());
    return lumio::PlatformFileManager::setExcludedFromBackup(lumio::filePathText(path), excluded);
}

bool File_static__isDirectory(MethodEnv* env, ClassClosure* /*cls*/, String* path) {
    lumio::native::checkApplicationContent(*env->toplevel());
    return lumio::PlatformFileManager::isDirectory(lumio::filePathText(path));
}

bool File_static__isHidden(MethodEnv* env, ClassClosure* /*cls*/, String* path) {
    lumio::native::checkApplicationContent(*env->toplevel());
    lumio::PlatformFileManager manager;
    return manager.isHidden(lumio::filePathText(path));
}

bool File_static__isSymbolicLink(MethodEnv* env, ClassClosure* /*cls*/, String* path) {
    lumio::native::checkApplicationContent(*env->toplevel());
    return lumio::PlatformFileManager::isSymbolicLink(lumio::filePathText(path));
}

double File_static__size(MethodEnv* env, ClassClosure* /*cls*/, String* path) {
    lumio::native::checkApplicationContent(*env->toplevel());
    const std::optional<int64_t> size = lumio::PlatformFileManager::fileSize(lumio::filePathText(path));
    return size ? static_cast<double>(*size) : -1;
}

double File_static__spaceAvailable(MethodEnv* env, ClassClosure* /*cls*/, String* path) {
    lumio::native::checkApplicationContent(*env->toplevel());
    return lumio::PlatformFileManager::spaceAvailable(lumio::filePathText(path)).value_or(0);
}

int32_t File_static__operate(MethodEnv* env, ClassClosure* /*cls*/, int32_t operation, String* pathText,
                             String* destinationText, bool flag) {
    lumio::native::checkApplicationContent(*env->toplevel());
    lumio::PlatformFileManager manager;
    return lumio::runFileOperation(manager, static_cast<lumio::FileOperation>(operation), lumio::filePathText(pathText),
                                   lumio::filePathText(destinationText), flag);
}

Atom File_static__listing(MethodEnv* env, ClassClosure* /*cls*/, String* path) {
    lumio::native::checkApplicationContent(*env->toplevel());
    return lumio::directoryNamesArray(*env->toplevel(), lumio::directoryEntryNames(lumio::filePathText(path)));
}

// Canonical paths are applied until they settle (at most 30 times); one that fails or never settles
// leaves the path as it is.
String* File_static__canonicalPath(MethodEnv* env, ClassClosure* /*cls*/, String* pathText) {
    lumio::native::checkApplicationContent(*env->toplevel());
    const std::string original = lumio::filePathText(pathText);
    std::string path = original;
    for (int round = 0; round < 30; ++round) {
        std::string next = path;
        if (!lumio::PlatformFileManager::getCanonicalPath(next)) return pathText;
        if (next == path) return fileText(env, path);
        path = std::move(next);
    }
    return pathText;
}

String* File_static__pathToURL(MethodEnv* env, ClassClosure* /*cls*/, String* path) {
    const std::string text = lumio::filePathText(path);
    const std::string home = lumio::PlatformFileManager::homeDirectory();
    return fileText(env, percentEncodedFileUrls(env) ? lumio::pathToFileUrl(text, home)
                                                      : lumio::pathToFileUrlLegacy(text, home));
}

String* File_static__urlToPath(MethodEnv* env, ClassClosure* /*cls*/, String* url) {
    const std::string text = lumio::filePathText(url);
    const std::optional<std::string> path =
        percentEncodedFileUrls(env) ? lumio::fileUrlToPath(text) : lumio::fileUrlToPathLegacy(text);
    return path ? fileText(env, *path) : nullptr;
}

}  // namespace vexcore
