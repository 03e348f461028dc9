// The natives of the API block's package-level functions trace, getTimer, escapeMultiByte,
// unescapeMultiByte, getAliasName and getDefinitionByName.

#include "api_glue.h"
#include "platform/os/Clocks.h"
#include "platform/os/TimingJitter.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "base/text/LumioString.h"
#include "base/text/UrlEncodedText.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/bytearray/ObjectEncodingClass.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TextWriter.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// The content version and code-page switch of the calling player (the newest content without one).
struct EscapeSettings {
    int32_t contentVersion = 0x7FFFFFFF;
    bool useCodePage = false;
};

EscapeSettings escapeSettingsOf(MethodEnv* env) {
    EscapeSettings settings;
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    if (lumio::CorePlayer* player = core != nullptr ? core->owner().player() : nullptr) {
        settings.contentVersion = player->contentVersion();
        settings.useCodePage = player->useCodePage;
    }
    return settings;
}

// The UTF-8 text of an argument; null is "null".
std::string escapeArgumentText(String* value) {
    if (value == nullptr) return "null";
    const StringUtf8Buffer utf8(value);
    return std::string(utf8.data(), static_cast<std::size_t>(utf8.length()));
}

}  // namespace

void Global_trace(MethodEnv* env, ScriptObject* /*global*/, Atom* rest, int32_t restCount) {
    VmCore& core = *env->core();
    TextWriter& console = core.console();
    for (int32_t i = 0; i < restCount; ++i) {
        if (i > 0) console.writeCString(" ");
        // UTF-8 of the whole string, so that surrogate pairs become one character.
        const StringUtf8Buffer text(core.atomToString(rest[i]));
        console.writeBytes(text.data(), static_cast<std::size_t>(text.length()));
    }
    console.writeCString("\n");
}

int32_t Global_lumio_utils_getTimer(MethodEnv* env, ScriptObject* /*global*/) {
    // The clock reading sits at a random point of the core's timing jitter, so that scripts cannot
    // time an operation finer than the jitter.
    uint32_t before = 0;
    uint32_t after = 0;
    if (const uint32_t jitter = env->core()->timingJitterMicros(); jitter != 0) platform::randomDelaySplit(jitter, before, after);
    platform::spinWaitTicks(before);
    // A player's toplevel counts from its creation; other hosts' toplevels from the interval clock's origin.
    const auto* toplevel = dynamic_cast<const lumio::PlayerToplevel*>(env->toplevel());
    const int32_t millis = toplevel != nullptr ? toplevel->millisSinceCreation() : platform::getTimerMillis();
    platform::spinWaitTicks(after);
    return millis;
}

String* Global_lumio_utils_escapeMultiByte(MethodEnv* env, ScriptObject* /*global*/, String* value) {
    const EscapeSettings settings = escapeSettingsOf(env);
    lumio::LumioString escaped;
    escaped.appendURLEscaped(escapeArgumentText(value).c_str(), settings.contentVersion, false, settings.useCodePage);
    return env->core()->newStringUTF8(escaped.c_str(), escaped.length(), false);
}

String* Global_lumio_utils_unescapeMultiByte(MethodEnv* env, ScriptObject* /*global*/, String* value) {
    const EscapeSettings settings = escapeSettingsOf(env);
    const std::string text =
        lumio::unescapeMultiByte(escapeArgumentText(value), settings.contentVersion, settings.useCodePage);
    return env->core()->newStringUTF8(text.data(), static_cast<int32_t>(text.size()), false);
}

String* Global_lumio_utils_getAliasName(MethodEnv* env, ScriptObject* /*global*/, Atom value) {
    if (isNullOrUndefinedAtom(value)) return nullptr;
    Toplevel& toplevel = *env->toplevel();
    const ClassAliasRegistry& aliases = ObjectEncodingClass::of(toplevel).aliases();
    String* alias = aliases.aliasOf(toplevel.toTraits(value));
    // A class answers for its instances.
    if ((alias == nullptr || alias->length() == 0) && isObjectAtom(value)) {
        if (ClassClosure* cls = atomObject(value)->asClassClosure()) alias = aliases.aliasOf(cls->instanceTable()->traits());
    }
    return alias != nullptr && alias->length() > 0 ? alias : nullptr;
}

Atom Global_lumio_utils_getDefinitionByName(MethodEnv* env, ScriptObject* /*global*/, String* name) {
    Toplevel& toplevel = *env->toplevel();
    if (auto* player = dynamic_cast<lumio::PlayerToplevel*>(&toplevel)) {
        return player->getDefinitionByNameIn(player->currentDomainEnv(), name);
    }
    // lsrun's host loads the engine's blocks and the program's into one domain, this native's own.
    return lumio::PlayerToplevel::definitionByNameIn(toplevel, env->blockEnv()->domainEnv(), name);
}

}  // namespace vexcore
