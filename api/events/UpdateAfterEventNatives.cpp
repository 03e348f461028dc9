// updateAfterEvent of the input and timer events: the player draws its stages when the dispatch of
// the event ends instead of at the next frame.
#include "api_glue.h"
#include "api/events/EventHost.h"
#include "api/events/GestureEventObject.h"
#include "api/events/KeyboardEventObject.h"
#include "api/events/MouseEventObject.h"
#include "api/events/TouchEventObject.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

void requestUpdateAfterEvent(MethodEnv* env) {
    if (lumio::EventHost* host = lumio::EventHost::of(*env->core())) host->requestUpdateAfterEvent();
}

}  // namespace

void MouseEvent_updateAfterEvent(MethodEnv* env, MouseEventObject* /*self*/) { requestUpdateAfterEvent(env); }
void TouchEvent_updateAfterEvent(MethodEnv* env, TouchEventObject* /*self*/) { requestUpdateAfterEvent(env); }
void GestureEvent_updateAfterEvent(MethodEnv* env, GestureEventObject* /*self*/) { requestUpdateAfterEvent(env); }
void KeyboardEvent_updateAfterEvent(MethodEnv* env, KeyboardEventObject* /*self*/) { requestUpdateAfterEvent(env); }
void TimerEvent_updateAfterEvent(MethodEnv* env, ScriptObject* /*self*/) { requestUpdateAfterEvent(env); }

}  // namespace vexcore
