// updateAfterEvent of the input and timer events: one request to the player, whichever event asks.
#include "api_glue.h"
#include "player/events/EventHost.h"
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
