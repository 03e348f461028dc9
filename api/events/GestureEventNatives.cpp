// The native members of lumio.events::GestureEvent (shared by TransformGestureEvent) and
// PressAndTapGestureEvent.
#include "api_glue.h"
#include "api/events/EventClassCreation.h"
#include "api/events/GestureEventObject.h"
#include "api/events/StageCoordinates.h"

namespace vexcore {

ClassClosure* GestureEvent_createClass(DispatchTable* classTable) {
    return createEventClass<GestureEventObject>(classTable);
}

// The setters store the double as given, without range checks. No stage value is cached, so
// nothing has to be refreshed after a write.
double GestureEvent_get_localX(MethodEnv* /*env*/, GestureEventObject* self) { return self->localX; }
void GestureEvent_set_localX(MethodEnv* /*env*/, GestureEventObject* self, double value) { self->localX = value; }
double GestureEvent_get_localY(MethodEnv* /*env*/, GestureEventObject* self) { return self->localY; }
void GestureEvent_set_localY(MethodEnv* /*env*/, GestureEventObject* self, double value) { self->localY = value; }

// The stage position is worked out from the current local point on each call, so setting localX or
// localY changes the next answer. Both coordinates go in for one axis, because in a rotated space
// x alone does not determine stage x.
double GestureEvent_getStageX(MethodEnv* /*env*/, GestureEventObject* self) {
    return stageCoordinate(*self, self->localX, self->localY, StageAxis::kX);
}

double GestureEvent_getStageY(MethodEnv* /*env*/, GestureEventObject* self) {
    return stageCoordinate(*self, self->localX, self->localY, StageAxis::kY);
}

// The same native object as GestureEvent's, whose tap point this class alone uses.
ClassClosure* PressAndTapGestureEvent_createClass(DispatchTable* classTable) {
    return createEventClass<GestureEventObject>(classTable);
}

// Reads 0 until something stores a tap point, like the other coordinates of the native object.
double PressAndTapGestureEvent_get_tapLocalX(MethodEnv* /*env*/, GestureEventObject* self) {
    return self->tapLocalX;
}
void PressAndTapGestureEvent_set_tapLocalX(MethodEnv* /*env*/, GestureEventObject* self, double value) {
    self->tapLocalX = value;
}
double PressAndTapGestureEvent_get_tapLocalY(MethodEnv* /*env*/, GestureEventObject* self) {
    return self->tapLocalY;
}
void PressAndTapGestureEvent_set_tapLocalY(MethodEnv* /*env*/, GestureEventObject* self, double value) {
    self->tapLocalY = value;
}

// Converts the tap point, not the gesture's own point: with localX 10 and tapLocalX 25, the x that
// goes into the conversion is 25.
double PressAndTapGestureEvent_getTapStageX(MethodEnv* /*env*/, GestureEventObject* self) {
    return stageCoordinate(*self, self->tapLocalX, self->tapLocalY, StageAxis::kX);
}

double PressAndTapGestureEvent_getTapStageY(MethodEnv* /*env*/, GestureEventObject* self) {
    return stageCoordinate(*self, self->tapLocalX, self->tapLocalY, StageAxis::kY);
}

}  // namespace vexcore
