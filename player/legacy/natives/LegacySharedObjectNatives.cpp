// Local shared objects of legacy content. The object's "data" members are stored as the full data
// record of the AMF0 serialiser (its version word in the file's encoding word, then the members with
// their sync bytes) inside the store's file image; the paths and the file come from the store of
// net/sharedobject, the site from the runtime's host.
#include "player/legacy/natives/LegacySharedObjectNatives.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/security/SecurityContext.h"
#include "net/sharedobject/SharedObjectFile.h"
#include "net/sharedobject/SharedObjectPaths.h"
#include "net/sharedobject/SharedObjectStoreFiles.h"
#include "platform/gc/GC.h"
#include "platform/os/AsciiCase.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyTextVersion.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/amf/Amf0Writer.h"
#include "player/legacy/natives/LegacySharedObjectList.h"

namespace lumio {
namespace {

// The encoding word of a file whose slots are AMF0 values.
constexpr uint32_t kAmf0Slots = 0;

// A collected object is closed: what changed is written while its runtime lives and its player is not
// stopping (the stop wrote it), but not from a sweep, which may have finalized the dead data already
// (a reap leaves the data alive: the dying object still holds it).
void deleteRecord(ScriptObject* object, void* native) {
    auto* record = static_cast<LegacySharedObjectRecord*>(native);
    if (LegacySharedObjectList* list = record->list) {
        LegacyRuntime& runtime = list->runtime();
        pelgc::GC& gc = runtime.gc();
        if (LegacyRuntime::isLive(&runtime) && !gc.isDestroying() && !gc.isSweeping() && !runtime.isShuttingDown()) {
            // Counts the flush makes and drops on the dying object never list it for a second reap.
            object->stick();
            (void)flushLegacySharedObject(runtime, *record);
        }
        list->remove(*record);
    }
    delete record;
}

LegacySharedObjectRecord* recordOf(ScriptAtom value) {
    ScriptObject* object = NativeCallRecord::objectOfValue(value);
    if (object == nullptr || object->kind() != ScriptObjectKind::kSharedObject) return nullptr;
    return static_cast<LegacySharedObjectRecord*>(object->getNativeData());
}

// A new empty data object.
void giveEmptyData(LegacyRuntime& runtime, ScriptObject& object) {
    ScriptObject* data = runtime.newPlainObject();
    data->setKind(static_cast<uint8_t>(ScriptObjectKind::kSharedObjectData));
    (void)object.setVariable(runtime.internName("data"), objectAtom(data), 0);
}

// Reads the stored file into the data when it is this object's image with AMF0 slots (a file the
// newer scripts wrote in AMF3 is left out); what cannot be read leaves the data as it was.
void load(LegacyRuntime& runtime, LegacySharedObjectRecord& record) {
    const std::string& path = record.paths.currentFilePath;
    if (path.empty()) return;
    const std::optional<std::vector<uint8_t>> file = readSharedObjectStoreFile(path, kLargestSharedObjectFile);
    if (!file) return;
    const std::optional<SharedObjectFileBody> body = readSharedObjectFile(*file, record.name);
    if (!body || body->encoding != kAmf0Slots || body->slotsOffset < 4) return;
    const size_t start = body->slotsOffset - 4;
    Amf0Writer reader(runtime, file->data() + start, body->slotsEnd - start, 0);
    reader.readSharedObjectData(record.fields, body->slotsEnd - start, true);
}

// "System".onStatus hears that a shared object could not be made.
void reportCreateFailure(LegacyRuntime& runtime) {
    ScriptObject* global = runtime.getGlobalObject(true);
    if (global == nullptr) return;
    ScriptObject* system = NativeCallRecord::objectOfValue(runtime.readMember(*global, runtime.internName("System")));
    if (system == nullptr) return;
    ScriptObject* info = runtime.newPlainObject();
    (void)info->setStringVariable("code", "SharedObject.Failed");
    (void)info->setStringVariable("level", "error");
    (void)info->setStringVariable("description", "Could not create shared object.");
    const ScriptAtom status = objectAtom(info);
    callLegacyEvent(runtime, *system, "onStatus", &status, 1);
}

// The paths of the object of the name and the arguments after it (local path, secure), or none when
// the store, the name, the local path or a secure request of content not loaded over https refuses it.
// Without the root, only the identity key and the root-less paths are derived (the disk is not looked at).
std::optional<SharedObjectPaths> localPaths(NativeCallRecord& call, const std::string& name, int32_t nameArg,
                                            bool* secure, bool withRoot) {
    LegacyRuntime& runtime = *call.runtime;
    SecurityContext* context = runtime.currentSecurityContext();
    if (context == nullptr || call.argc <= nameArg) return std::nullopt;
    const ScriptAtom secureFlag = call.arg(nameArg + 2).unwrapped();
    *secure = secureFlag.kind() == ScriptAtom::Kind::kBoolean && secureFlag.booleanValue();
    if (*secure && !platform::asciiStartsWithNoCase(context->urlResolution().url.c_str(), "https:")) return std::nullopt;
    const std::optional<SharedObjectSite> site = runtime.sharedObjectSite(*context, withRoot);
    if (!site) return std::nullopt;
    const ScriptAtom pathValue = call.arg(nameArg + 1).unwrapped();
    const bool noPath = pathValue.kind() == ScriptAtom::Kind::kUndefined || pathValue.kind() == ScriptAtom::Kind::kNull;
    const std::optional<std::string> localPath =
        noPath ? std::nullopt : std::optional<std::string>(atomToText(runtime, pathValue));
    return deriveSharedObjectPaths(*site, name, localPath, *secure);
}

// The name argument's text, converted once (an object name's toString runs once).
std::string nameText(NativeCallRecord& call, int32_t nameArg) {
    return call.argc > nameArg ? atomToText(*call.runtime, call.arg(nameArg)) : std::string();
}

// getLocal: the plain object of the first argument becomes the shared object of the name, its data
// read from the store.
void getLocal(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    call.result.makeBoolean(false);
    ScriptObject* target = NativeCallRecord::objectOfValue(call.arg(0));
    if (target == nullptr || !target->isPlainGenericObject()) return;
    bool secure = false;
    const std::string name = nameText(call, 1);
    const std::optional<SharedObjectPaths> paths = localPaths(call, name, 1, &secure, true);
    if (!paths) {
        reportCreateFailure(runtime);
        return;
    }
    auto* record = new LegacySharedObjectRecord();
    record->name = !name.empty() && name.front() == '/' ? name.substr(1) : name;
    record->paths = *paths;
    record->fields.scriptObject = target;
    record->fields.flags =
        kLegacySharedObjectOnDisk | kLegacySharedObjectLocal | (secure ? kLegacySharedObjectSecure : 0);
    runtime.sharedObjects().add(*record);
    target->setNativeData(record);
    target->setNativeDataDestructor(&deleteRecord);
    target->setKind(static_cast<uint8_t>(ScriptObjectKind::kSharedObject));
    giveEmptyData(runtime, *target);
    load(runtime, *record);
    bool wrote = false;
    record->snapshot = legacySharedObjectImage(runtime, *record, &wrote);
    call.result.makeBoolean(true);
}

// Find local: the live object of the name, local path and secure flag of the running content, else
// null (a refused name or request finds nothing). A found object that nothing holds any more is
// collected first (and so written), then the object is looked for again.
void findLocal(NativeCallRecord& call) {
    call.result = ScriptAtom::null();
    bool secure = false;
    const std::optional<SharedObjectPaths> paths = localPaths(call, nameText(call, 0), 0, &secure, false);
    if (!paths) return;
    LegacySharedObjectList& list = call.runtime->sharedObjects();
    if (list.findLocal(paths->identityKey, secure) == nullptr) return;
    call.runtime->gc().reap(true);
    if (LegacySharedObjectRecord* record = list.findLocal(paths->identityKey, secure)) {
        call.result.makeObject(record->fields.scriptObject);
    }
}

// Whether deleting or measuring may reach the folder: only a site's own host folder below the store's
// root, as its objects are stored there (a long or escaped host name folds into several components);
// never the root itself, nor a folder a host name of "." or ".." (or one holding a separator) would
// name above or beside it, nor one reached through a symbolic link.
bool isSiteFolder(const SharedObjectSite& site, const std::string& folder) {
    const std::string& host = site.hostPiece;
    if (host.empty() || host == "." || host == ".." || host.find_first_of("/\\") != std::string::npos) return false;
    if (site.root.empty()) return false;
    const std::filesystem::path own = std::filesystem::path(folder).lexically_normal();
    return own == std::filesystem::path(storeHostFolder(site)).lexically_normal() &&
           isPlainStoreFolder(site.root, folder);
}

// The store's host folders of the site the first argument names:
// "file:///" names both local sandboxes' folders, "file:///localWithNet" the local-with-network one,
// any other local file the local one.
std::vector<std::string> siteFolders(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    std::string url = atomToText(runtime, call.arg(0));
    if (url.starts_with("http://a.")) url = "http://" + url.substr(9);
    // Only a file URL names the local sandboxes' folders (an empty or relative text names no site).
    const bool localFiles = platform::asciiStartsWithNoCase(url.c_str(), "file:");
    std::vector<bool> sandboxes{false};
    if (url == "file:///") {
        sandboxes.push_back(true);
    } else if (url == "file:///localWithNet") {
        sandboxes = {true};
    }
    std::vector<std::string> folders;
    for (const bool localWithNetwork : sandboxes) {
        const std::optional<SharedObjectSite> site = runtime.sharedObjectSiteOfUrl(url, localWithNetwork);
        const std::optional<SharedObjectPaths> paths =
            site ? deriveSharedObjectPaths(*site, "dummy", std::nullopt, false) : std::nullopt;
        const bool localSite = site && (site->hostPiece == kLocalFilesHost || site->hostPiece == kLocalWithNetworkHost);
        if (paths && localSite == localFiles && isSiteFolder(*site, paths->storeHostDir) &&
            std::find(folders.begin(), folders.end(), paths->storeHostDir) == folders.end()) {
            folders.push_back(paths->storeHostDir);
        }
    }
    return folders;
}

// deleteAll (with deleting) and getDiskUsage: the bytes the site's objects take after the deletion
// (0 for a URL that names no site's folder). Live objects of a deleted site are written again at their
// next flush.
void siteOperation(NativeCallRecord& call, bool deleting) {
    const SecurityContext* context = call.runtime->currentSecurityContext();
    if (context == nullptr || !context->isPrivileged() || call.argc < 1) return;
    int64_t usage = 0;
    for (const std::string& folder : siteFolders(call)) {
        if (deleting) {
            (void)deleteSharedObjectFolderTree(folder);
            call.runtime->sharedObjects().markFolderChanged(folder);
        }
        usage += sharedObjectFolderUsage(folder, std::string());
    }
    call.result.makeNumber(*call.runtime, static_cast<double>(std::min<int64_t>(usage, INT32_MAX)));
}

}  // namespace

void legacySharedObjectNative(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    switch (call->methodIndex) {
        case legacy_shared_object::kGetLocal: return getLocal(*call);
        case legacy_shared_object::kFindLocal: return findLocal(*call);
        case legacy_shared_object::kDeleteAll: return siteOperation(*call, true);
        case legacy_shared_object::kGetDiskUsage: return siteOperation(*call, false);
        default: break;
    }
    LegacySharedObjectRecord* record = recordOf(call->thisValue);
    if (record == nullptr) return;
    switch (call->methodIndex) {
        case legacy_shared_object::kFlush:
            call->result.makeBoolean(flushLegacySharedObject(runtime, *record));
            break;
        case legacy_shared_object::kClose:
            // Closing a local object writes what changed.
            (void)flushLegacySharedObject(runtime, *record);
            break;
        case legacy_shared_object::kGetSize: {
            bool wrote = false;
            const std::vector<uint8_t> image = legacySharedObjectImage(runtime, *record, &wrote);
            call->result.makeNumber(runtime, wrote ? static_cast<double>(image.size()) : 0.0);
            break;
        }
        case legacy_shared_object::kClear:
            giveEmptyData(runtime, *record->fields.scriptObject);
            record->fields.dataVersion = 0;
            record->dirty = true;
            (void)flushLegacySharedObject(runtime, *record);
            break;
        default:
            break;
    }
}

double askLegacySharedObjectClass(LegacyRuntime& runtime, SecurityContext& context, const char* method,
                                  const std::string& url) {
    SecurityContext* const previous = runtime.currentSecurityContext();
    runtime.setCurrentSecurityContext(&context);
    double answer = std::numeric_limits<double>::quiet_NaN();
    ScriptObject* global = runtime.getGlobalObject(true);
    ScriptObject* sharedObject =
        global != nullptr ? NativeCallRecord::objectOfValue(runtime.readMember(*global, runtime.internName("SharedObject")))
                          : nullptr;
    if (sharedObject != nullptr) {
        ScriptAtom argument;
        argument.makeString(runtime, url.c_str(), kUtf8TextVersion);
        ScopedRCScriptAtom result;
        (void)callWithArguments(runtime, sharedObject, runtime.internName(method), nullptr, &argument, 1, 0, &result);
        const ScriptAtom value = result.unwrapped();
        if (value.kind() == ScriptAtom::Kind::kInteger || value.kind() == ScriptAtom::Kind::kNumber) {
            answer = atomToNumber(runtime, value);
        }
    }
    runtime.setCurrentSecurityContext(previous);
    return answer;
}

}  // namespace lumio
