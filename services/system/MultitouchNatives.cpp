// The native half of lumio.ui::Multitouch: the calling player's input mode and touch-to-mouse switch.
#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

// The input-mode names and values, searched in this order both ways.
constexpr lumio::native::EnumEntry kMultitouchInputModes[] = {
    {"none", 0}, {"gesture", 2}, {"touchPoint", 1}, {nullptr, 0},
};

// The player whose script runs; null in a core without one.
lumio::CorePlayer* multitouchPlayer(MethodEnv* env) {
    auto* vmCore = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    return vmCore != nullptr ? vmCore->owner().player() : nullptr;
}

}  // namespace

String* Multitouch_static_get_inputMode(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::CorePlayer* player = multitouchPlayer(env);
    return lumio::native::enumNameForValue(*env->toplevel(), kMultitouchInputModes, "inputMode",
                                           player != nullptr ? player->inputMode : 0);
}

void Multitouch_static_set_inputMode(MethodEnv* env, ClassClosure* /*cls*/, String* value) {
    const auto mode = static_cast<uint32_t>(
        lumio::native::checkEnumValue(*env->toplevel(), kMultitouchInputModes, "inputMode", value));
    lumio::CorePlayer* player = multitouchPlayer(env);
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
    const lumio::CorePlayer* player = multitouchPlayer(env);
    return player == nullptr || player->mapTouchToMouse;
}

void Multitouch_static_set_mapTouchToMouse(MethodEnv* env, ClassClosure* /*cls*/, bool value) {
    if (lumio::CorePlayer* player = multitouchPlayer(env)) player->mapTouchToMouse = value;
}

}  // namespace vexcore
