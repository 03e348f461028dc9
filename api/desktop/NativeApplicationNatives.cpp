// The natives of lumio.desktop::NativeApplication: the singleton, the application's ids and descriptor
// from the player's application record, and the system idle mode.
#include "api_constants.h"
#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerEventHost.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/text/TextFieldClipboard.h"
#include "api/desktop/NativeApplicationObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ErrorId.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

lumio::PlayerVmCore& applicationCoreOf(MethodEnv* env) { return static_cast<lumio::PlayerVmCore&>(*env->core()); }

// The application record is the process's: a worker's player reads its master's.
lumio::ApplicationRecord* applicationRecordOf(MethodEnv* env) {
    lumio::CorePlayer* player = applicationCoreOf(env).owner().player();
    return player != nullptr ? &player->masterPlayer().application() : nullptr;
}

String* applicationText(MethodEnv* env, const std::string& text) { return env->core()->newStringUTF8(text.c_str()); }

}  // namespace

bool NativeApplicationObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) networkChangeClosure_.trace(gc);
    return EventDispatcherObject::trace(gc, cursor);
}

ScriptObject* NativeApplicationObject::createNatively(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) NativeApplicationObject(instances, classObject->prototypePtr());
}

bool NativeApplication_static_isApplicationContent(MethodEnv* env, ClassClosure* /*cls*/) {
    return lumio::native::isApplicationContent(*env->toplevel());
}

// The one object of the core: pinned for the core's life, and the event model's application (keyboard
// events visit it first and last).
Atom NativeApplication_static__createSingleton(MethodEnv* env, ClassClosure* cls) {
    Atom argv[1] = {cls->toAtom()};
    const Atom application = cls->constructNative(&NativeApplicationObject::createNatively, 0, argv);
    lumio::PlayerVmCore& core = applicationCoreOf(env);
    core.pinnedObjects().pin(atomObject(application));
    core.eventHost().setNativeApplication(atomObject(application));
    return application;
}

Atom NativeApplication_get__primordialWindow(MethodEnv* env, NativeApplicationObject* /*self*/) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    ScriptObject* window = core != nullptr ? core->primordialWindow() : nullptr;
    return window != nullptr ? window->toAtom() : kNullObjectAtom;
}

// A missing id is told on the console, and the empty or null id is answered as it is.
String* NativeApplication_get_applicationID(MethodEnv* env, NativeApplicationObject* /*self*/) {
    const lumio::ApplicationRecord* record = applicationRecordOf(env);
    if (record == nullptr || record->applicationId.empty()) {
        lumio::PlayerVmCore& core = applicationCoreOf(env);
        const String* argument[1] = {core.newStringLatin1("missing appId")};
        core.consoleWriteLine(core.formatPlayerMessage(
            static_cast<int32_t>(lumio::playerError(lumio::PlayerError::UnhandledEvent)), argument));
        return record != nullptr ? core.emptyString() : nullptr;
    }
    return applicationText(env, record->applicationId);
}

String* NativeApplication_get_publisherID(MethodEnv* env, NativeApplicationObject* /*self*/) {
    const lumio::ApplicationRecord* record = applicationRecordOf(env);
    return record != nullptr ? applicationText(env, record->publisherId) : nullptr;
}

String* NativeApplication_get_descriptorText(MethodEnv* env, NativeApplicationObject* /*self*/) {
    const lumio::ApplicationRecord* record = applicationRecordOf(env);
    if (record == nullptr || record->descriptorText.empty()) return nullptr;
    return applicationText(env, record->descriptorText);
}

bool NativeApplication_get__isRootPlayer(MethodEnv* env, NativeApplicationObject* /*self*/) {
    return applicationCoreOf(env).isMainPlayerCore();
}

void NativeApplication_registerClosures(MethodEnv* /*env*/, NativeApplicationObject* self, Atom closure) {
    self->setNetworkChangeClosure(isObjectAtom(closure) ? atomObject(closure) : nullptr);
}

String* NativeApplication_get_systemIdleMode(MethodEnv* env, NativeApplicationObject* /*self*/) {
    lumio::native::checkApplicationContent(*env->toplevel());
    const lumio::ApplicationRecord* record = applicationRecordOf(env);
    return env->core()->newStringLatin1(record != nullptr && record->keepAwake == 1 ? "keepAwake" : "normal");
}

// Outside the main player nothing changes; the mode is kept until it is set again.
void NativeApplication_set_systemIdleMode(MethodEnv* env, NativeApplicationObject* /*self*/, String* mode) {
    if (!applicationCoreOf(env).isMainPlayerCore()) return;
    lumio::native::checkApplicationContent(*env->toplevel());
    static constexpr lumio::native::EnumEntry kIdleModes[] = {
        {api_constants::SystemIdleMode::NORMAL, 0}, {api_constants::SystemIdleMode::KEEP_AWAKE, 1}, {nullptr, 0}};
    Toplevel& toplevel = *env->toplevel();
    lumio::native::checkNull(toplevel, mode, "idleMode");
    const int32_t keepAwake = lumio::native::checkEnumValue(toplevel, kIdleModes, "systemIdleMode", mode);
    lumio::CorePlayer* player = applicationCoreOf(env).owner().player();
    if (player == nullptr) return;
    player->masterPlayer().application().keepAwake = keepAwake;
    player->masterPlayer().applyIdleMode();
}

bool NativeApplication_get_executeInBackground(MethodEnv* env, NativeApplicationObject* /*self*/) {
    lumio::CorePlayer* player = applicationCoreOf(env).owner().player();
    return player != nullptr && player->backgroundTaskWanted();
}

void NativeApplication_set_executeInBackground(MethodEnv* env, NativeApplicationObject* /*self*/, bool value) {
    if (lumio::CorePlayer* player = applicationCoreOf(env).owner().player()) player->setBackgroundTaskWanted(value);
}

// An edit command for the focused text field, sent as its key.
bool NativeApplication_sendEditKey(MethodEnv* env, NativeApplicationObject* /*self*/, int32_t keyId) {
    lumio::PlayerVmCore& core = applicationCoreOf(env);
    TextFieldObject* field = editCommandTarget(core.owner().player());
    return field != nullptr && sendFieldEditKey(core, *field, static_cast<uint16_t>(keyId));
}

}  // namespace vexcore
