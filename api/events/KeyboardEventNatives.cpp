// The native members of lumio.events::KeyboardEvent.
#include "api_glue.h"
#include "api/events/EventClassCreation.h"
#include "api/events/KeyboardEventObject.h"

namespace vexcore {

ClassClosure* KeyboardEvent_createClass(DispatchTable* classTable) {
    return createEventClass<KeyboardEventObject>(classTable);
}

uint32_t KeyboardEvent_get_charCode(MethodEnv* /*env*/, KeyboardEventObject* self) { return self->charCode; }
void KeyboardEvent_set_charCode(MethodEnv* /*env*/, KeyboardEventObject* self, uint32_t value) {
    self->charCode = value;
}
bool KeyboardEvent_get_ctrlKey(MethodEnv* /*env*/, KeyboardEventObject* self) { return self->ctrlKey; }
void KeyboardEvent_set_ctrlKey(MethodEnv* /*env*/, KeyboardEventObject* self, bool value) { self->ctrlKey = value; }
bool KeyboardEvent_get_altKey(MethodEnv* /*env*/, KeyboardEventObject* self) { return self->altKey; }
void KeyboardEvent_set_altKey(MethodEnv* /*env*/, KeyboardEventObject* self, bool value) { self->altKey = value; }
bool KeyboardEvent_get_shiftKey(MethodEnv* /*env*/, KeyboardEventObject* self) { return self->shiftKey; }
void KeyboardEvent_set_shiftKey(MethodEnv* /*env*/, KeyboardEventObject* self, bool value) { self->shiftKey = value; }
bool KeyboardEvent_get_commandKey(MethodEnv* /*env*/, KeyboardEventObject* self) { return self->commandKey; }
void KeyboardEvent_set_commandKey(MethodEnv* /*env*/, KeyboardEventObject* self, bool value) {
    self->commandKey = value;
}

}  // namespace vexcore
