// The native half of lumio.ui::Multitouch: the calling player's input mode and touch-to-mouse switch, and
// what the device offers of touch points and gestures.
#include "api_constants.h"
#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/NativeBinding.h"
#include "api/system/CallingPlayer.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The input-mode names and values, searched in this order both ways.
constexpr lumio::native::EnumEntry kMultitouchInputModes[] = {
    {api_constants::MultitouchInputMode::NONE, 0},
    {api_constants::MultitouchInputMode::GESTURE, 2},
    {api_constants::MultitouchInputMode::TOUCH_POINT, 1},
    {nullptr, 0},
};

using lumio::system_services::callingPlayer;

// Whether the master player (a worker's player answers false) offers an input mode: simulated touch
// offers both.
bool multitouchSupports(MethodEnv* env, uint32_t modeBit) {
    lumio::CorePlayer* player = callingPlayer(env);
    if (player == nullptr || !player->isMaster()) return false;
    return player->globals().touchSupported || (player->supportedInputModes() & modeBit) != 0;
}

}  // namespace

String* Multitouch_static_get_inputMode(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::CorePlayer* player = callingPlayer(env);
    return lumio::native::enumNameForValue(*env->toplevel(), kMultitouchInputModes, "inputMode",
                                           player != nullptr ? player->inputMode : 0);
}

void Multitouch_static_set_inputMode(MethodEnv* env, ClassClosure* /*cls*/, String* value) {
    const auto mode = static_cast<uint32_t>(
        lumio::native::checkEnumValue(*env->toplevel(), kMultitouchInputModes, "inputMode", value));
    lumio::CorePlayer* player = callingPlayer(env);
    if (player == nullptr || mode == player->inputMode) return;
    // Simulated touch takes any mode through the shared player; otherwise the platform player may
    // refuse it, which leaves the mode at none.
    if (player->globals().touchSupported) {
        (void)player->CorePlayer::setInputMode(mode);
        return;
    }
    (void)player->setInputMode(0);
    (void)player->setInputMode(mode);
}

bool Multitouch_static_get_mapTouchToMouse(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::CorePlayer* player = callingPlayer(env);
    return player == nullptr || player->mapTouchToMouse;
}

void Multitouch_static_set_mapTouchToMouse(MethodEnv* env, ClassClosure* /*cls*/, bool value) {
    if (lumio::CorePlayer* player = callingPlayer(env)) player->mapTouchToMouse = value;
}

bool Multitouch_static_get_supportsTouchEvents(MethodEnv* env, ClassClosure* /*cls*/) {
    return multitouchSupports(env, lumio::CorePlayer::kTouchPointInputMode);
}

bool Multitouch_static_get_supportsGestureEvents(MethodEnv* env, ClassClosure* /*cls*/) {
    return multitouchSupports(env, lumio::CorePlayer::kGestureInputMode);
}

// A new vector on every read, so scripts never change the player's list; null when there is none.
Atom Multitouch_static_get_supportedGestures(MethodEnv* env, ClassClosure* /*cls*/) {
    lumio::CorePlayer* player = callingPlayer(env);
    const std::vector<std::string> gestures =
        player != nullptr ? player->copySupportedGestures() : std::vector<std::string>{};
    if (gestures.empty()) return kNullObjectAtom;
    Toplevel& toplevel = *env->toplevel();
    auto* vectors = static_cast<VectorClass*>(toplevel.builtinClass(BuiltinClassId::Vector));
    ScriptObject* vector =
        vectors->newVectorOf(toplevel.builtinClass(BuiltinClassId::String), static_cast<uint32_t>(gestures.size()));
    for (uint32_t index = 0; index < gestures.size(); ++index) {
        vector->setUintProperty(index, stringAtom(env->core()->internStringUTF8(gestures[index].c_str())));
    }
    return vector->toAtom();
}

int32_t Multitouch_static_get_maxTouchPoints(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::CorePlayer* player = callingPlayer(env);
    return player != nullptr ? player->maxTouchPoints() : 0;
}

}  // namespace vexcore
