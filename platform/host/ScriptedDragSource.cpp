#include "platform/host/ScriptedDragSource.h"

namespace host {

bool ScriptedDragSource::startDrag(const DragStart& /*start*/, DragEventSink& events) {
    if (events_ != nullptr) return false;
    events_ = &events;
    inside_ = false;
    return true;
}

void ScriptedDragSource::cancelDrag(DragEventSink& events) {
    if (&events == events_) events_ = nullptr;
}

void ScriptedDragSource::move(double x, double y) {
    if (events_ == nullptr) return;
    if (!inside_) {
        inside_ = true;
        events_->dragEnter(x, y);
    }
    // The sink may have ended the drag from inside its enter report.
    if (events_ != nullptr) events_->dragOver(x, y);
}

void ScriptedDragSource::drop(double x, double y) {
    move(x, y);
    if (events_ == nullptr) return;
    DragEventSink& events = *events_;
    finish(events, events.dragDrop(x, y));
}

void ScriptedDragSource::leave() {
    if (events_ == nullptr || !inside_) return;
    inside_ = false;
    events_->dragExit();
}

void ScriptedDragSource::cancel() {
    if (events_ == nullptr) return;
    DragEventSink& events = *events_;
    leave();
    finish(events, 0);
}

// The drag is over before the sink hears of its end, so that the sink may start the next one there.
void ScriptedDragSource::finish(DragEventSink& events, std::uint32_t action) {
    if (events_ != &events) return;
    events_ = nullptr;
    inside_ = false;
    events.dragComplete(action);
}

}  // namespace host
