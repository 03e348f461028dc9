// The natives of lumio.net::SharedObject: the store paths of the caller's content, the stored file's
// bytes, the file image of an object's data and the backup marks of the store folders. Where content
// stores its objects: sharedObjectSiteOf.
#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "api_glue.h"
#include "net/security/SecurityContext.h"
#include "net/sharedobject/SharedObjectNames.h"
#include "net/sharedobject/SharedObjectPaths.h"
#include "net/sharedobject/SharedObjectSlots.h"
#include "net/sharedobject/SharedObjectStoreFiles.h"
#include "platform/os/AsciiCase.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/natives/LegacySharedObjectNatives.h"
#include "player/movie/ScriptPlayer.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "api/net/SharedObjectSites.h"
#include "services/filesystem/FileOperations.h"
#include "services/filesystem/InitialContentLink.h"
#include "services/filesystem/PlatformFileManager.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

std::string utf8(String* text) {
    if (text == nullptr) return {};
    const StringUtf8Buffer buffer(text);
    return std::string(buffer.data(), static_cast<size_t>(buffer.length()));
}

// Where the caller's content keeps its objects; none when its storage cannot be named.
std::optional<lumio::SharedObjectSite> callerSite(Toplevel& toplevel) {
    lumio::CorePlayer* player = lumio::filePlayer(toplevel);
    if (player == nullptr) return std::nullopt;
    const lumio::ScriptPlayer* movie = lumio::native::scriptPlayer(toplevel);
    return lumio::sharedObjectSiteOf(*player, lumio::native::securityContext(toplevel), movie != nullptr ? movie->url() : "");
}

String* text(MethodEnv* env, const std::string& value) {
    return env->core()->newStringUTF8(value.c_str(), static_cast<int32_t>(value.size()));
}

ByteArray& byteArray(Toplevel& toplevel, Atom value, const char* name) {
    ByteArrayObject* array = ByteArrayObject::fromAtom(value);
    if (array == nullptr) toplevel.throwTypeErrorNullParameter(name);
    return array->array();
}

ScriptObject* plainObject(Toplevel& toplevel, Atom value, const char* name) {
    if (!isObjectAtom(value)) toplevel.throwTypeErrorNullParameter(name);
    return atomObject(value);
}

// Content of file version 28 or older sets no backup marks and reads them as false.
constexpr int32_t kFirstVersionMarkingBackups = 29;

// The store folders whose backup marks the caller's content reads and sets; none for content too old
// to mark them.
std::vector<std::string> backupFolders(Toplevel& toplevel, bool& tooOld) {
    lumio::CorePlayer* player = lumio::filePlayer(toplevel);
    const lumio::ScriptPlayer* movie = lumio::native::scriptPlayer(toplevel);
    const int32_t version = movie != nullptr ? movie->lmvVersion() : player != nullptr ? player->contentVersion() : 0;
    tooOld = version < kFirstVersionMarkingBackups;
    if (player == nullptr || tooOld) return {};
    return lumio::sharedObjectFolders(*player, lumio::native::securityContext(toplevel));
}

}  // namespace

// Whether backups leave out every store folder of the caller's content: an existing folder answers its
// own mark, a missing one kept.
bool SharedObject_static__backupExcluded(MethodEnv* env, ClassClosure* /*cls*/, bool kept) {
    bool tooOld = false;
    const std::vector<std::string> folders = backupFolders(*env->toplevel(), tooOld);
    if (tooOld) return false;
    return std::all_of(folders.begin(), folders.end(), [kept](const std::string& folder) {
        std::error_code error;
        return std::filesystem::is_directory(folder, error) ? lumio::PlatformFileManager::isExcludedFromBackup(folder) : kept;
    });
}

// Sets the backup mark of each store folder of the caller's content that exists.
void SharedObject_static__setBackupExcluded(MethodEnv* env, ClassClosure* /*cls*/, bool excluded) {
    bool tooOld = false;
    for (const std::string& folder : backupFolders(*env->toplevel(), tooOld)) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) (void)lumio::PlatformFileManager::setExcludedFromBackup(folder, excluded);
    }
}

// SecurityError 2146 when the host's allowNetworking mode is "none", whatever the content.
void SharedObject_static__ensureNetworkingAllowed(MethodEnv* env, ClassClosure* /*cls*/, String* operation) {
    lumio::native::playerToplevel(*env->toplevel()).refuseWhenNetworkingOff(operation);
}

// [identity key, store file path, current file path, long name], or null when the name, the local
// path or a secure request of content not loaded over https is refused.
Atom SharedObject_static__locate(MethodEnv* env, ClassClosure* /*cls*/, String* name, String* localPath, bool secure) {
    Toplevel& toplevel = *env->toplevel();
    const lumio::SecurityContext& caller = lumio::native::securityContext(toplevel);
    if (secure && !platform::asciiStartsWithNoCase(caller.urlResolution().url.c_str(), "https:")) return kNullObjectAtom;
    const std::optional<lumio::SharedObjectSite> site = callerSite(toplevel);
    if (!site) return kNullObjectAtom;
    const std::optional<std::string> local = localPath != nullptr ? std::optional<std::string>(utf8(localPath)) : std::nullopt;
    const std::string objectName = utf8(name);
    const auto derive = [&] { return lumio::deriveSharedObjectPaths(*site, objectName, local, secure); };
    // Objects stored under the program's name before the content was renamed are found again.
    const lumio::CorePlayer* player = lumio::filePlayer(toplevel);
    const std::optional<lumio::SharedObjectPaths> paths =
        player != nullptr ? lumio::sharedObjectPathsThroughInitialContentLink(
                                derive, player->masterPlayer().application().initialContentSetting,
                                player->masterPlayer().application().executableName)
                          : derive();
    if (!paths) return kNullObjectAtom;
    Atom values[] = {text(env, paths->identityKey)->toAtom(), text(env, paths->storeFilePath)->toAtom(),
                     text(env, paths->currentFilePath)->toAtom(), text(env, paths->longName)->toAtom()};
    return toplevel.newArray(values, 4)->toAtom();
}

// The server address of a remote object ("rtmp" family, its path a valid name), else null.
String* SharedObject_static__remoteUri(MethodEnv* env, ClassClosure* /*cls*/, String* remotePath, String* /*name*/) {
    const std::string uri = lumio::remoteUriBase(utf8(remotePath));
    const size_t scheme = uri.find("://");
    if (!platform::asciiStartsWithNoCase(uri, "rtmp") || scheme == std::string::npos || scheme > 5) return nullptr;
    const size_t path = uri.find('/', scheme + 3);
    if (path == std::string::npos || !lumio::isValidSharedObjectName(uri.substr(path + 1))) return nullptr;
    return text(env, uri);
}

bool SharedObject_static__readFile(MethodEnv* env, ClassClosure* /*cls*/, String* path, Atom into) {
    ByteArray& array = byteArray(*env->toplevel(), into, "into");
    const auto bytes = lumio::readSharedObjectStoreFile(utf8(path), lumio::kLargestSharedObjectFile);
    if (!bytes) return false;
    array.setLength(0);
    array.write(bytes->data(), static_cast<uint32_t>(bytes->size()));
    return true;
}

// Reads the slots of an accepted file into into; false when the file is not the named object's. A
// slot that does not decode raises the reader's error (what was read before stays in into).
bool SharedObject_static__readSlots(MethodEnv* env, ClassClosure* /*cls*/, Atom file, String* name, Atom into) {
    Toplevel& toplevel = *env->toplevel();
    ByteArray& array = byteArray(toplevel, file, "file");
    return lumio::readSharedObjectSlots(toplevel, std::span<const uint8_t>(array.data(), array.length()), utf8(name),
                                        plainObject(toplevel, into, "into"));
}

// The file image of the object named name into into, its slots encoded after encoding, each with its
// change state from states (0 without); whether any property was written.
bool SharedObject_static__encode(MethodEnv* env, ClassClosure* /*cls*/, String* name, Atom data, uint32_t encoding,
                                 String* longName, Atom states, Atom into) {
    Toplevel& toplevel = *env->toplevel();
    ByteArray& image = byteArray(toplevel, into, "into");
    ScriptObject* stateTable = isObjectAtom(states) ? atomObject(states) : nullptr;
    bool wrote = false;
    const std::vector<uint8_t> bytes = lumio::encodeSharedObjectImage(toplevel, utf8(name), encoding, utf8(longName),
                                                                      plainObject(toplevel, data, "data"), stateTable, &wrote);
    image.setLength(0);
    image.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return wrote;
}

bool SharedObject_static__sameBytes(MethodEnv* env, ClassClosure* /*cls*/, Atom a, Atom b) {
    const ByteArray& first = byteArray(*env->toplevel(), a, "a");
    const ByteArray& second = byteArray(*env->toplevel(), b, "b");
    return first.length() == second.length() && std::equal(first.data(), first.data() + first.length(), second.data());
}

String* SharedObject_static__claimLongNameFile(MethodEnv* env, ClassClosure* /*cls*/, String* path, String* longName) {
    return text(env, lumio::claimLongNameFile(utf8(path), utf8(longName)));
}

// Writes image at path through a temporary file; a null image removes the file.
bool SharedObject_static__writeStore(MethodEnv* env, ClassClosure* /*cls*/, String* path, Atom image) {
    if (!isObjectAtom(image)) return lumio::writeSharedObjectStoreFile(utf8(path), {});
    const ByteArray& bytes = byteArray(*env->toplevel(), image, "image");
    return lumio::writeSharedObjectStoreFile(utf8(path), std::span<const uint8_t>(bytes.data(), bytes.length()));
}

// Runs action (which writes the caller's live local objects) when the player shuts down.
void SharedObject_static__storeAtShutdown(MethodEnv* env, ClassClosure* /*cls*/, Atom action) {
    Toplevel& toplevel = *env->toplevel();
    static_cast<lumio::PlayerVmCore*>(env->core())->addShutdownAction(toplevel, plainObject(toplevel, action, "action"));
}

// The legacy global SharedObject's answer to its method of the name (deleteAll or getDiskUsage, no
// other) with the URL, in the caller's security context; NaN when it gives no number.
double SharedObject_static__askLegacyClass(MethodEnv* env, ClassClosure* /*cls*/, String* method, String* url) {
    Toplevel& toplevel = *env->toplevel();
    lumio::CorePlayer* player = lumio::filePlayer(toplevel);
    const std::string name = utf8(method);
    const bool siteOperation = name == "deleteAll" || name == "getDiskUsage";
    if (player == nullptr || !siteOperation) return std::numeric_limits<double>::quiet_NaN();
    lumio::LegacyRuntime& runtime = lumio::LegacyPlayerState::of(*player).runtime();
    return lumio::askLegacySharedObjectClass(runtime, lumio::native::securityContext(toplevel), name.c_str(),
                                             utf8(url));
}

}  // namespace vexcore
