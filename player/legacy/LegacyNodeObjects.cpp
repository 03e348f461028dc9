/*
 * Gives button and video nodes their legacy script objects and finds the node again from such an
 * object. nodeObjectOf makes the object on first use and links the two: the node holds the object,
 * and the object refers back weakly. nodeOfObject accepts the pair only when both links agree and
 * the node is on the display list. An object built through constructNodeObject gets the same kind
 * and properties but no node.
 */
#include "player/legacy/LegacyNodeObjects.h"

#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyButtonNatives.h"
#include "player/legacy/natives/LegacyVideoNatives.h"
#include "player/movie/CharacterRecord.h"

namespace lumio {

namespace {

// What a node with an object of its own makes of it: the class and kind of its object and the native
// properties the class's constructor installs (the names "a\0b\0\0" from firstIndex).
struct NodeObjectClass {
    CharacterKind character;
    ScriptObjectKind kind;
    const char* className;
    const char* names;
    NativeDispatcher dispatcher;
    int32_t firstIndex;
};

// Each list of names ends with the written \0 plus the literal's own terminator; without the
// written one, a reader looking for the empty last name would run past the text.
constexpr NodeObjectClass kNodeObjectClasses[] = {
    {CharacterKind::Button, ScriptObjectKind::kButton, "Button", "tabIndex\0", legacyButtonNative,
     static_cast<int32_t>(LegacyButtonMethod::kGetTabIndex)},
    {CharacterKind::Video, ScriptObjectKind::kVideo, "Video", "width\0height\0smoothing\0deblocking\0",
     legacyVideoNative, static_cast<int32_t>(LegacyVideoMethod::kGetWidth)},
};

const NodeObjectClass* classOfNode(const SObject& node) {
    for (const NodeObjectClass& each : kNodeObjectClasses)
        if (static_cast<int32_t>(each.character) == node.kind()) return &each;
    return nullptr;
}

const NodeObjectClass* classOfKind(ScriptObjectKind kind) {
    for (const NodeObjectClass& each : kNodeObjectClasses)
        if (each.kind == kind) return &each;
    return nullptr;
}

// The object becomes of the class's kind, with its native properties.
void becomeNodeObject(LegacyRuntime& runtime, ScriptObject& object, const NodeObjectClass& type) {
    object.setKind(static_cast<uint8_t>(type.kind));
    (void)object.addNativeProperties(type.names, type.dispatcher, type.firstIndex);
    runtime.nativeInstanceCreated(object);
}

}  // namespace

bool hasOwnNodeObject(const SObject& node) { return classOfNode(node) != nullptr; }

ScriptObject* nodeObjectOf(LegacyRuntime& runtime, SObject& node) {
    const NodeObjectClass* type = classOfNode(node);
    if (type == nullptr || node.has(SObjectFlag::ScriptMovie)) return nullptr;
    // A script object of another type gives null and is left in place.
    if (node.scriptObject() != nullptr) return dynamic_cast<ScriptObject*>(node.scriptObject());
    ScriptObject* object = runtime.newPlainObject();
    if (object == nullptr) return nullptr;
    (void)runtime.setClassByName(*object, type->className, 0);
    // The result of the class lookup is ignored, so the object gets its kind and properties either
    // way.
    becomeNodeObject(runtime, *object, *type);
    // The object knows its node weakly, so that it never keeps a collected node alive.
    object->setNativeDataGC(runtime.gc().getWeakRef(&node));
    node.setScriptObject(object);
    return object;
}

SObject* nodeOfObject(LegacyRuntime& runtime, const ScriptObject& object) {
    if (classOfKind(object.kind()) == nullptr) return nullptr;
    // The kind check above is what allows this cast. constructNodeObject links no node to its
    // object, hence the null test.
    const auto* link = static_cast<const pelgc::GCWeakRef*>(object.getNativeData());
    SObject* node = link != nullptr ? link->get<SObject>() : nullptr;
    // Teardown drops the node's object; a node outside the runtime's display list is not its own.
    if (node == nullptr || node->scriptObject() != &object) return nullptr;
    const SObject* root = runtime.displayListRoot();
    return root != nullptr && node != root && displayListOf(node) == root ? node : nullptr;
}

SObject* builtinPropertyNode(LegacyRuntime& runtime, ScriptObject& object) {
    if (ScriptThread* timeline = object.getClip()) return clipNode(*timeline);
    // A video answers null here, even where nodeOfObject would find its node.
    return object.kind() == ScriptObjectKind::kButton ? nodeOfObject(runtime, object) : nullptr;
}

void constructNodeObject(NativeCallRecord& call, ScriptObjectKind kind) {
    ScriptObject* self = call.thisObject();
    const NodeObjectClass* type = classOfKind(kind);
    // A call that is not constructing, or one on an object that is not plain, changes nothing and
    // reports nothing.
    if (!call.constructing || self == nullptr || type == nullptr || !self->isPlainGenericObject()) return;
    becomeNodeObject(*call.runtime, *self, *type);
}

SObject* liveNodeOfCall(NativeCallRecord& call, ScriptObjectKind kind) {
    // Converting arguments can run script that removes the clip or the node, so the node is looked
    // up after that and not before. A call without a thread skips only this first test.
    if (call.thread != nullptr && call.runtime->clipRemoved(*call.thread)) return nullptr;
    ScriptObject* self = toScriptObject(*call.runtime, call.thisValue);
    if (self == nullptr || self->kind() != kind) return nullptr;
    return nodeOfObject(*call.runtime, *self);
}

}  // namespace lumio
