// The legacy objects the tool names by debugger id, and the focus object whose built-in clip
// properties the tool watches and sets.

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "player/core/PlayerVm.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptAccessorRecord.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/movie/ScriptThread.h"
#include "player/debugger/DebugValueRecords.h"
#include "player/debugger/DebuggerTypedText.h"
#include "player/debugger/PlayerDebugger.h"

namespace lumio {

static_assert(LegacyRuntime::kClipPropertyCount == 22, "the focus object mirrors every built-in clip property");

namespace {

using debugvalues::TypeCode;

// The object a movie-clip value's handle finds; null for none.
ScriptObject* clipObjectOf(const ScriptAtom& value) {
    return value.handleValue() != nullptr ? value.handleValue()->object() : nullptr;
}

}  // namespace

void PlayerDebugger::legacyObjectCreated(ScriptObject& object) {
    const auto [entry, made] = legacyObjects_.try_emplace(&object, nextLegacyObjectId_);
    if (!made) return;
    ++nextLegacyObjectId_;
    if (isConnected() && !squelch_) writeDebuggerNotice(outgoing_, DebuggerNotice::kNewObject, {entry->second});
}

void PlayerDebugger::legacyInstanceBuilt(ScriptObject& object) {
    LegacyRuntime& runtime = object.runtime();
    if (!isConnected() || squelch_ || runtime.currentSecurityContext() == nullptr || legacyObjectId(&object) == 0) return;
    if (!reportingInstances_.insert(&object).second) return;
    const struct Unmark {
        std::set<ScriptObject*>& reporting;
        ScriptObject* object;
        ~Unmark() { reporting.erase(object); }
    } unmark{reportingInstances_, &object};
    const bool olderContent = runtime.contentVersion() < 8;
    // The getters of one holder are taken before any runs: a getter may add or move its slots.
    struct GetterProperty {
        ScopedRCScriptAtom name;
        ScopedRCScriptAtom getter;
        uint16_t flags;
    };
    ScopedRCScriptAtom heldObject;
    heldObject.setObject(&object);
    ScopedRCScriptAtom heldHolder;
    ScriptObject* holder = &object;
    for (int32_t depth = 0; holder != nullptr && depth < kMaxPrototypeSteps; ++depth) {
        heldHolder.setObject(holder);
        std::vector<std::unique_ptr<GetterProperty>> properties;
        if ((holder->flags() & ScriptObject::kHasAccessorProperties) != 0) {
            for (uint32_t index = 0; index < holder->slotCount(); ++index) {
                const ScriptVariable* slot = holder->slot(index);
                if (slot == nullptr || !slot->hasName() || (slot->getFlags() & kHasAccessorRecord) == 0) continue;
                const ScriptAtom name = slot->getNameAtom();
                const ScriptAccessorRecord* record = holder->findAccessorRecord(name);
                if (record == nullptr || !record->hasGetter()) continue;
                auto property = std::make_unique<GetterProperty>();
                property->name.assign(name);
                property->getter.assign(record->getter.unwrapped());
                property->flags = slot->getFlags();
                properties.push_back(std::move(property));
            }
        }
        for (const std::unique_ptr<GetterProperty>& property : properties) {
            ScopedRCScriptAtom value;
            const ScriptAtom getter = property->getter.unwrapped();
            const bool hidden = olderContent && (property->flags & kFromVersion8) != 0;
            if (!hidden && getter.kind() == ScriptAtom::Kind::kObject && getter.hasPayload()) {
                (void)runtime.callMethod(object, *getter.objectValue(), nullptr, 0, &value);
            }
            if (object.isCleared() || !isConnected()) return;
            legacyVariableChanged(object, property->name.unwrapped(), value, property->flags);
        }
        holder = holder->getPrototype();
    }
}

void PlayerDebugger::legacyObjectGone(ScriptObject& object) {
    const auto found = legacyObjects_.find(&object);
    if (found == legacyObjects_.end()) return;
    const uint64_t id = found->second;
    legacyObjects_.erase(found);
    if (focusObject_ == &object) focusObject_ = nullptr;
    if (isConnected() && !squelch_) writeDebuggerNotice(outgoing_, DebuggerNotice::kRemoveObject, {id});
}

void PlayerDebugger::legacyVariableChanged(ScriptObject& object, const ScriptAtom& name, const ScriptAtom& value,
                                           uint16_t flags) {
    const uint64_t id = legacyObjectId(&object);
    if (!isConnected() || id == 0) return;
    LegacyRuntime& runtime = object.runtime();
    std::string nameText = atomToText(runtime, name);
    if (squelch_ && nameText != "$version") return;
    const ScriptAtom held = value.unwrapped();
    const auto typed = [&](TypeCode code, const ByteOutputBuffer& bytes) {
        writeDebuggerNotice(outgoing_, DebuggerNotice::kTypedVariable,
                            {id, std::move(nameText), uint64_t{static_cast<uint16_t>(code)}, uint64_t{flags}, debuggerBytes(bytes)});
    };
    ByteOutputBuffer bytes;
    switch (held.kind()) {
        case ScriptAtom::Kind::kString:
        case ScriptAtom::Kind::kName:
            writeDebuggerNotice(outgoing_, DebuggerNotice::kStringVariable,
                                {id, std::move(nameText), uint64_t{static_cast<uint16_t>(TypeCode::kString)},
                                 uint64_t{flags}, atomToText(runtime, held)});
            return;
        case ScriptAtom::Kind::kInteger:
        case ScriptAtom::Kind::kNumber: {
            const double number = atomToNumber(runtime, held);
            uint64_t bits = 0;
            std::memcpy(&bits, &number, sizeof bits);
            bytes.putU64(bits);
            return typed(TypeCode::kNumber, bytes);
        }
        case ScriptAtom::Kind::kBoolean:
            bytes.putU8(held.booleanValue() ? 1 : 0);
            return typed(TypeCode::kBoolean, bytes);
        case ScriptAtom::Kind::kObject:
            bytes.putU64(legacyObjectId(held.objectValue()));
            return typed(TypeCode::kObject, bytes);
        case ScriptAtom::Kind::kMovieClip:
            bytes.putU64(legacyObjectId(clipObjectOf(held)));
            return typed(TypeCode::kMovieClip, bytes);
        case ScriptAtom::Kind::kNull: return typed(TypeCode::kNull, bytes);
        default: return typed(TypeCode::kUndefined, bytes);
    }
}

void PlayerDebugger::legacyVariableDeleted(ScriptObject& object, const ScriptAtom& name) {
    const uint64_t id = legacyObjectId(&object);
    if (!isConnected() || squelch_ || id == 0) return;
    writeDebuggerNotice(outgoing_, DebuggerNotice::kDeleteVariable, {id, atomToText(object.runtime(), name)});
}

ScriptObject* PlayerDebugger::legacyObject(uint64_t id) const {
    // Asked only by the tool's requests: a walk is cheap enough.
    for (const auto& [object, objectId] : legacyObjects_) {
        if (objectId == id) return object;
    }
    return nullptr;
}

uint64_t PlayerDebugger::legacyObjectId(ScriptObject* object) const {
    const auto found = legacyObjects_.find(object);
    return found != legacyObjects_.end() ? found->second : 0;
}

void PlayerDebugger::setFocusObject(uint64_t id) {
    ScriptObject* object = id != 0 ? legacyObject(id) : nullptr;
    if (object == nullptr) return;
    focusObject_ = object;
    focusValues_.fill(std::nullopt);
    sendFocusProperties();
}

void PlayerDebugger::setFocusProperty(uint32_t index, std::string_view text, std::string_view type) {
    ScriptObject* focus = focusObject_;
    if (focus == nullptr || focus->getClip() == nullptr || index >= kFocusPropertyCount) return;
    LegacyRuntime& runtime = focus->runtime();
    ScopedRCScriptAtom value;
    switch (debuggerValueType(type)) {
        case DebuggerValueType::kString: value.setCString(runtime, std::string(text).c_str(), runtime.contentVersion()); break;
        case DebuggerValueType::kNumber: value.setNumber(runtime, parseDebuggerNumber(text)); break;
        case DebuggerValueType::kBoolean: value.setBoolean(parseDebuggerBoolean(text)); break;
        case DebuggerValueType::kNull: value.setNull(); break;
        case DebuggerValueType::kUndefined: break;
    }
    {
        // Written as the root movie's content would write it: a clip of privileged content stays as it
        // is, and without the root movie's context nothing is written.
        SecurityContext* rootContext = runtime.rootMovieContext();
        if (rootContext == nullptr) return;
        const SecurityContextScope scope(runtime, rootContext);
        runtime.setClipProperty(*focus, static_cast<int32_t>(index), value);
    }
    sendFocusProperties();
}

std::optional<std::string> PlayerDebugger::focusValueText(ScriptObject& focus, uint32_t index) const {
    ScopedRCScriptAtom value;
    if (!focus.runtime().getClipProperty(*focus.getClip(), static_cast<int32_t>(index), &value)) return std::nullopt;
    switch (value.kind()) {
        case ScriptAtom::Kind::kUndefined: return std::nullopt;
        case ScriptAtom::Kind::kObject: return std::to_string(legacyObjectId(value.objectValue()));
        case ScriptAtom::Kind::kMovieClip: return std::to_string(legacyObjectId(clipObjectOf(value)));
        default: return atomToText(focus.runtime(), value);
    }
}

void PlayerDebugger::sendFocusProperties() {
    ScriptObject* focus = focusObject_;
    if (!isConnected() || focus == nullptr || focus->getClip() == nullptr || focus->getClip()->rootObject() == nullptr) return;
    const uint64_t focusId = legacyObjectId(focus);
    for (uint32_t index = 0; index < kFocusPropertyCount; ++index) {
        std::optional<std::string> text = focusValueText(*focus, index);
        if (text == focusValues_[index]) continue;
        focusValues_[index] = text;
        writeDebuggerNotice(outgoing_, DebuggerNotice::kPropertyValue,
                            {focusId, uint64_t{index}, text ? *std::move(text) : atomToText(focus->runtime(), ScriptAtom::undefined())});
    }
}

}  // namespace lumio
