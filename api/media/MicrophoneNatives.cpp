// The natives of lumio.media::Microphone: the microphones by index and the enhanced ones, their names,
// support and permission; a Microphone's capture settings, state, playback and transform. Most instance
// members need the microphone permission first.
#include <string>

#include "api_glue.h"
#include "api/media/CameraPermission.h"
#include "media/capture/MicrophoneInstance.h"
#include "media/capture/PlatformMicrophoneManager.h"
#include "media/microphone/MicrophoneCore.h"
#include "api/media/MicrophoneObject.h"
#include "api/media/PlayerMicrophoneState.h"
#include "api/media/SoundNativeSupport.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "services/misc/MicrophoneProvider.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::media::MicrophoneCore;
using lumio::media::MicrophoneInstance;
using lumio::media::PlayerMicrophoneState;

// The cast is unchecked, so this may be called only where the core is known to be a player's. Its
// callers here have already found a player state or an instance, which proves it.
lumio::PlayerVmCore& microphoneVm(MethodEnv* env) { return static_cast<lumio::PlayerVmCore&>(*env->core()); }

// The player's microphone state; none outside a player (a worker's core).
PlayerMicrophoneState* microphoneState(MethodEnv* env) {
    // Null comes back in two cases: the core is not a player's, or its owner has no player at the
    // moment. Callers must test for it before they go on.
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    lumio::CorePlayer* player = vm != nullptr ? vm->owner().player() : nullptr;
    return player != nullptr ? &PlayerMicrophoneState::of(*player, *vm) : nullptr;
}

// The length is passed along, so the text needs no terminating zero.
String* microphoneText(MethodEnv* env, std::string_view text) {
    return env->core()->newStringUTF8(text.data(), static_cast<int32_t>(text.size()));
}

// What the provider asks of the running code: its API level and code context, the device's answer to
// the permission, and new script Microphones.
class MicrophoneCallSide final : public lumio::MicrophoneScriptSide {
public:
    explicit MicrophoneCallSide(MethodEnv* env) : env_(env) {}

    [[nodiscard]] int32_t apiLevel() const override {
        // With no script code running there is no context to ask, and the initial API version
        // stands in.
        const CodeContext* context = env_->core()->codeContext();
        return context != nullptr ? context->apiVersion() : lumio::CorePlayer::kInitialApiVersion;
    }
    void requireSecurityContext() override {
        // Any active code context is enough; only its absence throws.
        if (env_->core()->codeContext() != nullptr) return;
        env_->toplevel()->errorClassById(BuiltinClassId::SecurityError)
            .throwError(lumio::playerError(lumio::PlayerError::NoActiveSecurityContext));
    }
    [[nodiscard]] int32_t platformAuthorisation() const override {
        // The status text becomes a number: "granted" gives 0, "unknown" gives 1, and any other
        // text, "denied" for example, gives 2.
        const std::string& status = lumio::media::platformMicrophoneManager().permissionStatus();
        if (status == "granted") return 0;
        return status == "unknown" ? 1 : 2;
    }
    [[nodiscard]] lumio::MicrophoneScriptInstance* newInstance(lumio::MicrophoneDevice& device) override {
        ClassClosure* microphoneClass = microphoneVm(env_).apiClasses().get(lumio::ApiClass::Microphone);
        // The receiver takes slot 0 of the argument array and is not counted, hence a count of 0
        // with an array of one.
        Atom receiver[1] = {microphoneClass->toAtom()};
        auto* microphone = static_cast<MicrophoneObject*>(atomObject(microphoneClass->construct(0, receiver)));
        // A newly built Microphone has no instance. Without this step the natives would treat it
        // like one made by script with `new`, and it would read as zero, false or null.
        microphone->setInstance(&PlayerMicrophoneState::instanceOfDevice(device));
        return microphone;
    }

private:
    MethodEnv* env_;
};

// The provider over the player's microphones, for one call.
struct MicrophoneCall {
    // The order of the two members matters: they are initialised as declared, and the provider's
    // constructor is given side, so side must come first.
    explicit MicrophoneCall(MethodEnv* env, PlayerMicrophoneState& state) : side(env), provider(state, side) {}
    MicrophoneCallSide side;
    lumio::MicrophoneProvider provider;
};

std::string microphonePermissionStatus(MethodEnv* env) {
    PlayerMicrophoneState* state = microphoneState(env);
    // Without a player there is no provider to ask, so the platform's own status is the answer.
    if (state == nullptr) return lumio::media::platformMicrophoneManager().permissionStatus();
    // The status is copied into a string before the temporary call object is destroyed at the end
    // of the statement.
    return std::string(MicrophoneCall(env, *state).provider.permissionStatus());
}

// The status is worked out anew on each call, so a change of permission counts from the next
// member used.
void requireMicrophonePermission(MethodEnv* env) { requirePermission(env, microphonePermissionStatus(env), "Microphone"); }

// The instance behind a Microphone when it is one of the player's; none for a `new Microphone()`.
MicrophoneInstance* microphoneInstance(MethodEnv* env, MicrophoneObject* self) {
    PlayerMicrophoneState* state = microphoneState(env);
    return state != nullptr ? state->instanceOf(*self) : nullptr;
}

// Null means that there is no player state or that the Microphone has no instance of this player.
// Getters turn that into 0, false or null, and setters do nothing.
MicrophoneCore* microphoneCore(MethodEnv* env, MicrophoneObject* self) {
    MicrophoneInstance* instance = microphoneInstance(env, self);
    return instance != nullptr ? &instance->core() : nullptr;
}

// The permission check, then the core; none without one.
MicrophoneCore* checkedCore(MethodEnv* env, MicrophoneObject* self) {
    // The permission comes before the lookup, so a Microphone made with `new` goes through the
    // same check as a real one.
    requireMicrophonePermission(env);
    return microphoneCore(env, self);
}

// Reports a null argument by name. It never returns, so callers may use the pointer they tested
// straight afterwards.
[[noreturn]] void throwNullMicrophoneArgument(MethodEnv* env, const char* name) {
    env->toplevel()->errorClassById(BuiltinClassId::ArgumentError).throwError(ErrorId::ParameterNull, env->core()->newStringLatin1(name));
}

Atom microphoneAtom(lumio::MicrophoneScriptInstance* microphone) {
    // The downcast holds because the script instances handed to the provider are made by
    // newInstance, as MicrophoneObjects. It must stay a static_cast: the interface is the second
    // base class, so the pointer may need adjusting.
    return microphone != nullptr ? static_cast<MicrophoneObject*>(microphone)->toAtom() : kNullObjectAtom;
}

}  // namespace

// ---- Static members ----------------------------------------------------------------------------------

bool Microphone_static_get_isSupported(MethodEnv* /*env*/, ClassClosure* /*cls*/) { return true; }

Atom Microphone_static_getMicrophone(MethodEnv* env, ClassClosure* /*cls*/, int32_t index) {
    PlayerMicrophoneState* state = microphoneState(env);
    // The index goes to the provider as it came, negative values included. No player state, or no
    // microphone from the provider, reads as null.
    return state != nullptr ? microphoneAtom(MicrophoneCall(env, *state).provider.getMicrophone(index)) : kNullObjectAtom;
}

Atom Microphone_static_getEnhancedMicrophone(MethodEnv* env, ClassClosure* /*cls*/, int32_t index) {
    PlayerMicrophoneState* state = microphoneState(env);
    return state != nullptr ? microphoneAtom(MicrophoneCall(env, *state).provider.getEnhancedMicrophone(index))
                            : kNullObjectAtom;
}

Atom Microphone_static_get_names(MethodEnv* env, ClassClosure* /*cls*/) {
    // The array is made before the player is looked up, so script gets an empty array, not null,
    // when there is no player.
    ScriptObject* array = env->toplevel()->newArray(nullptr, 0);
    PlayerMicrophoneState* state = microphoneState(env);
    if (state == nullptr) return array->toAtom();
    const std::optional<std::vector<std::u16string>> names = MicrophoneCall(env, *state).provider.names();
    uint32_t index = 0;
    // A missing list counts as an empty one. Two names fill elements 0 and 1 in the provider's
    // order.
    for (const std::u16string& name : names.value_or(std::vector<std::u16string>{})) {
        array->setUintProperty(index++, env->core()->newStringUTF16(name.data(), static_cast<int32_t>(name.size()))->toAtom());
    }
    return array->toAtom();
}

String* Microphone_static_get_permissionStatus(MethodEnv* env, ClassClosure* /*cls*/) {
    // Only reports the status and does not demand the permission, so script can ask before it has
    // been granted.
    return microphoneText(env, microphonePermissionStatus(env));
}

// ---- Settings ----------------------------------------------------------------------------------------

double Microphone_get_gain(MethodEnv* env, MicrophoneObject* self) {
    // The getters below share this pattern: permission first, then the core's value, or a neutral
    // one when there is no core.
    MicrophoneCore* core = checkedCore(env, self);
    return core != nullptr ? core->gain() : 0;
}

void Microphone_set_gain(MethodEnv* env, MicrophoneObject* self, double gain) {
    // The value is handed on unchanged; no range is checked at this level, here or in the numeric
    // setters that follow.
    if (MicrophoneCore* core = checkedCore(env, self)) core->setGain(gain);
}

int32_t Microphone_get_rate(MethodEnv* env, MicrophoneObject* self) {
    MicrophoneCore* core = checkedCore(env, self);
    return core != nullptr ? core->rateKHz() : 0;
}

void Microphone_set_rate(MethodEnv* env, MicrophoneObject* self, int32_t rate) {
    if (MicrophoneCore* core = checkedCore(env, self)) core->setRate(rate);
}

String* Microphone_get_codec(MethodEnv* env, MicrophoneObject* self) {
    MicrophoneCore* core = checkedCore(env, self);
    // No core reads as null, which script can tell apart from a codec name.
    return core != nullptr ? microphoneText(env, core->codec()) : nullptr;
}

void Microphone_set_codec(MethodEnv* env, MicrophoneObject* self, String* codec) {
    requireMicrophonePermission(env);
    // The null check stands before the core lookup, so a null codec throws even on a Microphone
    // that has no instance.
    if (codec == nullptr) throwNullMicrophoneArgument(env, "codecString");
    MicrophoneCore* core = microphoneCore(env, self);
    // A missing core ends the call quietly, like an accepted codec. Only a codec the core refuses
    // goes on to the error event, so script learns of it from a listener and not from an
    // exception. The UTF-8 buffer lives just for this condition, so its pointer must not be kept.
    if (core == nullptr || core->setCodec(StringUtf8Buffer(codec).c_str())) return;
    static constexpr std::string_view kUnknownCodec = "The codec string was unknown.";
    (void)self->dispatchErrorEvent(microphoneVm(env).constantString(lumio::ConstantString::Error), false, false,
                                   microphoneText(env, kUnknownCodec), 0);
}

int32_t Microphone_get_framesPerPacket(MethodEnv* env, MicrophoneObject* self) {
    MicrophoneCore* core = checkedCore(env, self);
    return core != nullptr ? core->framesPerPacket() : 0;
}

void Microphone_set_framesPerPacket(MethodEnv* env, MicrophoneObject* self, int32_t frames) {
    if (MicrophoneCore* core = checkedCore(env, self)) core->setFramesPerPacket(frames);
}

int32_t Microphone_get_encodeQuality(MethodEnv* env, MicrophoneObject* self) {
    MicrophoneCore* core = checkedCore(env, self);
    return core != nullptr ? core->encodeQuality() : 0;
}

void Microphone_set_encodeQuality(MethodEnv* env, MicrophoneObject* self, int32_t quality) {
    if (MicrophoneCore* core = checkedCore(env, self)) core->setEncodeQuality(quality);
}

int32_t Microphone_get_noiseSuppressionLevel(MethodEnv* env, MicrophoneObject* self) {
    MicrophoneCore* core = checkedCore(env, self);
    return core != nullptr ? core->noiseSuppressionLevel() : 0;
}

void Microphone_set_noiseSuppressionLevel(MethodEnv* env, MicrophoneObject* self, int32_t level) {
    if (MicrophoneCore* core = checkedCore(env, self)) core->setNoiseSuppressionLevel(level);
}

bool Microphone_get_enableVAD(MethodEnv* env, MicrophoneObject* self) {
    MicrophoneCore* core = checkedCore(env, self);
    // The null test comes first and stops the expression, so a Microphone without a core reads as
    // false.
    return core != nullptr && core->enableVAD();
}

void Microphone_set_enableVAD(MethodEnv* env, MicrophoneObject* self, bool enable) {
    if (MicrophoneCore* core = checkedCore(env, self)) core->setEnableVAD(enable);
}

void Microphone_setSilenceLevel(MethodEnv* env, MicrophoneObject* self, double level, int32_t timeout) {
    // Goes straight to the core without the permission check, unlike the getters of the same two
    // values below.
    if (MicrophoneCore* core = microphoneCore(env, self)) core->setSilenceLevel(level, timeout);
}

double Microphone_get_silenceLevel(MethodEnv* env, MicrophoneObject* self) {
    MicrophoneCore* core = checkedCore(env, self);
    return core != nullptr ? core->silenceLevel() : 0;
}

int32_t Microphone_get_silenceTimeout(MethodEnv* env, MicrophoneObject* self) {
    MicrophoneCore* core = checkedCore(env, self);
    return core != nullptr ? core->silenceTimeout() : 0;
}

void Microphone_setUseEchoSuppression(MethodEnv* env, MicrophoneObject* self, bool on) {
    // The switch reaches the core only after the permission check; without a core it is dropped
    // and the getter goes on reading false.
    if (MicrophoneCore* core = checkedCore(env, self)) core->setUseEchoSuppression(on);
}

bool Microphone_get_useEchoSuppression(MethodEnv* env, MicrophoneObject* self) {
    MicrophoneCore* core = checkedCore(env, self);
    return core != nullptr && core->useEchoSuppression();
}

// ---- State -------------------------------------------------------------------------------------------

double Microphone_get_activityLevel(MethodEnv* env, MicrophoneObject* self) {
    // Access is never muted on this host.
    MicrophoneCore* core = checkedCore(env, self);
    // 0 stands both for silence and for a Microphone with no core.
    return core != nullptr ? core->activityLevel() : 0;
}

bool Microphone_get_muted(MethodEnv* /*env*/, MicrophoneObject* /*self*/) { return false; }

int32_t Microphone_get_index(MethodEnv* env, MicrophoneObject* self) {
    MicrophoneCore* core = checkedCore(env, self);
    return core != nullptr ? core->index() : 0;
}

String* Microphone_get_name(MethodEnv* env, MicrophoneObject* self) {
    // The name is looked up without the permission check, so it can be read before access is
    // granted.
    MicrophoneCore* core = microphoneCore(env, self);
    if (core == nullptr) return nullptr;
    // The state needs no null test here: a core was found, and that is possible only through the
    // state. The manager may still have no name for the index, which reads as null.
    const std::optional<std::string> name = microphoneState(env)->manager().deviceName(core->index());
    return name ? microphoneText(env, *name) : nullptr;
}

void Microphone_setLoopBack(MethodEnv* env, MicrophoneObject* self, bool state) {
    requireMicrophonePermission(env);
    MicrophoneInstance* instance = microphoneInstance(env, self);
    // The cast keeps null as null, so one test below covers both a missing instance and a call
    // with no running code, where there is no movie to play through.
    const auto* context = static_cast<const lumio::PlayerCodeContext*>(env->core()->codeContext());
    if (instance == nullptr || context == nullptr) return;
    // The calling code's movie plays the microphone back.
    microphoneState(env)->setLoopBack(*instance, context->movie(), state);
}

Atom Microphone_get_soundTransform(MethodEnv* env, MicrophoneObject* self) {
    requireMicrophonePermission(env);
    MicrophoneInstance* instance = microphoneInstance(env, self);
    // Without an instance the default transform is used, so script gets an object here and not
    // null.
    const lumio::media::SoundXform xform =
        instance != nullptr ? microphoneState(env)->transformOf(*instance) : lumio::media::SoundXform{};
    // The script object is built from a local copy. Changing its fields does not alter the
    // playback until it is assigned back through the setter.
    return lumio::media::sound_natives::newSoundTransform(*env->toplevel(), xform);
}

void Microphone_set_soundTransform(MethodEnv* env, MicrophoneObject* self, Atom value) {
    requireMicrophonePermission(env);
    ScriptObject* transform = lumio::media::sound_natives::soundTransformArgument(value);
    // An argument that gives no transform throws before the instance is looked up, so the error
    // does not depend on the Microphone having one.
    if (transform == nullptr) throwNullMicrophoneArgument(env, "sndTransform");
    MicrophoneInstance* instance = microphoneInstance(env, self);
    // The script object is read only when there is an instance to receive the values.
    if (instance != nullptr) microphoneState(env)->setTransform(*instance, lumio::media::sound_natives::xformFromScript(transform));
}

Atom Microphone_get_enhancedOptions(MethodEnv* env, MicrophoneObject* /*self*/) {
    // The answer is null in any case, but reading it still requires the permission.
    requireMicrophonePermission(env);
    return kNullObjectAtom;
}

// The options are dropped without a check or an error, and the getter goes on answering null.
void Microphone_set_enhancedOptions(MethodEnv* /*env*/, MicrophoneObject* /*self*/, Atom /*options*/) {}

// Makes no permission check of its own. The event carries the status as it is at the time of the
// call, and a Microphone without an instance gets no event.
void Microphone_requestPermission(MethodEnv* env, MicrophoneObject* self) {
    // The device profile answers at once, as a "permissionStatus" event.
    if (microphoneInstance(env, self) == nullptr) return;
    (void)self->dispatchPermissionEvent(microphoneVm(env).constantString(lumio::ConstantString::PermissionStatus), false,
                                        false, microphoneText(env, microphonePermissionStatus(env)));
}

}  // namespace vexcore
