// The native members of lumio.display::DisplayObjectContainer: the children of a node by index.
#include "api_glue.h"
#include "display/list/SObject.h"
#include "player/vm/DisplayObjectObject.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

// A node with no script object, or with one that is not a display object, gives null here, just as
// a null node does.
DisplayObjectObject* containerChildObject(const lumio::SObject* node) {
    if (node == nullptr) return nullptr;
    return DisplayObjectObject::fromObject(static_cast<ScriptObject*>(node->scriptObject()));
}

}  // namespace

// Walks the whole sibling chain on each call and counts nodes, including those without a script
// object, so getChildAt may answer null for an index below this count.
int32_t DisplayObjectContainer_get_numChildren(MethodEnv* /*env*/, ScriptObject* self) {
    DisplayObjectObject* object = DisplayObjectObject::fromObject(self);
    if (object == nullptr || object->node() == nullptr) return 0;
    int32_t count = 0;
    for (const lumio::SObject* child = object->node()->firstChild(); child != nullptr; child = child->nextSibling())
        ++count;
    return count;
}

Atom DisplayObjectContainer_getChildAt(MethodEnv* /*env*/, ScriptObject* self, int32_t index) {
    DisplayObjectObject* object = DisplayObjectObject::fromObject(self);
    if (object == nullptr || object->node() == nullptr || index < 0) return kNullObjectAtom;
    const lumio::SObject* child = object->node()->firstChild();
    // Running off the chain ends the loop with child null. With two children and index 2, child
    // goes from the first to the second to null, and the answer is null.
    for (int32_t i = 0; child != nullptr && i < index; ++i) child = child->nextSibling();
    DisplayObjectObject* found = containerChildObject(child);
    return found != nullptr ? found->toAtom() : kNullObjectAtom;
}

}  // namespace vexcore
