#pragma once

#include "player/events/DisplayAccess.h"

namespace lumio {

class PlayerVmCore;
class SObject;

// The event model's view of one player's display tree: script objects are display objects when a
// display object's native half stands behind them; parents, children and the stage come from the
// nodes they are bound to, the stage being the script object of the tree's root. A node has the
// security context of the movie whose timeline placed it or an ancestor; a node outside every movie's
// tree that of the code that made it, else the application context. Display broadcasts go to the player's receivers of
// the null display list; render listeners join the stage's display list once a view installs it.
// Windows are the instances of NativeWindow. Loaders, loader infos and frame labels have no native
// halves in the tree yet: none is recognised, and the uncaught-error route ends at the movie.
class NodeDisplayAccess final : public DisplayAccess {
public:
    NodeDisplayAccess(SObject& stageRoot, PlayerVmCore& core) : stageRoot_(stageRoot), core_(core) {}

    [[nodiscard]] bool isDisplayObject(vexcore::ScriptObject* object) override;
    [[nodiscard]] bool isStage(vexcore::ScriptObject* object) override;
    [[nodiscard]] bool isLoaderInfo(vexcore::ScriptObject* /*object*/) override { return false; }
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

    [[nodiscard]] bool levelOfMovie(ScriptPlayer* /*movie*/, LoaderLevel& /*level*/) override { return false; }
    [[nodiscard]] bool enclosingLevel(vexcore::ScriptObject* /*loader*/, LoaderLevel& /*level*/) override {
        return false;
    }
    [[nodiscard]] vexcore::EventDispatcherObject* uncaughtErrorEventsOf(vexcore::ScriptObject* /*object*/) override {
        return nullptr;
    }

private:
    SObject& stageRoot_;
    PlayerVmCore& core_;
    DisplayList* displayList_ = nullptr;
};

}  // namespace lumio
