/*
 * Walks the display tree for legacy lookups: up through parents to a root, down one step to a
 * named child, and across the levels directly under the display list's root node. A security
 * context bounds the upward walks, through one helper that supplies its root and container to both
 * the root and the parent lookup. The last functions lead from a node or its timeline to the
 * script object that stands for it. No state is kept here: results are pointers to nodes and
 * objects held elsewhere.
 */
#include "player/legacy/LegacyClipTree.h"

#include <cstring>

#include "display/list/SObject.h"
#include "net/security/SecurityContext.h"
#include "base/text/CText.h"
#include "player/legacy/LegacyLevelNames.h"
#include "player/legacy/LegacyNodeObjects.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// The lock-root flag counts for movies from this version on.
constexpr int32_t kFirstLockRootVersion = 7;

bool isNamedByPaths(int32_t kind) {
    switch (static_cast<CharacterKind>(kind)) {
        case CharacterKind::Button:
        case CharacterKind::Sprite:
        case CharacterKind::EditText:
        case CharacterKind::LoadedMovieRoot: return true;
        default: return false;
    }
}

}  // namespace

SObject* clipNode(ScriptThread& timeline) { return timeline.rootObject(); }

ScriptThread* nodeTimeline(const SObject& node) { return dynamic_cast<ScriptThread*>(node.timeline()); }

int32_t nodeMovieVersion(const SObject& node) { return node.timeline() != nullptr ? node.lmvVersion() : -1; }

const SObject* displayListOf(const SObject* node) {
    if (node == nullptr) return nullptr;
    while (node->parent() != nullptr) node = node->parent();
    return node;
}

SecurityRoot securityRootAndContainer(LegacyRuntime& runtime, SecurityContext* context) {
    SecurityRoot found;
    found.root = runtime.securityContextRoot(context);
    // A root that is itself parentless also falls back to the display list's root node.
    found.container = found.root != nullptr && found.root->parent() != nullptr ? found.root->parent()
                                                                                : runtime.displayListRoot();
    return found;
}

SObject* rootClipOf(LegacyRuntime& runtime, SObject& node, SecurityContext* context) {
    const SObject* container = securityRootAndContainer(runtime, context).container;
    const bool lockRootsCount = !runtime.lockRootOverridden();
    SObject* at = &node;
    // A node outside the container's subtree never meets it, so the walk then ends at the topmost
    // ancestor.
    while (at->parent() != nullptr && at->parent() != container) {
        // The starting node is tested too, so a lock-root clip is its own root. In a version 6
        // movie the flag is passed over, and a node without a timeline reports -1 and cannot stop
        // the walk either.
        if (lockRootsCount && at->has(SObjectFlag::RootBoundary) && nodeMovieVersion(*at) >= kFirstLockRootVersion)
            break;
        at = at->parent();
    }
    return at;
}

SObject* parentClipOf(LegacyRuntime& runtime, SObject& node, SecurityContext* context) {
    // Tested before the parent is read: the security root's parent is the container, which must
    // not be handed out even when it has a timeline.
    if (&node == securityRootAndContainer(runtime, context).root) return nullptr;
    SObject* parent = node.parent();
    return parent != nullptr && nodeTimeline(*parent) != nullptr ? parent : nullptr;
}

SObject* childClipNamed(LegacyRuntime& runtime, SObject& node, const char* name) {
    const bool caseSensitive = runtime.namesCaseSensitive();
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        // A parked clip must not hide a live sibling of the same name further on; among live
        // duplicates the first in sibling order wins.
        if (!isNamedByPaths(child->kind()) || child->has(SObjectFlag::ParkedForUnload)) continue;
        const char* childName = child->name.c_str();
        if (equalsWithCase(childName, name, caseSensitive ? 1 : 0)) return child;
    }
    return nullptr;
}

SObject* levelMovieNode(LegacyRuntime& runtime, int32_t level) {
    if (level < 0 || runtime.levelAccessDenied()) return nullptr;
    if (level > kHighestLevelWithoutPrivilege) {
        const SecurityContext* context = runtime.currentSecurityContext();
        // Having no current context counts as having no privilege.
        if (context == nullptr || !context->isPrivileged()) return nullptr;
    }
    SObject* list = runtime.displayListRoot();
    for (SObject* child = list != nullptr ? list->firstChild() : nullptr; child != nullptr; child = child->nextSibling()) {
        // A level is the depth of a direct child; a node at that depth without a clip timeline is
        // passed over and the search goes on.
        if (child->depth == level && nodeTimeline(*child) != nullptr) return child;
    }
    return nullptr;
}

void detachClipObject(ScriptThread& timeline) {
    SObject* node = clipNode(timeline);
    auto* object = node != nullptr ? dynamic_cast<ScriptClipObject*>(node->scriptObject()) : nullptr;
    // The object is let go only while it still refers to this timeline, so one that already serves
    // another stays attached.
    if (object != nullptr && object->getClip() == &timeline) object->detachClip();
}

bool isFailedMovieNode(const SObject& node) {
    return node.kind() == SObject::kLoadedMovieRootKind && timelineRootedAt(node) == nullptr;
}

ScriptObject* clipObjectOfNode(LegacyRuntime& runtime, SObject& node) {
    // A button or a video shows its parent's timeline but has an object of its own; a failed load's
    // node has none (its parent's object is not its own).
    if (hasOwnNodeObject(node)) return nodeObjectOf(runtime, node);
    if (isFailedMovieNode(node)) return nullptr;
    if (ScriptThread* timeline = nodeTimeline(node)) return runtime.legacyObjectOf(*timeline);
    // Without a timeline only an object already attached to the node is returned; none is made
    // here.
    return dynamic_cast<ScriptObject*>(node.scriptObject());
}

}  // namespace lumio
