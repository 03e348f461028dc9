// The native members of lumio.events::MouseEvent (shared by ScreenMouseEvent and NativeDragEvent).
#include "api_glue.h"
#include "api/events/EventClassCreation.h"
#include "api/events/MouseEventObject.h"
#include "api/events/StageCoordinates.h"

namespace vexcore {

ClassClosure* MouseEvent_createClass(DispatchTable* classTable) {
    return createEventClass<MouseEventObject>(classTable);
}

double MouseEvent_get_localX(MethodEnv* /*env*/, MouseEventObject* self) { return self->localX; }
void MouseEvent_set_localX(MethodEnv* /*env*/, MouseEventObject* self, double value) { self->localX = value; }
double MouseEvent_get_localY(MethodEnv* /*env*/, MouseEventObject* self) { return self->localY; }
void MouseEvent_set_localY(MethodEnv* /*env*/, MouseEventObject* self, double value) { self->localY = value; }
double MouseEvent_get_movementX(MethodEnv* /*env*/, MouseEventObject* self) { return self->movementX; }
void MouseEvent_set_movementX(MethodEnv* /*env*/, MouseEventObject* self, double value) { self->movementX = value; }
double MouseEvent_get_movementY(MethodEnv* /*env*/, MouseEventObject* self) { return self->movementY; }
void MouseEvent_set_movementY(MethodEnv* /*env*/, MouseEventObject* self, double value) { self->movementY = value; }

double MouseEvent_getStageX(MethodEnv* /*env*/, MouseEventObject* self) {
    return stageCoordinate(*self, self->localX, self->localY, StageAxis::kX);
}

double MouseEvent_getStageY(MethodEnv* /*env*/, MouseEventObject* self) {
    return stageCoordinate(*self, self->localX, self->localY, StageAxis::kY);
}

}  // namespace vexcore
