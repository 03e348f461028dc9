#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/gc/GCRoot.h"
#include "platform/gc/HeldRef.h"
#include "api/display/ScriptDragHost.h"
#include "platform/host/DragManager.h"

namespace lumio {

class CorePlayer;
class PointerStage;

// The player's drag and drop over its main stage: the drag manager over the installed host drag
// source, the script objects a drag holds, and its events. The object under the pointer, found by the
// stage's hit test, hears "nativeDragEnter", "nativeDragOver" and "nativeDragExit" as the pointer
// crosses objects (leaving the object that accepted the drop takes the acceptance back); the accepting
// object hears "nativeDragDrop"; the initiator hears "nativeDragStart", "nativeDragUpdate" with each
// move and "nativeDragComplete" with the action the drop took. The drag image is not shown: no host
// here draws one.
class StageDragDrop final : public ScriptDragHost, private host::DragObserver {
public:
    StageDragDrop(CorePlayer& player, PointerStage& stage);
    ~StageDragDrop() override = default;
    StageDragDrop(const StageDragDrop&) = delete;
    StageDragDrop& operator=(const StageDragDrop&) = delete;

    [[nodiscard]] host::DragManager& dragManager() override { return manager_; }
    void doDrag(const ScriptDragRequest& request) override;
    void acceptDragDrop(vexcore::ScriptObject& target) override;
    [[nodiscard]] vexcore::ScriptObject* dragInitiator() const override;

private:
    // The script objects of a drag, each counted once while held and reachable for the collector.
    enum class Held : uint8_t { Initiator, Clipboard, Options, DropTarget, Under, Count };
    class HeldObjects {
    public:
        explicit HeldObjects(pelgc::GC* gc);
        ~HeldObjects();
        HeldObjects(const HeldObjects&) = delete;
        HeldObjects& operator=(const HeldObjects&) = delete;
        [[nodiscard]] vexcore::ScriptObject* get(Held slot) const { return objects_[static_cast<std::size_t>(slot)]; }
        void hold(Held slot, vexcore::ScriptObject* object);
        void releaseAll();

    private:
        std::array<pelgc::HeldRef<vexcore::ScriptObject>, static_cast<std::size_t>(Held::Count)> objects_;
        pelgc::GCRoot root_;
    };

    void dragNotice(const host::DragNotice& notice) override;
    void handleNotice(const host::DragNotice& notice);
    // The pointer is at a view point: the object under it changes from the one before (exit, enter).
    void pointerAt(double x, double y);
    // The pointer left the window: the object under it hears the exit with the action (the manager
    // itself forgets the drop's target once the exit has been told).
    void pointerLeft(uint32_t action);
    // The object under a view point: the hit test's, else the stage; null without a script object.
    [[nodiscard]] vexcore::ScriptObject* objectUnder(double x, double y);
    // One drag event on the object (nothing for null), at a view point (NaN: none), naming the action.
    void dispatch(vexcore::ScriptObject* target, const char* type, double x, double y, uint32_t action);
    [[nodiscard]] static host::DragObjectId idOf(const vexcore::ScriptObject* object) {
        return reinterpret_cast<std::uintptr_t>(object);
    }

    CorePlayer& player_;
    PointerStage& stage_;
    // Declared before the manager, which touches the held clipboard as it goes.
    HeldObjects held_;
    host::DragManager manager_;
    double lastX_ = NAN;
    double lastY_ = NAN;
};

}  // namespace lumio
