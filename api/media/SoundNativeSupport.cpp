/*
 * Leads from a script call's environment to the player and its sound state, and converts volume
 * settings between script objects and whole percentages. The lookups build on each other, from
 * core to player to sound state, and a null at one step is passed on, so callers test only the
 * final result. The two conversions use the same slot numbers, which must match the layout of the
 * script class.
 */
#include "api/media/SoundNativeSupport.h"

#include "base/geom/SaturatingConversion.h"
#include "media/sound/PlayerSoundState.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/geom/ScriptGeometryValues.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::media::sound_natives {

using script_geometry::numberField;
using script_geometry::setNumberField;

namespace {

// The SoundTransform's Number slots, in declaration order.
enum TransformSlot : uint32_t { kVolume, kLeftToLeft, kLeftToRight, kRightToRight, kRightToLeft };

// Digits below one percent are lost, and binary rounding can cost one more: 0.29 * 100 is
// 28.999... and gives 28, which reads back as 0.28.
int32_t percent(double value) { return saturatingTruncate(value * 100.0); }

}  // namespace

// The cast checks the type: a core that is not a PlayerVmCore gives null, not a wrong pointer.
PlayerVmCore* playerCore(vexcore::MethodEnv* env) { return dynamic_cast<PlayerVmCore*>(env->core()); }

CorePlayer* player(vexcore::MethodEnv* env) {
    PlayerVmCore* core = playerCore(env);
    return core != nullptr ? core->owner().player() : nullptr;
}

PlayerSoundState* playerSounds(vexcore::MethodEnv* env) {
    CorePlayer* owner = player(env);
    return owner != nullptr ? PlayerSoundState::of(*owner) : nullptr;
}

int32_t contentVersion(vexcore::MethodEnv* env) {
    CorePlayer* owner = player(env);
    return owner != nullptr ? owner->contentVersion() : 0;
}

SoundXform xformFromScript(vexcore::ScriptObject* transform) {
    SoundXform xform;
    xform.volume = percent(numberField(transform, kVolume));
    xform.leftToLeft = percent(numberField(transform, kLeftToLeft));
    xform.rightToLeft = percent(numberField(transform, kRightToLeft));
    xform.leftToRight = percent(numberField(transform, kLeftToRight));
    xform.rightToRight = percent(numberField(transform, kRightToRight));
    return xform;
}

vexcore::Atom newSoundTransform(vexcore::Toplevel& toplevel, const SoundXform& xform) {
    // Unlike playerCore, this cast is unchecked, so the toplevel must belong to a player core.
    auto& core = static_cast<PlayerVmCore&>(*toplevel.core());
    vexcore::ClassClosure* closure = core.apiClasses().get(ApiClass::SoundTransform);
    vexcore::Atom receiver[1] = {closure->toAtom()};
    vexcore::ScriptObject* made = vexcore::atomObject(closure->construct(0, receiver));
    // All five slots are overwritten, so the constructor's defaults do not show. Dividing by 100.0
    // keeps the fraction: 75 gives 0.75, where integer division would give 0.
    setNumberField(made, kVolume, xform.volume / 100.0);
    setNumberField(made, kLeftToLeft, xform.leftToLeft / 100.0);
    setNumberField(made, kLeftToRight, xform.leftToRight / 100.0);
    setNumberField(made, kRightToRight, xform.rightToRight / 100.0);
    setNumberField(made, kRightToLeft, xform.rightToLeft / 100.0);
    return made->toAtom();
}

vexcore::ScriptObject* soundTransformArgument(vexcore::Atom value) {
    return vexcore::isObjectAtom(value) ? vexcore::atomObject(value) : nullptr;
}

}  // namespace lumio::media::sound_natives
