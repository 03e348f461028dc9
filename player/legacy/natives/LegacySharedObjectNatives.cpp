// Local shared objects of legacy content. The object's "data" members are stored as the full data
// record of the AMF0 serialiser (its version word in the file's encoding word, then the members with
// their sync bytes) inside the store's file image; the paths and the file come from the store of
// net/sharedobject, the site from the runtime's host.
#include "player/legacy/natives/LegacySharedObjectNatives.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/security/SecurityContext.h"
#include "net/sharedobject/SharedObjectFile.h"
#include "net/sharedobject/SharedObjectPaths.h"
#include "net/sharedobject/SharedObjectStoreFiles.h"
#include "platform/os/AsciiCase.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/amf/Amf0Writer.h"
#include "player/legacy/amf/SharedObjectFields.h"

namespace lumio {
namespace {

// Record flags: stored on disk, a local object, secure.
constexpr uint32_t kStoredOnDisk = 0x1;
constexpr uint32_t kLocalObject = 0x4;
constexpr uint32_t kSecure = 0x8;
// Stored files larger than this are not read.
constexpr uint64_t kLargestStoredFile = 0xFFFFFFFFu;
// The encoding word of a file whose slots are AMF0 values.
constexpr uint32_t kAmf0Slots = 0;

// The native side of one legacy shared object: its paths, its record fields and the image last
// written or read, against which flush decides whether the data changed (no change tracking marks
// legacy data members).
struct LegacySharedObjectRecord {
    SharedObjectFields fields;
    std::string name;
    SharedObjectPaths paths;
    std::vector<uint8_t> snapshot;
    bool dirty = false;
};

// The live records, which a site's deletion marks changed so that their next flush writes them again.
std::vector<LegacySharedObjectRecord*>& liveRecords() {
    static std::vector<LegacySharedObjectRecord*> records;
    return records;
}

void deleteRecord(ScriptObject*, void* record) {
    std::erase(liveRecords(), record);
    delete static_cast<LegacySharedObjectRecord*>(record);
}

LegacySharedObjectRecord* recordOf(ScriptAtom value) {
    ScriptObject* object = NativeCallRecord::objectOfValue(value);
    if (object == nullptr || object->kind() != ScriptObjectKind::kSharedObject) return nullptr;
    return static_cast<LegacySharedObjectRecord*>(object->getNativeData());
}

// The file image of the object's data; *wrote tells whether a member was written.
std::vector<uint8_t> fileImage(LegacyRuntime& runtime, LegacySharedObjectRecord& record, bool* wrote) {
    Amf0Writer writer(runtime, 0);
    *wrote = writer.writeSharedObjectData(record.fields, true);
    const std::vector<uint8_t>& bytes = writer.buffer().bytes();
    SharedObjectImage image;
    image.name = record.name;
    // The full record starts with the data version: it is the file's encoding word.
    image.encoding = record.fields.dataVersion;
    if (bytes.size() >= 4) image.slots = std::span<const uint8_t>(bytes.data() + 4, bytes.size() - 4);
    image.longName = record.paths.longName;
    return serializeSharedObjectFile(image);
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
    const std::optional<std::vector<uint8_t>> file = readSharedObjectStoreFile(path, kLargestStoredFile);
    if (!file) return;
    const std::optional<SharedObjectFileBody> body = readSharedObjectFile(*file, record.name);
    if (!body || body->encoding != kAmf0Slots || body->slotsOffset < 4) return;
    const size_t start = body->slotsOffset - 4;
    Amf0Writer reader(runtime, file->data() + start, body->slotsEnd - start, 0);
    reader.readSharedObjectData(record.fields, body->slotsEnd - start, true);
}

// Writes the image when the data changed since the last write (an image without members removes the
// file); true when the store holds the data.
bool flush(LegacyRuntime& runtime, LegacySharedObjectRecord& record) {
    if ((record.fields.flags & kStoredOnDisk) == 0) return false;
    bool wrote = false;
    std::vector<uint8_t> image = fileImage(runtime, record, &wrote);
    if (image != record.snapshot) record.dirty = true;
    if (!record.dirty) return true;
    if (record.paths.storeFilePath.empty()) return false;
    const std::span<const uint8_t> bytes = wrote ? std::span<const uint8_t>(image) : std::span<const uint8_t>();
    if (!writeSharedObjectStoreFile(record.paths.storeFilePath, bytes)) return false;
    record.paths.currentFilePath = record.paths.storeFilePath;
    record.snapshot = std::move(image);
    record.dirty = false;
    return true;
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

// The paths of the object of the name and the arguments (local path, secure), or none when the store,
// the name, the local path or a secure request of content not loaded over https refuses it.
std::optional<SharedObjectPaths> localPaths(NativeCallRecord& call, const std::string& name, bool* secure) {
    LegacyRuntime& runtime = *call.runtime;
    SecurityContext* context = runtime.currentSecurityContext();
    if (context == nullptr || call.argc < 2) return std::nullopt;
    const ScriptAtom secureFlag = call.arg(3).unwrapped();
    *secure = secureFlag.kind() == ScriptAtom::Kind::kBoolean && secureFlag.booleanValue();
    if (*secure && !platform::asciiStartsWithNoCase(context->urlResolution().url.c_str(), "https:")) return std::nullopt;
    const std::optional<SharedObjectSite> site = runtime.sharedObjectSite(*context);
    if (!site) return std::nullopt;
    const ScriptAtom pathValue = call.arg(2).unwrapped();
    const bool noPath = pathValue.kind() == ScriptAtom::Kind::kUndefined || pathValue.kind() == ScriptAtom::Kind::kNull;
    const std::optional<std::string> localPath =
        noPath ? std::nullopt : std::optional<std::string>(atomToText(runtime, pathValue));
    return deriveSharedObjectPaths(*site, name, localPath, *secure);
}

// getLocal: the plain object of the first argument becomes the shared object of the name, its data
// read from the store.
void getLocal(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    call.result.makeBoolean(false);
    ScriptObject* target = NativeCallRecord::objectOfValue(call.arg(0));
    if (target == nullptr || !target->isPlainGenericObject()) return;
    bool secure = false;
    // The name is converted once: an object name's toString runs once.
    const std::string name = call.argc >= 2 ? atomToText(runtime, call.arg(1)) : std::string();
    const std::optional<SharedObjectPaths> paths = localPaths(call, name, &secure);
    if (!paths) {
        reportCreateFailure(runtime);
        return;
    }
    auto* record = new LegacySharedObjectRecord();
    record->name = !name.empty() && name.front() == '/' ? name.substr(1) : name;
    record->paths = *paths;
    record->fields.scriptObject = target;
    record->fields.flags = kStoredOnDisk | kLocalObject | (secure ? kSecure : 0);
    liveRecords().push_back(record);
    target->setNativeData(record);
    target->setNativeDataDestructor(&deleteRecord);
    target->setKind(static_cast<uint8_t>(ScriptObjectKind::kSharedObject));
    giveEmptyData(runtime, *target);
    load(runtime, *record);
    bool wrote = false;
    record->snapshot = fileImage(runtime, *record, &wrote);
    call.result.makeBoolean(true);
}

// The store's host folders of the site the first argument names, for privileged content only: a site
// of local files has one folder per local sandbox.
std::vector<std::string> siteFolders(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    const SecurityContext* context = runtime.currentSecurityContext();
    if (context == nullptr || !context->isPrivileged() || call.argc < 1) return {};
    std::string url = atomToText(runtime, call.arg(0));
    if (url.starts_with("http://a.")) url = "http://" + url.substr(9);
    std::vector<std::string> folders;
    for (const bool localWithNetwork : {false, true}) {
        const std::optional<SharedObjectSite> site = runtime.sharedObjectSiteOfUrl(url, localWithNetwork);
        const std::optional<SharedObjectPaths> paths =
            site ? deriveSharedObjectPaths(*site, "dummy", std::nullopt, false) : std::nullopt;
        if (paths && std::find(folders.begin(), folders.end(), paths->storeHostDir) == folders.end()) {
            folders.push_back(paths->storeHostDir);
        }
    }
    return folders;
}

// deleteAll (with deleting) and getDiskUsage: the bytes the site's objects take after the deletion.
// Live objects of a deleted site are written again at their next flush.
void siteOperation(NativeCallRecord& call, bool deleting) {
    const std::vector<std::string> folders = siteFolders(call);
    if (folders.empty()) return;
    int64_t usage = 0;
    for (const std::string& folder : folders) {
        if (deleting) {
            (void)deleteSharedObjectFolderTree(folder);
            for (LegacySharedObjectRecord* record : liveRecords()) {
                if (platform::asciiEqualsNoCase(record->paths.storeHostDir, folder)) record->dirty = true;
            }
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
        case legacy_shared_object::kDeleteAll: return siteOperation(*call, true);
        case legacy_shared_object::kGetDiskUsage: return siteOperation(*call, false);
        default: break;
    }
    LegacySharedObjectRecord* record = recordOf(call->thisValue);
    if (record == nullptr) return;
    switch (call->methodIndex) {
        case legacy_shared_object::kFlush:
            call->result.makeBoolean(flush(runtime, *record));
            break;
        case legacy_shared_object::kGetSize: {
            bool wrote = false;
            const std::vector<uint8_t> image = fileImage(runtime, *record, &wrote);
            call->result.makeNumber(runtime, wrote ? static_cast<double>(image.size()) : 0.0);
            break;
        }
        case legacy_shared_object::kClear:
            giveEmptyData(runtime, *record->fields.scriptObject);
            record->fields.dataVersion = 0;
            record->dirty = true;
            (void)flush(runtime, *record);
            break;
        default:
            break;
    }
}

}  // namespace lumio
