#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

namespace {

constexpr int kEventMaskMaxPrototypeLinks = 256;
// Character types whose timelines get every clip event: sprites of both kinds and buttons.
constexpr int32_t kEventMaskSpriteType = 97;
constexpr int32_t kEventMaskRootSpriteType = 98;
constexpr int32_t kEventMaskButtonType = 6;
// Characters of this type keep the key events.
constexpr int32_t kEventMaskTextType = 2;
// onLoad .. onInitialize and onConstruct: events only clips receive.
constexpr uint32_t kEventMaskClipOnlyBits = 0x3ffu | (1u << 18);
constexpr uint32_t kEventMaskKeyBits = (1u << 6) | (1u << 7);

}  // namespace

uint32_t ScriptObject::computeEventMask() {
    ScriptThread* clip = getClip();
    if (clip == nullptr || baseContext_ == nullptr) return 0;
    LegacyRuntime& rt = *runtime_;
    if (rt.clipMovieVersion(*clip) < 6) return 0;
    uint32_t mask = eventMask_;
    int links = 0;
    for (ScriptObject* proto = getPrototype(); proto != nullptr; proto = proto->getPrototype()) {
        if (++links > kEventMaskMaxPrototypeLinks) {
            rt.prototypeChainTooLong();
            break;
        }
        mask |= proto->eventMask();
    }
    const int32_t type = rt.clipCharacterType(*clip);
    if (type != 0 && type != kEventMaskSpriteType && type != kEventMaskRootSpriteType && type != kEventMaskButtonType) {
        const uint32_t kept = type == kEventMaskTextType ? kEventMaskKeyBits : 0;
        mask &= ~(kEventMaskClipOnlyBits & ~kept);
    }
    return mask;
}

void ScriptObject::updateEventMask() {
    if (ScriptThread* clip = getClip()) runtime_->storeClipEventMask(*clip, computeEventMask());
}

}  // namespace lumio
