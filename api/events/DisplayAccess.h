#pragma once

#include <cstdint>

namespace vexcore {
class EventDispatcherObject;
class ScriptObject;
}  // namespace vexcore

namespace lumio {

class DisplayList;
class ScriptPlayer;
class SecurityContext;

// One level of the uncaught-error route: the LoaderInfo of a movie's root object and the Loader that
// loaded the movie (either may be null), with their security contexts.
struct LoaderLevel {
    vexcore::ScriptObject* loaderInfo = nullptr;
    SecurityContext* rootContext = nullptr;
    vexcore::ScriptObject* loader = nullptr;
    SecurityContext* loaderContext = nullptr;
};

// What the event model needs of the display list, asked about the script objects of display
// objects: the class tests, the parent and stage links the dispatch chain is built from, the nodes'
// security contexts and flags, the children for broadcasts to a subtree, and the loaders for the
// uncaught-error route. The display list implements it; tests use a fake tree.
class DisplayAccess {
public:
    DisplayAccess() = default;
    virtual ~DisplayAccess() = default;
    DisplayAccess(const DisplayAccess&) = delete;
    DisplayAccess& operator=(const DisplayAccess&) = delete;

    // ---- Class tests (any script object) ---------------------------------------------------------------
    [[nodiscard]] virtual bool isDisplayObject(vexcore::ScriptObject* object) = 0;
    [[nodiscard]] virtual bool isStage(vexcore::ScriptObject* object) = 0;
    [[nodiscard]] virtual bool isLoaderInfo(vexcore::ScriptObject* object) = 0;
    [[nodiscard]] virtual bool isNativeWindow(vexcore::ScriptObject* object) = 0;
    [[nodiscard]] virtual bool isFrameLabel(vexcore::ScriptObject* object) = 0;

    // ---- Display objects --------------------------------------------------------------------------------
    // The script object of the parent node; null at the top, or when the parent has none.
    [[nodiscard]] virtual vexcore::ScriptObject* parentOf(vexcore::ScriptObject* displayObject) = 0;
    // The stage the object is on, or null.
    [[nodiscard]] virtual vexcore::ScriptObject* stageOf(vexcore::ScriptObject* displayObject) = 0;
    [[nodiscard]] virtual SecurityContext* securityContextOf(vexcore::ScriptObject* displayObject) = 0;
    // Set on the objects that host native text inputs and web views: chains end there.
    [[nodiscard]] virtual bool isChainBoundary(vexcore::ScriptObject* displayObject) = 0;
    // The display list the object is on, or null.
    [[nodiscard]] virtual DisplayList* displayListOf(vexcore::ScriptObject* displayObject) = 0;
    // Changes a display list's count of touch (or gesture) listeners by step.
    virtual void countInputListeners(DisplayList& displayList, bool gesture, int32_t step) = 0;
    // The children's script objects in child order (a child without one is null).
    [[nodiscard]] virtual int32_t childCount(vexcore::ScriptObject* displayObject) = 0;
    [[nodiscard]] virtual vexcore::ScriptObject* childAt(vexcore::ScriptObject* displayObject, int32_t index) = 0;

    // A point in twips of a display object's space carried to the stage (still twips), in place; false
    // when the object is on no tree that knows its geometry (the point is then left alone).
    [[nodiscard]] virtual bool localToStage(vexcore::ScriptObject* /*displayObject*/, int32_t& /*x*/, int32_t& /*y*/) {
        return false;
    }

    // ---- Loaders ------------------------------------------------------------------------------------------
    // The level of a movie's root object; false when the movie has no root object.
    [[nodiscard]] virtual bool levelOfMovie(ScriptPlayer* movie, LoaderLevel& level) = 0;
    // The next level out from a loader: the one of the nearest ancestor of the loader's node that is
    // loaded content, a stage or window root, or a runtime instance of a loader-bearing kind; false when
    // there is none.
    [[nodiscard]] virtual bool enclosingLevel(vexcore::ScriptObject* loader, LoaderLevel& level) = 0;
    // The uncaughtErrorEvents dispatcher of a LoaderInfo or a Loader, or null.
    [[nodiscard]] virtual vexcore::EventDispatcherObject* uncaughtErrorEventsOf(vexcore::ScriptObject* object) = 0;
};

}  // namespace lumio
