/*
 * Answers questions about script display objects by going to the node each is bound to, walking
 * the node tree, and turning the nodes found back into script objects. An object without a node,
 * or a node without a script object of the newer kind, gives null, 0 or false instead of an error.
 * The same upward walk finds security contexts, the stage and the enclosing loaded movie. Loader
 * levels all end in levelOfRoot, which fills in the caller's record from a movie's root.
 */
#include "api/display/NodeDisplayAccess.h"

#include "display/list/ChildIndex.h"
#include "display/list/SObject.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/display/NodeGeometry.h"
#include "player/movie/CharacterRecord.h"
#include "api/display/DisplayObjectObject.h"
#include "api/display/LoaderInfoObject.h"
#include "api/display/LoaderMovies.h"
#include "api/display/LoaderObject.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/RootLoaderInfo.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Traits.h"

namespace lumio {

namespace {

// The node a display object's native half is bound to, or null.
SObject* boundNodeOf(vexcore::ScriptObject* object) {
    vexcore::DisplayObjectObject* display = vexcore::DisplayObjectObject::fromObject(object);
    return display != nullptr ? display->node() : nullptr;
}

vexcore::ScriptObject* scriptObjectOfNode(const SObject* node) {
    // A node may show a legacy script object instead, which is no object of the newer kind.
    return node != nullptr ? dynamic_cast<vexcore::ScriptObject*>(node->scriptObject()) : nullptr;
}

}  // namespace

bool NodeDisplayAccess::isDisplayObject(vexcore::ScriptObject* object) {
    // A test of the native half, so script subclasses of a display class count too.
    return vexcore::DisplayObjectObject::fromObject(object) != nullptr;
}

SecurityContext* NodeDisplayAccess::securityContextOf(vexcore::ScriptObject* displayObject) {
    // The walk starts at the object's own node and takes the nearest timeline whose movie has a
    // decided context. A movie still undecided is passed over, so its content answers with an
    // outer movie's context for the time being.
    for (const SObject* node = boundNodeOf(displayObject); node != nullptr; node = node->parent()) {
        const auto* timeline = dynamic_cast<const ScriptThread*>(node->timeline());
        if (timeline == nullptr) continue;
        if (SecurityContext* context = core_.decidedSecurityContext(timeline->movie())) return context;
    }
    auto* dispatcher = dynamic_cast<vexcore::EventDispatcherObject*>(displayObject);
    SecurityContext* creator = dispatcher != nullptr ? dispatcher->getCreatorSecurityContext() : nullptr;
    // Falls back first to the context the object was created in, then to the core's own, so the
    // result is never null.
    return creator != nullptr ? creator : &core_.securityContext();
}

bool NodeDisplayAccess::isNativeWindow(vexcore::ScriptObject* object) {
    // The class table is asked after it is resolved and not before; until then the answer is
    // false.
    if (object == nullptr || !core_.apiClasses().isResolved()) return false;
    // Compares traits instead of casting, and a subclass of the window class counts.
    return vexcore::Traits::isSubtypeOf(object->traits(), core_.apiClasses().get(ApiClass::NativeWindow)->instanceTraits());
}

bool NodeDisplayAccess::isLoaderInfo(vexcore::ScriptObject* object) {
    return vexcore::LoaderInfoObject::fromObject(object) != nullptr;
}

bool NodeDisplayAccess::isStage(vexcore::ScriptObject* object) {
    // The null test is needed: a stage root without a script object gives null, which would
    // otherwise equal a null argument.
    return object != nullptr && object == scriptObjectOfNode(&stageRoot_);
}

vexcore::ScriptObject* NodeDisplayAccess::parentOf(vexcore::ScriptObject* displayObject) {
    const SObject* node = boundNodeOf(displayObject);
    // Looks one step up and no further: a parent that has no script object answers null, even if
    // its own parent has one.
    return node != nullptr ? scriptObjectOfNode(node->parent()) : nullptr;
}

vexcore::ScriptObject* NodeDisplayAccess::stageOf(vexcore::ScriptObject* displayObject) {
    const SObject* node = boundNodeOf(displayObject);
    while (node != nullptr && node != &stageRoot_) node = node->parent();
    // The loop ends at the stage root or past the top of a detached tree, so null means the object
    // is not on the stage. The stage itself answers itself.
    return node != nullptr ? scriptObjectOfNode(node) : nullptr;
}

DisplayList* NodeDisplayAccess::displayListOf(vexcore::ScriptObject* displayObject) {
    return displayList_ != nullptr && stageOf(displayObject) != nullptr ? displayList_ : nullptr;
}

// Through the node's cached child index: the event model walks subtrees by index.
int32_t NodeDisplayAccess::childCount(vexcore::ScriptObject* displayObject) {
    SObject* node = boundNodeOf(displayObject);
    // Counts nodes, including those without a script object, so childAt can answer null for an
    // index below this count.
    return node != nullptr ? static_cast<int32_t>(ChildIndex::count(*node)) : 0;
}

vexcore::ScriptObject* NodeDisplayAccess::childAt(vexcore::ScriptObject* displayObject, int32_t index) {
    SObject* node = boundNodeOf(displayObject);
    // A negative index is turned away here, before the child index sees it.
    return node != nullptr && index >= 0 ? scriptObjectOfNode(ChildIndex::at(*node, index)) : nullptr;
}

bool NodeDisplayAccess::localToStage(vexcore::ScriptObject* displayObject, int32_t& x, int32_t& y) {
    const SObject* node = boundNodeOf(displayObject);
    if (node == nullptr) return false;
    // x and y are both input and output; they keep their values when the answer is false.
    const SPOINT stagePoint = node_geometry::localToStage(*node, SPOINT{x, y});
    x = stagePoint.x;
    y = stagePoint.y;
    return true;
}

bool NodeDisplayAccess::levelOfMovie(ScriptPlayer* movie, LoaderLevel& level) {
    if (movie == nullptr) return false;
    // The root movie is reached through the content's root timeline, and other movies through the
    // loaders' records. Without a root timeline the answer is false.
    if (movie == &content_.rootMovie()) {
        const ScriptThread* timeline = content_.loadedRootTimeline();
        return timeline != nullptr && levelOfRoot(timeline->rootObject(), level);
    }
    return levelOfRoot(content_.loaderMovies().rootOf(*movie), level);
}

bool NodeDisplayAccess::enclosingLevel(vexcore::ScriptObject* loader, LoaderLevel& level) {
    const SObject* node = boundNodeOf(loader);
    // Starts at the loader's parent, so content the loader itself holds is never taken for its
    // enclosing level. A loader in a sprite inside a loaded movie passes the sprite and stops at
    // that movie's root.
    for (node = node != nullptr ? node->parent() : nullptr; node != nullptr; node = node->parent()) {
        if (node == &stageRoot_) return levelOfMovie(&content_.rootMovie(), level);
        const auto kind = static_cast<CharacterKind>(node->kind());
        if (kind == CharacterKind::LoadedMovieRoot || kind == CharacterKind::TimelineRoot) {
            return levelOfRoot(node, level);
        }
    }
    return false;
}

bool NodeDisplayAccess::levelOfRoot(const SObject* rootNode, LoaderLevel& level) {
    vexcore::DisplayObjectObject* root = vexcore::DisplayObjectObject::ofNode(rootNode);
    // Fails before anything is written, so level is unchanged when the answer is false.
    if (root == nullptr) return false;
    vexcore::LoaderObject* loader = vexcore::loaderOfRoot(*root);
    level.loaderInfo = vexcore::existingLoaderInfoOfRoot(*root);
    level.rootContext = securityContextOf(root);
    level.loader = loader;
    // Null for a root that no loader brought in; the root's own context is filled in either way.
    level.loaderContext = loader != nullptr ? securityContextOf(loader) : nullptr;
    return true;
}

vexcore::EventDispatcherObject* NodeDisplayAccess::uncaughtErrorEventsOf(vexcore::ScriptObject* object) {
    vexcore::ScriptObject* events = nullptr;
    if (vexcore::LoaderInfoObject* info = vexcore::LoaderInfoObject::fromObject(object)) {
        events = info->uncaughtErrorEvents();
    } else if (vexcore::LoaderObject* loader = vexcore::LoaderObject::fromObject(object)) {
        events = loader->uncaughtErrorEvents();
    }
    // For an object that is neither a loader info nor a loader, events is still null and the cast
    // passes that on.
    return dynamic_cast<vexcore::EventDispatcherObject*>(events);
}

}  // namespace lumio
