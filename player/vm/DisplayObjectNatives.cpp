// The native members of lumio.display::DisplayObject and the node binding of DisplayObjectObject.
#include "api_glue.h"
#include "display/list/SObject.h"
#include "player/vm/DisplayObjectObject.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

DisplayObjectObject* displayObjectOfNode(const lumio::SObject* node) {
    if (node == nullptr) return nullptr;
    return DisplayObjectObject::fromObject(static_cast<ScriptObject*>(node->scriptObject()));
}

}  // namespace

// Takes the instance table from the class being constructed, so an instance of a subclass that
// shares this procedure still gets the subclass's own traits and prototype.
ScriptObject* DisplayObjectObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) DisplayObjectObject(instances, classObject->prototypePtr());
}

bool DisplayObjectObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The object's own two members are traced at cursor 0 only; the base receives the cursor at
    // any value, and its answer is the one returned.
    if (cursor == 0) {
        node_.trace(gc);
        metaData_.trace(gc);
    }
    return EventDispatcherObject::trace(gc, cursor);
}

// Sets both directions together, because displayObjectOfNode relies on the way back from node to
// object. Earlier links of either side are not undone, so the caller checks first that both are
// free.
void DisplayObjectObject::bindNode(lumio::SObject& node) {
    node_ = &node;
    node.setScriptObject(this);
}

ClassClosure* DisplayObject_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &DisplayObjectObject::createInstance);
    // createInstance hands the class's prototype to each new instance, so it must exist before the
    // class is returned for use.
    classObject->createPlainPrototype();
    return classObject;
}

// The node the timeline is constructing this object for; otherwise a node of the object's own.
void DisplayObject_bindNode(MethodEnv* env, DisplayObjectObject* self) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    // An object that already has a node keeps it, so a repeated call changes nothing.
    if (core == nullptr || self->node() != nullptr) return;
    lumio::SObject* constructing = core->constructingNode();
    // The node goes to the first object that claims it. If that object's constructor creates
    // another display object while this node is still set, scriptObject() is no longer null and
    // the second one goes on to get its own node.
    if (constructing != nullptr && constructing->scriptObject() == nullptr) {
        self->bindNode(*constructing);
        return;
    }
    // A class bound to a character (or derived from one) shows that character; others stand on the
    // placeholder sprite of the running code's movie.
    auto* toplevel = static_cast<lumio::PlayerToplevel*>(env->toplevel());
    lumio::CharacterRecord* character =
        toplevel->findCharacterForClass(self->traits(), lumio::ToplevelMovieList::kAnyKind);
    const auto* context = dynamic_cast<const lumio::PlayerCodeContext*>(core->codeContext());
    (void)core->createNativeDisplayObject(*self, character, context != nullptr ? context->movie() : nullptr);
}

String* DisplayObject_get_name(MethodEnv* env, DisplayObjectObject* self) {
    const lumio::SObject* node = self->node();
    if (node == nullptr) return nullptr;
    // The length is in bytes, not characters: a name of the single letter "é" passes 2.
    return env->core()->newStringUTF8(node->name.c_str(), static_cast<int32_t>(node->name.size()));
}

// Null stands for three cases: no node, no parent node, or a parent node without a display object.
Atom DisplayObject_get_parent(MethodEnv* /*env*/, DisplayObjectObject* self) {
    const lumio::SObject* node = self->node();
    DisplayObjectObject* parent = displayObjectOfNode(node != nullptr ? node->parent() : nullptr);
    return parent != nullptr ? parent->toAtom() : kNullObjectAtom;
}

Atom DisplayObject_get_metaData(MethodEnv* /*env*/, DisplayObjectObject* self) {
    return self->metaData() != nullptr ? self->metaData()->toAtom() : kNullObjectAtom;
}

void DisplayObject_set_metaData(MethodEnv* /*env*/, DisplayObjectObject* self, Atom value) {
    // A value that is not an object, such as a number, clears what was stored.
    self->setMetaData(isObjectAtom(value) ? atomObject(value) : nullptr);
}

}  // namespace vexcore
