// The native half of lumio.ui::Keyboard: the calling player's answers about its keyboard.
#include "api_glue.h"
#include "api/system/CallingPlayer.h"

namespace vexcore {

namespace {

using lumio::system_services::callingPlayer;

constexpr int32_t kCapsLockKeyCode = 20;
constexpr int32_t kNumLockKeyCode = 144;

bool keyboardKeyToggled(MethodEnv* env, int32_t keyCode) {
    const lumio::CorePlayer* player = callingPlayer(env);
    return player != nullptr && player->isKeyToggled(keyCode);
}

}  // namespace

bool Keyboard_static_get_capsLock(MethodEnv* env, ClassClosure* /*cls*/) {
    return keyboardKeyToggled(env, kCapsLockKeyCode);
}

bool Keyboard_static_get_numLock(MethodEnv* env, ClassClosure* /*cls*/) {
    return keyboardKeyToggled(env, kNumLockKeyCode);
}

bool Keyboard_static_get_hasVirtualKeyboard(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::CorePlayer* player = callingPlayer(env);
    return player != nullptr && player->hasVirtualKeyboard();
}

String* Keyboard_static_get_physicalKeyboardType(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::CorePlayer* player = callingPlayer(env);
    const uint32_t kind = player != nullptr ? player->physicalKeyboardKind() : 0;
    const char* name = (kind & 1U) != 0 ? "alphanumeric" : (kind & 2U) != 0 ? "keypad" : "none";
    return env->core()->internStringLatin1(name);
}

}  // namespace vexcore
