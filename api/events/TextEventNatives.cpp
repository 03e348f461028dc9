// The native members of lumio.events::TextEvent.
#include "api_glue.h"
#include "api/events/EventClassCreation.h"
#include "api/events/TextEventObject.h"

namespace vexcore {

// Every subclass (the error events included) inherits this creation procedure.
ClassClosure* TextEvent_createClass(DispatchTable* classTable) { return createEventClass<TextEventObject>(classTable); }

// A null source holds no record, so it changes nothing either.
void TextEvent_copyNativeData(MethodEnv* /*env*/, TextEventObject* self, Atom source) {
    if (isNullOrUndefinedAtom(source)) return;
    self->copyNativeData(*static_cast<TextEventObject*>(atomObject(source)));
}

}  // namespace vexcore
