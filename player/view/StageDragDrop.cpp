/*
 * Runs one native drag at a time: a script request fills the held slots and starts the manager,
 * and from then on the manager's notices drive everything. Each notice enters the player, is
 * sorted by its type name and becomes script events through one dispatch routine, which adds the
 * held clipboard and options. The slots are shared by all these steps, so they are filled before
 * the start and emptied when the start fails or the completion has been told. Pointer notices
 * compare a fresh hit test with the object held as under the pointer, and the last position is
 * kept for events that come without a new one.
 */
#include "player/view/StageDragDrop.h"

#include <string_view>

#include "base/geom/SaturatingConversion.h"
#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerEntry.h"
#include "api/events/EventDispatcherObject.h"
#include "api/events/InputRecords.h"
#include "player/view/PointerAffine.h"
#include "player/view/PointerStage.h"
#include "player/view/ScriptPointerStage.h"
#include "player/vm/ConstantStrings.h"
#include "api/display/DisplayObjectObject.h"
#include "vm/core/VmCore.h"

namespace lumio {

// The root covers the bytes of the slot array itself. The array is declared first, so it exists
// before the root refers to it and outlives the root on destruction.
StageDragDrop::HeldObjects::HeldObjects(pelgc::GC* gc) : root_(gc, &objects_, sizeof(objects_)) {}

StageDragDrop::HeldObjects::~HeldObjects() = default;

// Replaces what the slot held; null empties it. Held::Count is the array's size, not a slot.
void StageDragDrop::HeldObjects::hold(Held slot, vexcore::ScriptObject* object) {
    objects_[static_cast<std::size_t>(slot)] = object;
}

void StageDragDrop::HeldObjects::releaseAll() {
    for (pelgc::HeldRef<vexcore::ScriptObject>& held : objects_) held = nullptr;
}

StageDragDrop::StageDragDrop(CorePlayer& player, PointerStage& stage)
    : player_(player), stage_(stage), held_(&player.heap()), manager_(*this) {}

// A request without a usable clipboard, or made during another drag, returns before any slot or
// position changes, so the running drag keeps its own objects.
void StageDragDrop::doDrag(const ScriptDragRequest& request) {
    auto* clipboard = dynamic_cast<host::DragClipboard*>(request.clipboard);
    if (!host::DragManager::isSupported() || manager_.isDragging() || clipboard == nullptr) return;
    // The objects are held before the start, whose event carries them.
    held_.hold(Held::Initiator, request.initiator);
    held_.hold(Held::Clipboard, request.clipboard);
    held_.hold(Held::Options, request.options);
    // NaN marks that the pointer has not been seen yet. A drag that completes before any move then
    // reports no position instead of the previous drag's.
    lastX_ = NAN;
    lastY_ = NAN;
    host::DragRequest start;
    // The id is the object's address, so it identifies the object only as long as the slot keeps
    // it alive.
    start.initiator = idOf(request.initiator);
    start.clipboard = clipboard;
    start.start.offsetX = request.offsetX;
    start.start.offsetY = request.offsetY;
    start.start.allowedActions = request.allowedActions;
    // A failed start has no drag to hold the objects for, so the slots are emptied here.
    if (!manager_.doDrag(start)) held_.releaseAll();
}

void StageDragDrop::acceptDragDrop(vexcore::ScriptObject& target) {
    if (!manager_.isDragging()) return;
    manager_.acceptDragDrop(idOf(&target));
    held_.hold(Held::DropTarget, &target);
}

// The manager decides, since the initiator's slot is already filled before the drag has started.
vexcore::ScriptObject* StageDragDrop::dragInitiator() const {
    return manager_.isDragging() ? held_.get(Held::Initiator) : nullptr;
}

// Notices come from script (the start) and from the host's drag source (the rest): each runs inside
// the player.
void StageDragDrop::dragNotice(const host::DragNotice& notice) {
    PlayerEntry entry(&player_);
    (void)entry.run([&] { handleNotice(notice); });
}

void StageDragDrop::handleNotice(const host::DragNotice& notice) {
    const std::string_view type = notice.type;
    if (type == constantStringText(ConstantString::NativeDragStart)) {
        dispatch(held_.get(Held::Initiator), constantStringText(ConstantString::NativeDragStart), NAN, NAN,
                 notice.dropAction);
    } else if (type == constantStringText(ConstantString::NativeDragEnter)) {
        pointerAt(notice.x, notice.y);
    } else if (type == constantStringText(ConstantString::NativeDragOver)) {
        // The exit and enter events come first, so the slot read below names the object now under
        // the pointer.
        pointerAt(notice.x, notice.y);
        dispatch(held_.get(Held::Under), constantStringText(ConstantString::NativeDragOver), notice.x, notice.y,
                 manager_.dropAction());
        // The action is read again after the over event, so a change made by its handler shows in
        // this update.
        dispatch(held_.get(Held::Initiator), constantStringText(ConstantString::NativeDragUpdate), notice.x, notice.y,
                 manager_.dropAction());
    } else if (type == constantStringText(ConstantString::NativeDragExit)) {
        pointerLeft(notice.dropAction);
    } else if (type == constantStringText(ConstantString::NativeDragDrop)) {
        // The drop ends the pointer's way over the objects without an exit.
        held_.hold(Held::Under, nullptr);
        vexcore::ScriptObject* target = held_.get(Held::DropTarget);
        // The drop is the button's release: the user's action, as a mouse release is.
        player_.userInitiated = true;
        dispatch(target, constantStringText(ConstantString::NativeDragDrop), notice.x, notice.y, notice.dropAction);
        player_.userInitiated = false;
    } else if (type == constantStringText(ConstantString::NativeDragComplete)) {
        // Both slots are emptied before the event: its handler may start a new drag, whose objects
        // a later clearing would drop. Clipboard and options stay, because the event still carries
        // them.
        held_.hold(Held::Under, nullptr);
        held_.hold(Held::DropTarget, nullptr);
        player_.userInitiated = true;
        dispatch(held_.get(Held::Initiator), constantStringText(ConstantString::NativeDragComplete), lastX_, lastY_,
                 notice.dropAction);
        player_.userInitiated = false;
        // The initiator may have started the next drag, which holds its own objects now.
        if (!manager_.isDragging()) held_.releaseAll();
    }
}

// Moving from object A to object B sends A the exit, takes back its acceptance, then sends B the
// enter, both with the new position. Staying on one object sends nothing.
void StageDragDrop::pointerAt(double x, double y) {
    lastX_ = x;
    lastY_ = y;
    vexcore::ScriptObject* under = objectUnder(x, y);
    vexcore::ScriptObject* before = held_.get(Held::Under);
    if (under == before) return;
    if (before != nullptr) {
        dispatch(before, constantStringText(ConstantString::NativeDragExit), x, y, manager_.dropAction());
        manager_.leaveTarget(idOf(before));
    }
    // The slot changes before the enter event, so its handler already runs with the new object
    // held. A null object empties the slot and gets no event.
    held_.hold(Held::Under, under);
    dispatch(under, constantStringText(ConstantString::NativeDragEnter), x, y, manager_.dropAction());
}

void StageDragDrop::pointerLeft(uint32_t action) {
    vexcore::ScriptObject* before = held_.get(Held::Under);
    if (before == nullptr) return;
    dispatch(before, constantStringText(ConstantString::NativeDragExit), lastX_, lastY_, action);
    held_.hold(Held::Under, nullptr);
}

vexcore::ScriptObject* StageDragDrop::objectUnder(double x, double y) {
    SObject* hit = stage_.hitTest(saturatingRound(x), saturatingRound(y));
    SObject* node = hit != nullptr ? hit : stage_.root();
    return node != nullptr ? ScriptPointerStage::dispatcherOf(*node) : nullptr;
}

void StageDragDrop::dispatch(vexcore::ScriptObject* target, const char* type, double x, double y, uint32_t action) {
    auto* dispatcher = dynamic_cast<vexcore::EventDispatcherObject*>(target);
    if (dispatcher == nullptr) return;
    // The local point stays NaN when there is no position, or when the target is not a display
    // object with a node to convert it for.
    LocalPoint local{NAN, NAN};
    const auto* displayObject = dynamic_cast<vexcore::DisplayObjectObject*>(target);
    if (!std::isnan(x) && displayObject != nullptr && displayObject->node() != nullptr) {
        local = localPointOf(*displayObject->node(), stage_.root(), stage_.deviceMatrix(), x, y);
    }
    vexcore::VmCore& core = *dispatcher->core();
    // The names are literals: interning finds them without copying.
    vexcore::String* actionName = core.internConstantStringLatin1(host::DragManager::actionName(action).data());
    (void)dispatcher->dispatchNativeDragEvent(core.internConstantStringLatin1(type), local, held_.get(Held::Clipboard),
                                              held_.get(Held::Options), actionName);
}

}  // namespace lumio
