#include "platform/host/DragManager.h"

namespace host {

// A manager that goes while its drag runs stops the host's reports first.
DragManager::~DragManager() {
    if (!isDragging()) return;
    if (HostDragSource* source = hostDragSource()) source->cancelDrag(*this);
    reset();
}

std::uint32_t DragManager::dropAction() const {
    if (dropActionSet_) return dropAction_;
    for (std::uint32_t bit : {kDragActionCopy, kDragActionMove, kDragActionLink}) {
        if ((allowedActions_ & bit) != 0) return bit;
    }
    return 0;
}

void DragManager::setDropAction(std::uint32_t action) {
    dropActionSet_ = true;
    dropAction_ = action & allowedActions_;
}

void DragManager::acceptDragDrop(DragObjectId target) {
    if (!isDragging()) return;
    if (target != dropTarget_) forgetDropAction();
    dropTarget_ = target;
}

void DragManager::leaveTarget(DragObjectId target) {
    if (target == 0 || target != dropTarget_) return;
    dropTarget_ = 0;
    forgetDropAction();
}

bool DragManager::doDrag(const DragRequest& request) {
    HostDragSource* source = hostDragSource();
    if (source == nullptr || isDragging() || request.clipboard == nullptr) return false;
    initiator_ = request.initiator;
    clipboard_ = request.clipboard;
    clipboardEnded_ = false;
    allowedActions_ = request.start.allowedActions & kDragActionsAll;
    observer_.dragNotice({.type = "nativeDragStart", .dropAction = dropAction()});
    if (source->startDrag(request.start, *this)) return true;
    // The host refused the drag: the clipboard stays alive.
    if (isDragging()) {
        clipboardEnded_ = true;
        reset();
    }
    return false;
}

std::string_view DragManager::actionName(std::uint32_t action) {
    switch (action) {
        case kDragActionCopy: return "copy";
        case kDragActionMove: return "move";
        case kDragActionLink: return "link";
        default: return "none";
    }
}

std::uint32_t DragManager::actionOf(std::string_view name) {
    for (std::uint32_t bit : {kDragActionCopy, kDragActionMove, kDragActionLink}) {
        if (name == actionName(bit)) return bit;
    }
    return 0;
}

void DragManager::dragEnter(double x, double y) {
    if (isDragging()) observer_.dragNotice({.type = "nativeDragEnter", .x = x, .y = y});
}

void DragManager::dragOver(double x, double y) {
    if (isDragging()) observer_.dragNotice({.type = "nativeDragOver", .x = x, .y = y});
}

// The drop goes only to an object that accepted it; the clipboard is read there and dies after it.
std::uint32_t DragManager::dragDrop(double x, double y) {
    if (!isDragging() || clipboardEnded_) return 0;
    std::uint32_t action = 0;
    if (dropTarget_ != 0) {
        action = dropAction();
        observer_.dragNotice({.type = "nativeDragDrop", .x = x, .y = y, .dropAction = action});
    }
    endClipboard();
    return action;
}

// Leaving the window leaves the accepting object too, and the action chosen for it.
void DragManager::dragExit() {
    if (!isDragging()) return;
    observer_.dragNotice({.type = "nativeDragExit", .dropAction = dropAction()});
    leaveTarget(dropTarget_);
}

// The drag is over before the initiator hears of it, so that it may start the next one there.
void DragManager::dragComplete(std::uint32_t action) {
    if (!isDragging()) return;
    const std::uint32_t taken = action & allowedActions_;
    reset();
    observer_.dragNotice({.type = "nativeDragComplete", .dropAction = taken});
}

void DragManager::endClipboard() {
    if (clipboardEnded_) return;
    clipboardEnded_ = true;
    clipboard_->endLife();
}

void DragManager::reset() {
    if (clipboard_ != nullptr) endClipboard();
    initiator_ = 0;
    clipboard_ = nullptr;
    clipboardEnded_ = false;
    dropTarget_ = 0;
    allowedActions_ = 0;
    forgetDropAction();
}

void DragManager::forgetDropAction() {
    dropActionSet_ = false;
    dropAction_ = 0;
}

}  // namespace host
