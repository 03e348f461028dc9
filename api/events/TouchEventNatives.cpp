// The native members of lumio.events::TouchEvent.
#include "api_glue.h"
#include "api/events/EventClassCreation.h"
#include "api/events/StageCoordinates.h"
#include "api/events/TouchEventObject.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The byte array a samples call works on; a null one is TypeError 2007 naming "bytes" (the name
// every samples call reports).
ByteArray& sampleBytes(MethodEnv* env, Atom value) {
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(value);
    if (bytes == nullptr) env->toplevel()->throwTypeErrorNullParameter("bytes");
    return bytes->array();
}

uint32_t getSamples(MethodEnv* env, TouchEventObject* self, Atom buffer, bool append) {
    ByteArray& bytes = sampleBytes(env, buffer);
    if (!append) {
        bytes.clear();
        bytes.setPosition(0);
    }
    return self->writeSamples(bytes);
}

}  // namespace

ClassClosure* TouchEvent_createClass(DispatchTable* classTable) {
    return createEventClass<TouchEventObject>(classTable);
}

double TouchEvent_get_localX(MethodEnv* /*env*/, TouchEventObject* self) { return self->localX; }
void TouchEvent_set_localX(MethodEnv* /*env*/, TouchEventObject* self, double value) { self->localX = value; }
double TouchEvent_get_localY(MethodEnv* /*env*/, TouchEventObject* self) { return self->localY; }
void TouchEvent_set_localY(MethodEnv* /*env*/, TouchEventObject* self, double value) { self->localY = value; }

double TouchEvent_getStageX(MethodEnv* /*env*/, TouchEventObject* self) {
    return stageCoordinate(*self, self->localX, self->localY, StageAxis::kX);
}

double TouchEvent_getStageY(MethodEnv* /*env*/, TouchEventObject* self) {
    return stageCoordinate(*self, self->localX, self->localY, StageAxis::kY);
}

bool TouchEvent_isToolButtonDown(MethodEnv* /*env*/, TouchEventObject* self, int32_t index) {
    return self->isToolButtonDown(index);
}

uint32_t TouchEvent_getSamples(MethodEnv* env, TouchEventObject* self, Atom buffer, bool append) {
    return getSamples(env, self, buffer, append);
}

uint32_t TouchEvent_privateGetSamples(MethodEnv* env, TouchEventObject* self, Atom buffer) {
    return getSamples(env, self, buffer, false);
}

void TouchEvent_setSamples(MethodEnv* env, TouchEventObject* self, Atom bytes) {
    self->setSamples(sampleBytes(env, bytes));
}

}  // namespace vexcore
