#include "player/legacy/LegacyBoundVariables.h"

#include <vector>

#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "player/core/EditTextTable.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/LegacyVariablePath.h"
#include "player/legacy/ScriptBoundValue.h"
#include "player/legacy/ScriptNameHashTable.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectIterator.h"
#include "player/legacy/text/StringRep16.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

constexpr uint32_t kChangedSetCapacity = 16;
// Conversions that keep marking variables changed cannot hold an update forever: what they mark after
// this many rounds waits for the next update.
constexpr int kMaxUpdateRounds = 8;

const StringRep16* pathKey(ScriptAtom path) {
    const ScriptAtom name = path.unwrapped();
    return name.isName() ? name.stringValue() : nullptr;
}

// Takes the holder of the path out of the changed set (its count with it); null when it was not there.
ScriptBoundValue* takeChanged(LegacyRuntime& runtime, const StringRep16* key) {
    ScriptNameHashTable& changed = runtime.boundVariables().changed().table;
    void* holder = nullptr;
    const bool caseSensitive = runtime.namesCaseSensitive();
    if (key == nullptr || !changed.lookup(key, &holder, caseSensitive)) return nullptr;
    (void)changed.remove(key, caseSensitive);
    return static_cast<ScriptBoundValue*>(holder);
}

void unbindObjectVariables(LegacyRuntime& runtime, ScriptObject& object) {
    ScriptObjectIterator slots(&object, false);
    while (ScriptVariable* slot = slots.next()) {
        const ScriptAtom bound = slot->value.boundName();
        if (bound.isUndefined()) continue;
        if (ScriptBoundValue* holder = takeChanged(runtime, pathKey(bound))) pelgc::RCObject::decrementRef(holder);
        pelgc::GC* gc = object.gc();
        RCScriptAtom::storeWithBarrier(gc, gc->findBeginning(&slot->value), &slot->value, slot->value.unwrapped());
    }
}

}  // namespace

LegacyBoundVariables::LegacyBoundVariables(pelgc::GC& gc)
    : changed_(new (&gc) HeapScriptNameHashTable(&gc, kChangedSetCapacity)), root_(&gc, &changed_, sizeof changed_) {}

LegacyBoundVariables::~LegacyBoundVariables() = default;

void noteBoundVariableChanged(LegacyRuntime& runtime, ScriptBoundValue& holder) {
    const StringRep16* key = pathKey(holder.name());
    if (key == nullptr) return;
    ScriptNameHashTable& changed = runtime.boundVariables().changed().table;
    void* stored = nullptr;
    const bool caseSensitive = runtime.namesCaseSensitive();
    if (changed.lookup(key, &stored, caseSensitive)) {
        if (stored == &holder) return;
        pelgc::RCObject::decrementRef(static_cast<ScriptBoundValue*>(stored));
    }
    holder.incrementRef();
    (void)changed.insert(key, &holder, caseSensitive);
}

void refreshBoundVariable(LegacyRuntime& runtime, ScriptObject& object, ScriptVariable& slot) {
    ScriptThread* clip = object.getClip();
    if (clip == nullptr || slot.value.unwrapped().tag() == ScriptAtom::kNameTag) return;
    char* text = runtime.boundFieldText(*clip, slot.getNameAtom());
    if (text == nullptr) return;
    RCScriptAtom value;
    value.setCString(runtime, text, clip->lmvVersion());
    pelgc::systemFree(text);
    object.setSlotValue(slot, value);
}

void variableChanged(LegacyRuntime& runtime, ScriptAtom path) {
    if (ScriptBoundValue* holder = takeChanged(runtime, pathKey(path))) {
        updateBoundTextFields(runtime, *holder);
        pelgc::RCObject::decrementRef(holder);
    }
}

void updateBoundTextFields(LegacyRuntime& runtime, ScriptBoundValue& holder) {
    const ScriptAtom path = holder.name();
    if (!path.isName()) return;
    char* pathText = path.toUTF8();
    const EditTextTable& table = runtime.player().editTextTable();
    // The value is converted once for all its fields, before any field is taken: the conversion may
    // run script code that removes fields, so the path is looked up again after it.
    char* valueText = table.firstField(pathText) != nullptr ? atomToString(runtime, holder.value()) : nullptr;
    for (VariableBoundField* field = valueText != nullptr ? table.firstField(pathText) : nullptr; field != nullptr;
         field = field->nextBoundField) {
        if (!runtime.boundFieldHasOwner(*field)) continue;
        (void)runtime.setBoundFieldText(*field, valueText);
        runtime.clearBoundFieldPending(*field);
    }
    pelgc::systemFree(valueText);
    pelgc::systemFree(pathText);
}

void updateAllBoundTextFields(LegacyRuntime& runtime) {
    LegacyBoundVariables& variables = runtime.boundVariables();
    if (variables.updating != 0) return;
    ++variables.updating;
    ScriptNameHashTable& changed = variables.changed().table;
    std::vector<void*> holders;
    for (int round = 0; round < kMaxUpdateRounds; ++round) {
        // The holders leave the set with their counts, rooted while conversions run script code that
        // may mark variables changed again (they go into the emptied set) or unbind them.
        holders.clear();
        changed.collectValues(holders);
        if (holders.empty()) break;
        changed.clearEntries();
        const pelgc::GCRoot kept(&runtime.gc(), holders.data(), holders.size() * sizeof holders[0]);
        for (void* holder : holders) updateBoundTextFields(runtime, *static_cast<ScriptBoundValue*>(holder));
        for (void* holder : holders) pelgc::RCObject::decrementRef(static_cast<ScriptBoundValue*>(holder));
    }
    --variables.updating;
    runtime.refreshFocusedField();
}

std::string clipVariablePath(LegacyRuntime& runtime, ScriptThread& clip, ScriptAtom name) {
    if (!name.isName()) return {};
    char* targetPath = runtime.targetPathOf(clip);
    char* nameText = name.toUTF8();
    std::string path;
    if (targetPath != nullptr && nameText != nullptr) {
        // The clip's dot path and the name make the variable's canonical path.
        LegacyVariablePath::Rules rules;
        rules.caseSensitive = runtime.namesCaseSensitive();
        path = LegacyVariablePath::normalize({}, std::string(targetPath) + "." + nameText, rules);
    }
    pelgc::systemFree(nameText);
    pelgc::systemFree(targetPath);
    return path;
}

void bindAssignedClipVariable(LegacyRuntime& runtime, ScriptObject& object, ScriptVariable& slot) {
    ScriptThread* clip = object.getClip();
    const EditTextTable& table = runtime.player().editTextTable();
    // Without a bound field there is no path to build.
    if (clip == nullptr || !slot.value.boundName().isUndefined() || table.entryCount() == 0) return;
    const std::string path = clipVariablePath(runtime, *clip, slot.getNameAtom());
    if (path.empty() || table.firstField(path.c_str()) == nullptr) return;
    object.bindSlot(slot, runtime.internName(path.c_str()));
}

void boundVariableDeleted(LegacyRuntime& runtime, ScriptObject& object, ScriptAtom name, ScriptAtom boundName) {
    // A value assigned before the delete is not shown afterwards.
    if (ScriptBoundValue* holder = takeChanged(runtime, pathKey(boundName))) pelgc::RCObject::decrementRef(holder);
    const EditTextTable& table = runtime.player().editTextTable();
    if (table.entryCount() == 0) return;
    // The fields shown the variable: those of the path it was bound under (a clip's or a plain
    // object's member), else those a clip's variable of that name would bind.
    std::string path;
    if (const ScriptAtom bound = boundName.unwrapped(); bound.isName()) {
        char* text = bound.toUTF8();
        if (text != nullptr) path = text;
        pelgc::systemFree(text);
    } else if (ScriptThread* clip = object.getClip()) {
        path = clipVariablePath(runtime, *clip, name);
    }
    // Emptying a field runs no script code, so the chain stays as it is.
    for (VariableBoundField* field = path.empty() ? nullptr : table.firstField(path.c_str()); field != nullptr;
         field = field->nextBoundField) {
        if (runtime.boundFieldHasOwner(*field)) (void)runtime.setBoundFieldText(*field, "");
    }
}

void unbindVariables(LegacyRuntime& runtime, SObject& node) {
    if (auto* object = dynamic_cast<ScriptObject*>(node.scriptObject())) unbindObjectVariables(runtime, *object);
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling())
        unbindVariables(runtime, *child);
}

}  // namespace lumio
