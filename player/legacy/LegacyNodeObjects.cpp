#include "player/legacy/LegacyNodeObjects.h"

#include "display/list/SObject.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/movie/CharacterRecord.h"

namespace lumio {

namespace {

// The first node at or below from (children before siblings) whose script object is object.
SObject* findHolder(SObject* from, const pelgc::RCObject* object) {
    for (SObject* node = from; node != nullptr; node = node->nextSibling()) {
        if (node->scriptObject() == object) return node;
        if (SObject* below = findHolder(node->firstChild(), object)) return below;
    }
    return nullptr;
}

}  // namespace

bool hasOwnNodeObject(const SObject& node) {
    const auto kind = static_cast<CharacterKind>(node.kind());
    return kind == CharacterKind::Button || kind == CharacterKind::Video;
}

ScriptObject* nodeObjectOf(LegacyRuntime& runtime, SObject& node) {
    if (!hasOwnNodeObject(node) || node.has(SObjectFlag::ScriptMovie)) return nullptr;
    if (node.scriptObject() != nullptr) return dynamic_cast<ScriptObject*>(node.scriptObject());
    ScriptObject* object = runtime.newPlainObject();
    if (object != nullptr) node.setScriptObject(object);
    return object;
}

SObject* nodeOfObject(LegacyRuntime& runtime, const ScriptObject& object) {
    SObject* root = runtime.displayListRoot();
    return root != nullptr ? findHolder(root->firstChild(), &object) : nullptr;
}

void constructNodeObject(NativeCallRecord& call, ScriptObjectKind kind, const char* names, NativeDispatcher dispatcher,
                         int32_t firstIndex) {
    ScriptObject* self = call.thisObject();
    if (!call.constructing || self == nullptr || !self->isPlainGenericObject()) return;
    self->setKind(static_cast<uint8_t>(kind));
    (void)self->addNativeProperties(names, dispatcher, firstIndex);
    call.runtime->nativeInstanceCreated(*self);
}

SObject* liveNodeOfCall(NativeCallRecord& call, ScriptObjectKind kind) {
    if (call.thread != nullptr && call.runtime->clipRemoved(*call.thread)) return nullptr;
    ScriptObject* self = toScriptObject(*call.runtime, call.thisValue);
    if (self == nullptr || self->kind() != kind) return nullptr;
    return nodeOfObject(*call.runtime, *self);
}

}  // namespace lumio
