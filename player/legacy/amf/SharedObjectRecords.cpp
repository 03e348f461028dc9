// The data records of a shared object: the full record of its "data" members with their sync bytes,
// its reader, and the change record of the members changed since the last exchange.
//
// Sync byte of a member slot: bit 0 changed since the last exchange, bit 1 sent and not yet
// acknowledged.
#include "platform/gc/GC.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectIterator.h"
#include "player/legacy/amf/Amf0Writer.h"
#include "player/legacy/amf/SharedObjectFields.h"
#include "vm/bytearray/Amf0Format.h"

namespace lumio {
namespace {

constexpr uint8_t kChanged = 1;
constexpr uint8_t kSent = 2;
// Event types of a change record: a member added or changed, a member removed.
constexpr uint8_t kChangeEvent = 3;
constexpr uint8_t kRemoveEvent = 10;

// The shared object's data object, or null when "data" is missing or no object.
ScriptObject* dataObjectOf(LegacyRuntime& runtime, const SharedObjectFields& sharedObject) {
    if (sharedObject.scriptObject == nullptr) return nullptr;
    return Amf0Writer::objectValueOf(runtime.readMember(*sharedObject.scriptObject, runtime.internName("data")));
}

// Members hidden from enumeration take part only while undefined (a removal still to be told);
// functions never do.
bool takesPart(const ScriptVariable& slot) {
    const ScriptAtom value = slot.value.unwrapped();
    if ((slot.getFlags() & kDontEnum) != 0 && !value.isUndefined()) return false;
    return !Amf0Writer::isFunctionValue(value);
}

}  // namespace

bool Amf0Writer::writeSharedObjectData(SharedObjectFields& sharedObject, bool reset) {
    ScriptObject* data = dataObjectOf(runtime_, sharedObject);
    if (!writing_ || data == nullptr) return false;
    buffer().writeU32(sharedObject.dataVersion);
    enterObject(*data);
    const bool keepsSyncState = (sharedObject.flags & SharedObjectFields::kNoSyncState) == 0;
    bool wrote = false;
    ScriptObjectIterator members(data, false);
    while (ScriptVariable* slot = members.next()) {
        if (!takesPart(*slot)) continue;
        // Read before the value is written: writing may move the slots.
        const uint8_t sync = keepsSyncState ? slot->getSharedObjectMarks() : 0;
        Amf0Value entry;
        entry.name.assign(slot->getNameAtom());
        entry.value.assign(slot->value.unwrapped());
        static_cast<void>(serializeValue(entry, true));
        buffer().writeU8(sync);
        wrote = true;
    }
    if (reset) clearReferences();
    return wrote;
}

void Amf0Writer::readSharedObjectData(SharedObjectFields& sharedObject, size_t endOffset, bool reset) {
    ScriptObject* data = dataObjectOf(runtime_, sharedObject);
    if (writing_ || data == nullptr) return;
    sharedObject.dataVersion = buffer().readU32();
    enterObject(*data);
    const bool keepsSyncState = (sharedObject.flags & SharedObjectFields::kNoSyncState) == 0;
    const ScriptAtom placeholder = nameOf("$deleteMe");
    while (!buffer().failed() && buffer().position() < endOffset) {
        Amf0Value entry;
        entry.name.assign(placeholder);
        if (serializeValue(entry, true) == markerByte(vexcore::amf0::Marker::kObjectEnd)) break;
        const uint8_t sync = buffer().readU8();
        // An entry cut short is left out, but an object keeps what was read of it.
        if (buffer().failed() && objectValueOf(entry.value) == nullptr) break;
        if (keepsSyncState && (sync & kChanged) != 0) sharedObject.hasChanges = 1;
        if (entry.name.kind() != ScriptAtom::Kind::kName) continue;
        if (ScriptVariable* slot = data->setVariable(entry.name, entry.value, entry.flags)) {
            slot->setSharedObjectMarks(&runtime_.gc(), (sync & (kChanged | kSent)) != 0 ? kChanged : 0);
        }
    }
    if (reset) clearReferences();
}

bool Amf0Writer::writeSharedObjectChanges(SharedObjectFields& sharedObject, bool reset) {
    ScriptObject* data = dataObjectOf(runtime_, sharedObject);
    if (!writing_ || data == nullptr) return false;
    bool wrote = false;
    ScriptObjectIterator members(data, false);
    while (ScriptVariable* slot = members.next()) {
        if (!takesPart(*slot) || (slot->getSharedObjectMarks() & (kChanged | kSent)) != kChanged) continue;
        slot->setSharedObjectMarks(&runtime_.gc(), kSent);
        Amf0Value entry;
        entry.name.assign(slot->getNameAtom());
        entry.value.assign(slot->value.unwrapped());
        const bool removed = entry.value.isUndefined() || entry.value.isNull();
        buffer().writeU8(removed ? kRemoveEvent : kChangeEvent);
        const size_t lengthAt = buffer().size();
        buffer().writeU32(0);
        if (removed) {
            serializeName(entry);
        } else {
            static_cast<void>(serializeValue(entry, true));
        }
        if (reset) clearReferences();
        buffer().patchU32(lengthAt, static_cast<uint32_t>(buffer().size() - lengthAt - 4));
        wrote = true;
    }
    return wrote;
}

}  // namespace lumio
