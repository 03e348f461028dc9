/*
 * Turns the data of live shared objects into file images, writes an image when it differs from the
 * last one kept, and holds the list that lets a whole runtime do so at once. A flush builds the
 * image anew and compares it with the record's snapshot, so nothing has to report a change. The
 * list has plain pointers to records it does not own, so add and remove must keep the list and
 * each record's back pointer in step. LegacyRuntime makes the list on first request; flushing or
 * closing a runtime without one does nothing.
 */
#include "player/legacy/natives/LegacySharedObjectList.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

#include "net/sharedobject/SharedObjectFile.h"
#include "net/sharedobject/SharedObjectStoreFiles.h"
#include "platform/os/AsciiCase.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/amf/Amf0Writer.h"
#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

std::vector<uint8_t> legacySharedObjectImage(LegacyRuntime& runtime, LegacySharedObjectRecord& record, bool* wrote) {
    Amf0Writer writer(runtime, 0);
    *wrote = writer.writeSharedObjectData(record.fields, true);
    const std::vector<uint8_t>& bytes = writer.buffer().bytes();
    SharedObjectImage image;
    image.name = record.name;
    // The full record starts with the data version: it is the file's encoding word.
    image.encoding = record.fields.dataVersion;
    // The first four bytes are that version word, so the slots begin after it: 20 bytes written
    // give 16 bytes of slots. Output shorter than four bytes leaves the slots empty.
    if (bytes.size() >= 4) image.slots = std::span<const uint8_t>(bytes.data() + 4, bytes.size() - 4);
    image.longName = record.paths.longName;
    return serializeSharedObjectFile(image);
}

bool flushLegacySharedObject(LegacyRuntime& runtime, LegacySharedObjectRecord& record) {
    if ((record.fields.flags & kLegacySharedObjectOnDisk) == 0) return false;
    bool wrote = false;
    std::vector<uint8_t> image = legacySharedObjectImage(runtime, record, &wrote);
    // An equal image never clears the flag, so a record marked by markFolderChanged or by a clear
    // is written even though its data is the same.
    if (image != record.snapshot) record.dirty = true;
    if (!record.dirty) return true;
    if (record.paths.storeFilePath.empty()) return false;
    const std::span<const uint8_t> bytes = wrote ? std::span<const uint8_t>(image) : std::span<const uint8_t>();
    if (!writeSharedObjectStoreFile(record.paths.storeFilePath, bytes)) return false;
    // Reached only after a successful write. A failed one keeps the old snapshot and the dirty
    // flag, so the next flush tries again.
    record.paths.currentFilePath = record.paths.storeFilePath;
    record.snapshot = std::move(image);
    record.dirty = false;
    return true;
}

LegacySharedObjectList::~LegacySharedObjectList() {
    for (LegacySharedObjectRecord* record : records_) record->list = nullptr;
}

void LegacySharedObjectList::add(LegacySharedObjectRecord& record) {
    record.list = this;
    records_.insert(records_.begin(), &record);
}

void LegacySharedObjectList::remove(LegacySharedObjectRecord& record) {
    std::erase(records_, &record);
    record.list = nullptr;
}

LegacySharedObjectRecord* LegacySharedObjectList::findLocal(const std::string& identityKey, bool secure) const {
    for (LegacySharedObjectRecord* record : records_) {
        const bool recordSecure = (record->fields.flags & kLegacySharedObjectSecure) != 0;
        if ((record->fields.flags & kLegacySharedObjectLocal) != 0 && recordSecure == secure &&
            platform::asciiEqualsNoCase(record->paths.identityKey, identityKey)) {
            return record;
        }
    }
    return nullptr;
}

void LegacySharedObjectList::markFolderChanged(const std::string& storeHostDir) {
    for (LegacySharedObjectRecord* record : records_) {
        if (platform::asciiEqualsNoCase(record->paths.storeHostDir, storeHostDir)) record->dirty = true;
    }
}

void LegacySharedObjectList::flushAll() {
    // A copy: a flush may run script that makes or drops objects; each object is held while it flushes.
    const std::vector<LegacySharedObjectRecord*> live = records_;
    for (LegacySharedObjectRecord* record : live) {
        // An earlier flush may have deleted this record, so the pointer is only compared here and
        // not followed until it is found in the live list.
        if (std::find(records_.begin(), records_.end(), record) == records_.end()) continue;
        ScopedRCScriptAtom holder;
        holder.setObject(record->fields.scriptObject);
        (void)flushLegacySharedObject(runtime_, *record);
    }
}

void LegacySharedObjectList::closeAll() {
    flushAll();
    // One at a time, so that an object collected meanwhile leaves the list as usual.
    while (!records_.empty()) {
        LegacySharedObjectRecord* record = records_.front();
        // Off the list first, so that nothing run below can find the record or flush it through
        // its list pointer.
        remove(*record);
        ScopedRCScriptAtom holder;
        holder.setObject(record->fields.scriptObject);
        ScriptObject& object = *record->fields.scriptObject;
        // The destructor is taken away before the record is deleted here; otherwise collecting the
        // object later would delete it a second time.
        object.setNativeDataDestructor(nullptr);
        object.setNativeData(nullptr);
        delete record;
        ScriptObject* data = NativeCallRecord::objectOfValue(runtime_.readMember(object, runtime_.internName("data")));
        if (data != nullptr && data->kind() == ScriptObjectKind::kSharedObjectData) data->setKind(0);
    }
}

LegacySharedObjectList& LegacyRuntime::sharedObjects() {
    if (sharedObjects_ == nullptr) sharedObjects_ = std::make_unique<LegacySharedObjectList>(*this);
    return *sharedObjects_;
}

void LegacyRuntime::flushSharedObjects() {
    if (sharedObjects_ != nullptr) sharedObjects_->flushAll();
}

void LegacyRuntime::closeSharedObjects() {
    if (sharedObjects_ != nullptr) sharedObjects_->closeAll();
}

}  // namespace lumio
