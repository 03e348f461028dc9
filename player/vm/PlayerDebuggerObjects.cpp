// The legacy objects the tool names by debugger id, and the focus object whose built-in clip
// properties the tool watches and sets.

#include <string>

#include "player/core/PlayerVm.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/movie/ScriptThread.h"
#include "player/vm/DebuggerTypedText.h"
#include "player/vm/PlayerDebugger.h"

namespace lumio {

static_assert(LegacyRuntime::kClipPropertyCount == 22, "the focus object mirrors every built-in clip property");

void PlayerDebugger::legacyObjectCreated(ScriptObject& object) {
    // Id 0 means the object has none yet; one that already carries an id is listed under it
    // unchanged.
    if (object.debuggerId() == 0) object.setDebuggerId(nextLegacyObjectId_++);
    legacyObjects_[object.debuggerId()] = &object;
    // Only the notice depends on the connection. The listing above is made regardless, so that
    // objects created before a session can be found by id once it starts.
    if (isConnected() && !squelch_) writeDebuggerNotice(outgoing_, DebuggerNotice::kNewObject, {uint64_t{object.debuggerId()}});
}

void PlayerDebugger::legacyObjectGone(ScriptObject& object, bool clipObject) {
    const uint64_t id = object.debuggerId();
    const auto found = legacyObjects_.find(id);
    // An object this debugger never gave its id (made before it, under an earlier player's VM) may
    // carry the id of another one.
    if (found == legacyObjects_.end() || found->second != &object) return;
    // The map holds plain pointers, so this has to run before the object is freed, or legacyObject
    // would return a dangling one.
    legacyObjects_.erase(found);
    if (focusObjectId_ == id) focusObjectId_ = 0;
    // A clip object leaves the map like any other, but without a notice.
    if (!clipObject && isConnected() && !squelch_) writeDebuggerNotice(outgoing_, DebuggerNotice::kRemoveObject, {id});
}

ScriptObject* PlayerDebugger::legacyObject(uint64_t id) const {
    const auto found = legacyObjects_.find(id);
    return found != legacyObjects_.end() ? found->second : nullptr;
}

void PlayerDebugger::setFocusObject(uint64_t id) {
    // An unknown id leaves the former focus and its remembered values in place.
    if (legacyObject(id) == nullptr) return;
    focusObjectId_ = id;
    // sendFocusProperties sends only what differs from these values. Emptying them makes each
    // property that has a text go out for the new object, while one that reads as undefined
    // matches the empty entry and is not sent.
    focusValues_.fill(std::nullopt);
    sendFocusProperties();
}

void PlayerDebugger::setFocusProperty(uint32_t index, std::string_view text, std::string_view type) {
    ScriptObject* focus = legacyObject(focusObjectId_);
    if (focus == nullptr || focus->getClip() == nullptr || index >= kFocusPropertyCount) return;
    LegacyRuntime& runtime = focus->runtime();
    ScopedRCScriptAtom value;
    // The undefined case sets nothing, so the property is given the value as it was constructed.
    switch (debuggerValueType(type)) {
        // The view need not end in a zero, hence the copy; the text is cut at its first zero byte.
        case DebuggerValueType::kString: value.setCString(runtime, std::string(text).c_str(), runtime.contentVersion()); break;
        case DebuggerValueType::kNumber: value.setNumber(runtime, parseDebuggerNumber(text)); break;
        case DebuggerValueType::kBoolean: value.setBoolean(parseDebuggerBoolean(text)); break;
        case DebuggerValueType::kNull: value.setNull(); break;
        case DebuggerValueType::kUndefined: break;
    }
    {
        // Written as the root movie's content would write it: a clip of privileged content stays as it is.
        PlayerVm* vm = runtime.player().vm();
        ScriptPlayer* root = runtime.rootMovie();
        const SecurityContextScope scope(runtime, vm != nullptr && root != nullptr ? vm->movieSecurityContext(*root) : nullptr);
        runtime.setClipProperty(*focus, static_cast<int32_t>(index), value);
    }
    // The values are read back instead of echoing the request, so the tool sees what the property
    // really holds, and any other property that changed along with it.
    sendFocusProperties();
}

// The focus must have a clip, which the caller checks. No text comes back for a failed read, an
// undefined value or a clip handle without an object. Objects and clips are given by debugger id,
// so that the tool can name them in turn.
std::optional<std::string> PlayerDebugger::focusValueText(ScriptObject& focus, uint32_t index) const {
    ScopedRCScriptAtom value;
    if (!focus.runtime().getClipProperty(*focus.getClip(), static_cast<int32_t>(index), &value)) return std::nullopt;
    switch (value.kind()) {
        case ScriptAtom::Kind::kUndefined: return std::nullopt;
        case ScriptAtom::Kind::kObject: return std::to_string(value.objectValue()->debuggerId());
        case ScriptAtom::Kind::kMovieClip: {
            const ScriptObject* clip = value.handleValue() != nullptr ? value.handleValue()->object() : nullptr;
            return clip != nullptr ? std::optional(std::to_string(clip->debuggerId())) : std::nullopt;
        }
        default: return atomToText(focus.runtime(), value);
    }
}

void PlayerDebugger::sendFocusProperties() {
    ScriptObject* focus = legacyObject(focusObjectId_);
    // Returning here leaves focusValues_ untouched, so changes missed while unconnected are still
    // found by the next call that gets through.
    if (!isConnected() || focus == nullptr || focus->getClip() == nullptr || focus->getClip()->rootObject() == nullptr) return;
    for (uint32_t index = 0; index < kFocusPropertyCount; ++index) {
        std::optional<std::string> text = focusValueText(*focus, index);
        if (text == focusValues_[index]) continue;
        // Stored before the notice is written, because the text is moved from there. A value that
        // goes from "10" to none is sent once as "undefined" and remembered as empty.
        focusValues_[index] = text;
        writeDebuggerNotice(outgoing_, DebuggerNotice::kPropertyValue,
                            {uint64_t{focusObjectId_}, uint64_t{index}, std::move(text).value_or("undefined")});
    }
}

}  // namespace lumio
