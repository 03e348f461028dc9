// The native members of lumio.display::DisplayObjectContainer: the children of a node by index, the
// input switches of the subtree and the objects under a point. Every check runs before anything
// changes; the tree's own operations (ChildList) do the moves and raise the tree events.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "api_glue.h"
#include "display/list/ChildIndex.h"
#include "display/list/ChildList.h"
#include "display/list/LegacyBooleanProperty.h"
#include "display/list/NodeHost.h"
#include "display/list/SObject.h"
#include "platform/gc/GCRoot.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/events/DisplayAccess.h"
#include "player/movie/display/NodeGeometry.h"
#include "api/display/ContainerChildren.h"
#include "api/display/DisplayObjectObject.h"
#include "api/display/MovieClipObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/geom/ScriptGeometryValues.h"
#include "api/display/StageObject.h"
#include "api/display/VEX1MovieObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The content version from which a VEX1 movie may not move within the display list.
constexpr int32_t kVex1MoveLockVersion = 10;

// removeChildren's default end: up to the last child.
constexpr int32_t kChildrenToEnd = 2147483647;

DisplayObjectObject* containerChildObject(const lumio::SObject* node) {
    if (node == nullptr) return nullptr;
    return DisplayObjectObject::fromObject(static_cast<ScriptObject*>(node->scriptObject()));
}

// The container's node; null for a container without one (it then has no children).
lumio::SObject* containerNode(ScriptObject* self) {
    DisplayObjectObject* object = DisplayObjectObject::fromObject(self);
    return object != nullptr ? object->node() : nullptr;
}

// A display object argument; TypeError 2007 naming the parameter when it is null.
DisplayObjectObject& requireDisplayObject(Toplevel& toplevel, Atom value, const char* parameterName) {
    DisplayObjectObject* object = isObjectAtom(value) ? DisplayObjectObject::fromObject(atomObject(value)) : nullptr;
    if (object == nullptr) lumio::native::checkNull(toplevel, nullptr, parameterName);
    return *object;
}

[[noreturn]] void throwNotAChild(Toplevel& toplevel) {
    toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::SuppliedDisplayObjectChildCaller));
}

// The child's position in the container's list; ArgumentError 2025 when it is not there.
int32_t requireChildIndex(Toplevel& toplevel, lumio::SObject* parent, const DisplayObjectObject& child) {
    const lumio::SObject* node = child.node();
    if (parent == nullptr || node == nullptr || node->parent() != parent) throwNotAChild(toplevel);
    const int64_t index = lumio::ChildIndex::indexOf(*parent, *node);
    if (index < 0) throwNotAChild(toplevel);
    return static_cast<int32_t>(index);
}

// Whether the running code may reach the sandbox of owner (a child, or the container whose children
// are asked for): the security context of the movie it belongs to.
bool childrenAccessible(Toplevel& toplevel, ScriptObject* owner) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(toplevel.core());
    if (core == nullptr) return false;
    const lumio::SecurityContext& caller = lumio::native::securityContext(toplevel);
    lumio::DisplayAccess* display = core->eventHost().display();
    const lumio::SecurityContext* children =
        display != nullptr ? display->securityContextOf(owner) : &core->securityContext();
    return lumio::SecurityContext::canAccess(caller, children, false);
}

// The shared steps of addChild and addChildAt (index null: append): the argument checks in their
// order, then the insertion, which raises the tree events.
Atom insertChild(MethodEnv* env, ScriptObject* self, Atom childValue, const int32_t* index) {
    Toplevel& toplevel = *env->toplevel();
    DisplayObjectObject& child = requireDisplayObject(toplevel, childValue, "child");
    if (vexcore::StageObject::fromObject(&child) != nullptr) {
        toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::StageObjectCannotAdded));
    }
    if (&child == self) toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::ObjectCannotAddedChild));
    lumio::SObject* parent = containerNode(self);
    lumio::SObject* node = child.node();
    // A legacy movie shown in newer content stays where it was placed.
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    if (dynamic_cast<VEX1MovieObject*>(&child) != nullptr && node != nullptr && node->parent() != nullptr &&
        core != nullptr && core->owner().rootContentVersion() >= kVex1MoveLockVersion) {
        toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::IllegalMoveVEX1Content));
    }
    int64_t position = 0;
    if (index == nullptr) {
        position = parent != nullptr ? lumio::ChildIndex::count(*parent) : 0;
    } else {
        // Index 0 is always accepted; the count itself appends.
        position = *index;
        const int64_t count = parent != nullptr ? lumio::ChildIndex::count(*parent) : 0;
        if (position != 0 && (position < 0 || position > count)) {
            toplevel.throwRangeError(ErrorId::IndexOutOfBounds);
        }
    }
    for (const lumio::SObject* ancestor = parent != nullptr ? parent->parent() : nullptr; ancestor != nullptr;
         ancestor = ancestor->parent()) {
        if (ancestor == node) toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::ObjectCannotAddedChildOne));
    }
    if (parent != nullptr && node != nullptr) lumio::ChildList::addChildAt(*node, *parent, position, true);
    return childValue;
}

// Takes a child out of its container with the tree events.
void detachChild(lumio::SObject& node) { lumio::ChildList::removeChild(node, true); }

// The name as the node keeps it.
std::string containerNameText(String* name) {
    const StringUtf8Buffer text(name);
    return {text.data(), static_cast<std::size_t>(text.length())};
}

// The objects of the container's subtree whose drawn content covers a stage point, from the lowest
// to the topmost (null: TypeError 2007). The point's coordinates are cut to whole pixels.
std::vector<DisplayObjectObject*> objectsUnderPoint(Toplevel& toplevel, ScriptObject* self, Atom point) {
    if (!isObjectAtom(point) || isNullAtom(point)) lumio::native::checkNull(toplevel, nullptr, "point");
    lumio::SObject* node = containerNode(self);
    if (node == nullptr) return {};
    ScriptObject* given = atomObject(point);
    const lumio::SPOINT at{
        lumio::script_geometry::twipsTruncated(std::trunc(lumio::script_geometry::numberField(given, 0))),
        lumio::script_geometry::twipsTruncated(std::trunc(lumio::script_geometry::numberField(given, 1)))};
    std::vector<lumio::SObject*> hits;
    (void)lumio::node_geometry::shapesAtStagePoint(*node, at, &hits);
    std::vector<DisplayObjectObject*> objects;
    for (lumio::SObject* hit : hits) {
        if (DisplayObjectObject* object = DisplayObjectObject::ofNode(hit)) objects.push_back(object);
    }
    return objects;
}

}  // namespace

DisplayObjectObject* containerChildAt(Toplevel& toplevel, ScriptObject* container, int32_t index) {
    lumio::SObject* parent = containerNode(container);
    const int64_t count = parent != nullptr ? lumio::ChildIndex::count(*parent) : 0;
    if (index < 0 || index >= count) toplevel.throwRangeError(ErrorId::IndexOutOfBounds);
    return containerChildObject(lumio::ChildIndex::at(*parent, index));
}

int32_t DisplayObjectContainer_get_numChildren(MethodEnv* /*env*/, ScriptObject* self) {
    lumio::SObject* parent = containerNode(self);
    return parent != nullptr ? static_cast<int32_t>(lumio::ChildIndex::count(*parent)) : 0;
}

Atom DisplayObjectContainer_addChild(MethodEnv* env, ScriptObject* self, Atom child) {
    return insertChild(env, self, child, nullptr);
}

Atom DisplayObjectContainer_addChildAt(MethodEnv* env, ScriptObject* self, Atom child, int32_t index) {
    return insertChild(env, self, child, &index);
}

Atom DisplayObjectContainer_removeChild(MethodEnv* env, ScriptObject* self, Atom childValue) {
    Toplevel& toplevel = *env->toplevel();
    DisplayObjectObject& child = requireDisplayObject(toplevel, childValue, "child");
    lumio::SObject* node = child.node();
    if (node == nullptr || node->parent() == nullptr || node->parent() != containerNode(self)) {
        throwNotAChild(toplevel);
    }
    detachChild(*node);
    return childValue;
}

Atom DisplayObjectContainer_removeChildAt(MethodEnv* env, ScriptObject* self, int32_t index) {
    Toplevel& toplevel = *env->toplevel();
    DisplayObjectObject* child = containerChildAt(toplevel, self, index);
    // A child without a script object stays where it is.
    if (child == nullptr || !childrenAccessible(toplevel, child)) return kNullObjectAtom;
    detachChild(*child->node());
    return child->toAtom();
}

void DisplayObjectContainer_removeChildren(MethodEnv* env, ScriptObject* self, int32_t beginIndex,
                                           int32_t endIndex) {
    Toplevel& toplevel = *env->toplevel();
    if (beginIndex < 0 || endIndex < 0 || endIndex < beginIndex) toplevel.throwRangeError(ErrorId::IndexOutOfBounds);
    lumio::SObject* parent = containerNode(self);
    const int64_t count = parent != nullptr ? lumio::ChildIndex::count(*parent) : 0;
    if (endIndex != kChildrenToEnd && endIndex > count - 1) toplevel.throwRangeError(ErrorId::IndexOutOfBounds);
    if (parent == nullptr) return;
    // Collect first: the removal handlers may change the list while the nodes go. The root keeps the
    // collected nodes alive until the last is removed.
    std::vector<lumio::SObject*> collected;
    int32_t position = 0;
    for (lumio::SObject* child = parent->firstChild(); child != nullptr && position <= endIndex;
         child = child->nextSibling(), ++position) {
        if (position >= beginIndex) collected.push_back(child);
    }
    const pelgc::GCRoot held(&parent->host().gc(), collected.data(), collected.size() * sizeof(lumio::SObject*));
    for (lumio::SObject* node : collected) detachChild(*node);
}

Atom DisplayObjectContainer_getChildAt(MethodEnv* env, ScriptObject* self, int32_t index) {
    Toplevel& toplevel = *env->toplevel();
    DisplayObjectObject* child = containerChildAt(toplevel, self, index);
    if (child == nullptr || !childrenAccessible(toplevel, child)) return kNullObjectAtom;
    return child->toAtom();
}

int32_t DisplayObjectContainer_getChildIndex(MethodEnv* env, ScriptObject* self, Atom childValue) {
    Toplevel& toplevel = *env->toplevel();
    const DisplayObjectObject& child = requireDisplayObject(toplevel, childValue, "child");
    return requireChildIndex(toplevel, containerNode(self), child);
}

void DisplayObjectContainer_setChildIndex(MethodEnv* env, ScriptObject* self, Atom childValue, int32_t index) {
    Toplevel& toplevel = *env->toplevel();
    const DisplayObjectObject& child = requireDisplayObject(toplevel, childValue, "child");
    lumio::SObject* parent = containerNode(self);
    const int64_t count = parent != nullptr ? lumio::ChildIndex::count(*parent) : 0;
    if (index < 0 || index >= count) toplevel.throwRangeError(ErrorId::IndexOutOfBounds);
    const int32_t current = requireChildIndex(toplevel, parent, child);
    if (current == index) return;
    lumio::ChildList::addChildAt(*child.node(), *parent, index, true);
}

Atom DisplayObjectContainer_getChildByName(MethodEnv* env, ScriptObject* self, String* name) {
    Toplevel& toplevel = *env->toplevel();
    lumio::native::checkNull(toplevel, name, "name");
    const lumio::SObject* parent = containerNode(self);
    if (parent == nullptr) return kNullObjectAtom;
    const std::string wanted = containerNameText(name);
    for (const lumio::SObject* child = parent->firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child->name != wanted) continue;
        DisplayObjectObject* found = containerChildObject(child);
        return found != nullptr && childrenAccessible(toplevel, found) ? found->toAtom() : kNullObjectAtom;
    }
    return kNullObjectAtom;
}

bool DisplayObjectContainer_contains(MethodEnv* env, ScriptObject* self, Atom childValue) {
    const DisplayObjectObject& child = requireDisplayObject(*env->toplevel(), childValue, "child");
    const lumio::SObject* container = containerNode(self);
    // A container contains itself.
    for (const lumio::SObject* node = child.node(); node != nullptr; node = node->parent()) {
        if (node == container) return true;
    }
    return false;
}

void DisplayObjectContainer_swapChildrenAt(MethodEnv* env, ScriptObject* self, int32_t index1, int32_t index2) {
    Toplevel& toplevel = *env->toplevel();
    DisplayObjectObject* first = containerChildAt(toplevel, self, index1);
    DisplayObjectObject* second = containerChildAt(toplevel, self, index2);
    if (first == nullptr || second == nullptr) return;
    lumio::SObject& parent = *containerNode(self);
    lumio::ChildList::addChildAt(*first->node(), parent, index2, true);
    lumio::ChildList::addChildAt(*second->node(), parent, index1, true);
}

void DisplayObjectContainer_swapChildren(MethodEnv* env, ScriptObject* self, Atom child1, Atom child2) {
    Toplevel& toplevel = *env->toplevel();
    const DisplayObjectObject& first = requireDisplayObject(toplevel, child1, "child");
    const DisplayObjectObject& second = requireDisplayObject(toplevel, child2, "child");
    lumio::SObject* parent = containerNode(self);
    const int32_t index1 = requireChildIndex(toplevel, parent, first);
    const int32_t index2 = requireChildIndex(toplevel, parent, second);
    lumio::ChildList::addChildAt(*first.node(), *parent, index2, true);
    lumio::ChildList::addChildAt(*second.node(), *parent, index1, true);
}

Atom DisplayObjectContainer_getObjectsUnderPoint(MethodEnv* env, ScriptObject* self, Atom point) {
    Toplevel& toplevel = *env->toplevel();
    const std::vector<DisplayObjectObject*> found = objectsUnderPoint(toplevel, self, point);
    // Only what the running code may access.
    std::vector<Atom> values;
    if (childrenAccessible(toplevel, self)) {
        for (DisplayObjectObject* object : found) values.push_back(object->toAtom());
    }
    return toplevel.newArray(values.data(), static_cast<int32_t>(values.size()))->toAtom();
}

bool DisplayObjectContainer_areInaccessibleObjectsUnderPoint(MethodEnv* env, ScriptObject* self, Atom point) {
    Toplevel& toplevel = *env->toplevel();
    return !objectsUnderPoint(toplevel, self, point).empty() && !childrenAccessible(toplevel, self);
}

bool DisplayObjectContainer_get_mouseChildren(MethodEnv* /*env*/, ScriptObject* self) {
    const DisplayObjectObject* object = DisplayObjectObject::fromObject(self);
    return object != nullptr && (object->displayFlags() & DisplayObjectObject::kMouseChildren) != 0;
}

void DisplayObjectContainer_set_mouseChildren(MethodEnv* /*env*/, ScriptObject* self, bool value) {
    if (DisplayObjectObject* object = DisplayObjectObject::fromObject(self)) {
        object->setDisplayFlag(DisplayObjectObject::kMouseChildren, value);
    }
}

bool DisplayObjectContainer_get_tabChildren(MethodEnv* /*env*/, ScriptObject* self) {
    const lumio::SObject* node = containerNode(self);
    return node == nullptr || lumio::legacyBooleanOr(*node, lumio::LegacyBooleanProperty::TabChildren, true);
}

void DisplayObjectContainer_set_tabChildren(MethodEnv* env, ScriptObject* self, bool value) {
    lumio::SObject* node = containerNode(self);
    if (node == nullptr) return;
    const bool old = lumio::legacyBooleanOr(*node, lumio::LegacyBooleanProperty::TabChildren, true);
    lumio::setLegacyBoolean(*node, lumio::LegacyBooleanProperty::TabChildren, value);
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    if (value == old || core == nullptr) return;
    (void)DisplayObjectObject::fromObject(self)->dispatchSimpleEvent(
        core->constantString(lumio::ConstantString::TabChildrenChange), true, false);
}

// Every reachable MovieClip of the subtree stops, children before their parent; the walk keeps its
// own stack of child positions and skips what the running code may not access.
void DisplayObjectContainer_stopAllMovieClips(MethodEnv* env, ScriptObject* self) {
    Toplevel& toplevel = *env->toplevel();
    const bool accessible = childrenAccessible(toplevel, self);
    lumio::SObject* root = containerNode(self);
    if (root == nullptr) return;
    std::vector<int32_t> positions{0};
    lumio::SObject* current = root;
    while (!positions.empty() && current != nullptr) {
        const int32_t position = positions.back();
        positions.pop_back();
        if (position >= lumio::ChildIndex::count(*current)) {
            if (auto* clip = dynamic_cast<MovieClipObject*>(containerChildObject(current))) clip->stop();
            current = current == root ? nullptr : current->parent();
            continue;
        }
        positions.push_back(position + 1);
        lumio::SObject* child = lumio::ChildIndex::at(*current, position);
        DisplayObjectObject* childObject = containerChildObject(child);
        if (childObject != nullptr && accessible && child->firstChild() != nullptr) {
            positions.push_back(0);
            current = child;
        } else if (auto* clip = dynamic_cast<MovieClipObject*>(childObject)) {
            clip->stop();
        }
    }
}

}  // namespace vexcore
