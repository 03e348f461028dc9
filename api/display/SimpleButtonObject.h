#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "api/display/DisplayObjectObject.h"

namespace lumio {
class SObject;
}

namespace vexcore {

// The native object behind lumio.display::SimpleButton: the four display objects it shows by the
// pointer's state (up, over, down) and hit-tests against. The button's node has one child at a time,
// the object of its current state.
class SimpleButtonObject final : public DisplayObjectObject {
public:
    // The states stored in the node's button-state bits.
    static constexpr int32_t kUpState = 1;
    static constexpr int32_t kOverState = 2;
    static constexpr int32_t kDownState = 3;
    static constexpr int32_t kOutDownState = 4;

    SimpleButtonObject(DispatchTable* vtable, ScriptObject* delegate) : DisplayObjectObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] ScriptObject* upState() const { return upState_.get(); }
    [[nodiscard]] ScriptObject* overState() const { return overState_.get(); }
    [[nodiscard]] ScriptObject* downState() const { return downState_.get(); }
    [[nodiscard]] ScriptObject* hitTestState() const { return hitTestState_.get(); }
    void setUpState(ScriptObject* object) { upState_ = object; }
    void setOverState(ScriptObject* object) { overState_ = object; }
    void setDownState(ScriptObject* object) { downState_ = object; }
    void setHitTestState(ScriptObject* object) { hitTestState_ = object; }

    // Builds the state objects from the records of the node's button character (nothing without
    // recorded data) and shows the up state. Damaged records raise VerifyError 1107.
    void buildStates();
    // Shows state: the node's child becomes the state's object (over for 2 and 4, down for 3, up for
    // any other), and movie clips inside it restart at their first frame. Nothing happens when the
    // state is the current one unless force is set. Script errors are reported, not thrown.
    void showState(int32_t state, bool force);

private:
    [[nodiscard]] ScriptObject* objectForState(int32_t state) const;

    pelgc::GCMember<ScriptObject> upState_;
    pelgc::GCMember<ScriptObject> overState_;
    pelgc::GCMember<ScriptObject> downState_;
    pelgc::GCMember<ScriptObject> hitTestState_;
};

// The button-state change of a node shown by a SimpleButton of a script movie: its object shows the
// state. False when the node has no such object.
bool showScriptButtonState(lumio::SObject& node, int32_t state, bool force);

}  // namespace vexcore
