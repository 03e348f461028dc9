/*
 * Answers questions about the tree by going from a script object to its bound node, following the
 * node links, and turning the node found back into its script object. A missing node or script
 * object reads as null, or as 0 for a count, and raises nothing.
 */
#include "player/vm/NodeDisplayAccess.h"

#include "display/list/SObject.h"
#include "player/vm/DisplayObjectObject.h"

namespace lumio {

namespace {

// The node a display object's native half is bound to, or null.
SObject* boundNodeOf(vexcore::ScriptObject* object) {
    vexcore::DisplayObjectObject* display = vexcore::DisplayObjectObject::fromObject(object);
    return display != nullptr ? display->node() : nullptr;
}

vexcore::ScriptObject* scriptObjectOfNode(const SObject* node) {
    return node != nullptr ? static_cast<vexcore::ScriptObject*>(node->scriptObject()) : nullptr;
}

}  // namespace

bool NodeDisplayAccess::isDisplayObject(vexcore::ScriptObject* object) {
    return vexcore::DisplayObjectObject::fromObject(object) != nullptr;
}

bool NodeDisplayAccess::isStage(vexcore::ScriptObject* object) {
    // The null test matters while the root has no script object: null would otherwise equal null
    // and count as the stage.
    return object != nullptr && object == scriptObjectOfNode(&stageRoot_);
}

vexcore::ScriptObject* NodeDisplayAccess::parentOf(vexcore::ScriptObject* displayObject) {
    const SObject* node = boundNodeOf(displayObject);
    return node != nullptr ? scriptObjectOfNode(node->parent()) : nullptr;
}

vexcore::ScriptObject* NodeDisplayAccess::stageOf(vexcore::ScriptObject* displayObject) {
    // The climb starts at the node itself, so the stage is its own stage; a detached subtree runs
    // off its top and gives null.
    const SObject* node = boundNodeOf(displayObject);
    while (node != nullptr && node != &stageRoot_) node = node->parent();
    return node != nullptr ? scriptObjectOfNode(node) : nullptr;
}

DisplayList* NodeDisplayAccess::displayListOf(vexcore::ScriptObject* displayObject) {
    return displayList_ != nullptr && stageOf(displayObject) != nullptr ? displayList_ : nullptr;
}

int32_t NodeDisplayAccess::childCount(vexcore::ScriptObject* displayObject) {
    const SObject* node = boundNodeOf(displayObject);
    int32_t count = 0;
    for (const SObject* child = node != nullptr ? node->firstChild() : nullptr; child != nullptr;
         child = child->nextSibling()) {
        ++count;
    }
    return count;
}

vexcore::ScriptObject* NodeDisplayAccess::childAt(vexcore::ScriptObject* displayObject, int32_t index) {
    const SObject* node = boundNodeOf(displayObject);
    const SObject* child = node != nullptr ? node->firstChild() : nullptr;
    // Index 2 takes two steps from the first child; an index past the end runs out of siblings and
    // gives null.
    for (int32_t i = 0; child != nullptr && i < index; ++i) child = child->nextSibling();
    return scriptObjectOfNode(child);
}

}  // namespace lumio
