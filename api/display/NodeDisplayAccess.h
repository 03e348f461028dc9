#pragma once

#include "api/events/DisplayAccess.h"

namespace lumio {

class PlayerMovieContent;
class PlayerVmCore;
class SObject;

// The event model's view of one player's display tree: script objects are display objects when a
// display object's native half stands behind them; parents, children and the stage come from the
// nodes they are bound to, the stage being the script object of the tree's root. A node has the
// security context of the movie whose timeline placed it or an ancestor; a node outside every movie's
// tree that of the code that made it, else the application context. Display broadcasts go to the player's receivers of
// the null display list; render listeners join the stage's display list once a view installs it.
// Windows are the instances of NativeWindow. Frame labels are not recognised as such yet. The uncaught-error route's levels are the content's movies: the root movie's and those its
// Loaders loaded, each with its root's LoaderInfo and the Loader its root sits under.
class NodeDisplayAccess final : public DisplayAccess {
public:
    NodeDisplayAccess(SObject& stageRoot, PlayerVmCore& core, PlayerMovieContent& content)
        : stageRoot_(stageRoot), core_(core), content_(content) {}

    [[nodiscard]] bool isDisplayObject(vexcore::ScriptObject* object) override;
    [[nodiscard]] bool isStage(vexcore::ScriptObject* object) override;
    // Objects of a LoaderInfo's native half: their listener queries show a caller only the listeners
    // it may access.
    [[nodiscard]] bool isLoaderInfo(vexcore::ScriptObject* object) override;
    [[nodiscard]] bool isNativeWindow(vexcore::ScriptObject* object) override;
    [[nodiscard]] bool isFrameLabel(vexcore::ScriptObject* /*object*/) override { return false; }

    [[nodiscard]] vexcore::ScriptObject* parentOf(vexcore::ScriptObject* displayObject) override;
    [[nodiscard]] vexcore::ScriptObject* stageOf(vexcore::ScriptObject* displayObject) override;
    [[nodiscard]] SecurityContext* securityContextOf(vexcore::ScriptObject* displayObject) override;
    [[nodiscard]] bool isChainBoundary(vexcore::ScriptObject* /*displayObject*/) override { return false; }
    // The display list of the stage, for objects on the stage; null while none is installed.
    [[nodiscard]] DisplayList* displayListOf(vexcore::ScriptObject* displayObject) override;
    // The stage's display list, installed by the view that shows the stage (null removes it).
    void setDisplayList(DisplayList* displayList) { displayList_ = displayList; }
    void countInputListeners(DisplayList& /*displayList*/, bool /*gesture*/, int32_t /*step*/) override {}
    [[nodiscard]] int32_t childCount(vexcore::ScriptObject* displayObject) override;
    [[nodiscard]] vexcore::ScriptObject* childAt(vexcore::ScriptObject* displayObject, int32_t index) override;
    // Through the node's and its ancestors' matrices.
    [[nodiscard]] bool localToStage(vexcore::ScriptObject* displayObject, int32_t& x, int32_t& y) override;

    // The root movie's level, or that of a movie a Loader of the content loaded.
    [[nodiscard]] bool levelOfMovie(ScriptPlayer* movie, LoaderLevel& level) override;
    // The level of the nearest movie root above the loader; the stage's is the root movie's.
    [[nodiscard]] bool enclosingLevel(vexcore::ScriptObject* loader, LoaderLevel& level) override;
    [[nodiscard]] vexcore::EventDispatcherObject* uncaughtErrorEventsOf(vexcore::ScriptObject* object) override;

private:
    // The level of a movie's root node; false when the node has no display object.
    bool levelOfRoot(const SObject* rootNode, LoaderLevel& level);

    SObject& stageRoot_;
    PlayerVmCore& core_;
    PlayerMovieContent& content_;
    DisplayList* displayList_ = nullptr;
};

}  // namespace lumio
