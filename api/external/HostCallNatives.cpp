// The natives of ExternalInterface's calls to the player's host: the string quoting of its calls into
// a page, and the records of the functions content offers its container.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "api_glue.h"
#include "net/security/NavigationRules.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/URLRequest.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/external/ScriptExternalCallback.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

std::string hostCommandText(const String* text) {
    if (text == nullptr) return {};
    const StringUtf8Buffer utf8(text);
    return {utf8.data(), static_cast<std::size_t>(utf8.length())};
}

// From this root content version text is quoted as JSON strings are.
constexpr int32_t kJsonQuotingVersion = 25;

// The text as a string literal of the page. Both quotings escape line feed, carriage return, the
// double quote and the backslash: left alone, a backslash ending the text would swallow the closing
// quote, and what follows in the call would run in the page as script. JSON quoting also has the short
// escapes for backspace, tab, form feed and the slash, and "\uXXXX" for the other control characters;
// the older quoting leaves everything else as it is.
std::u16string pageQuoted(std::u16string_view text, bool json) {
    std::u16string quoted = u"\"";
    for (const char16_t unit : text) {
        const char16_t* shortForm = nullptr;
        switch (unit) {
            case u'\n': shortForm = u"\\n"; break;
            case u'\r': shortForm = u"\\r"; break;
            case u'"': shortForm = u"\\\""; break;
            case u'\\': shortForm = u"\\\\"; break;
            case u'\b': shortForm = json ? u"\\b" : nullptr; break;
            case u'\t': shortForm = json ? u"\\t" : nullptr; break;
            case u'\f': shortForm = json ? u"\\f" : nullptr; break;
            case u'/': shortForm = json ? u"\\/" : nullptr; break;
            default: break;
        }
        if (shortForm != nullptr) {
            quoted += shortForm;
        } else if (json && unit < 0x20) {
            char hex[8];
            (void)std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(unit));
            quoted.append(hex, hex + 6);
        } else {
            quoted += unit;
        }
    }
    return quoted + u"\"";
}

// The text quoted the way the root content's version asks for.
String* quotedForPage(MethodEnv* env, const String* text) {
    const bool json =
        static_cast<lumio::PlayerVmCore*>(env->core())->owner().rootContentVersion() >= kJsonQuotingVersion;
    std::u16string units(static_cast<std::size_t>(text->length()), u'\0');
    for (int32_t i = 0; i < text->length(); ++i) units[static_cast<std::size_t>(i)] = text->codeUnitAt(i);
    const std::u16string quoted = pageQuoted(units, json);
    return env->core()->newStringUTF16(quoted.data(), static_cast<int32_t>(quoted.size()));
}

}  // namespace

String* ExternalInterface_static__quotedStringFromString(MethodEnv* env, ClassClosure* /*cls*/, String* string) {
    if (string == nullptr) env->toplevel()->throwTypeErrorNullParameter("string");
    return quotedForPage(env, string);
}

String* ExternalInterface_static__quotedStringFromError(MethodEnv* env, ClassClosure* /*cls*/, Atom error) {
    if (isNullOrUndefinedAtom(error)) env->toplevel()->throwTypeErrorNullParameter("error");
    // An error's text gets the string quoting, so that quotes inside it cannot end the literal early.
    return quotedForPage(env, env->core()->atomToString(error));
}

void ExternalInterface_static__addCallback(MethodEnv* env, ClassClosure* /*cls*/, String* functionName, Atom closure,
                                           bool hasNullCallback) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    if (functionName == nullptr) env->toplevel()->throwTypeErrorNullParameter("name");
    const lumio::SecurityContext& caller = lumio::native::securityContext(*env->toplevel());
    ScriptObject* function = isObjectAtom(closure) ? atomObject(closure) : nullptr;
    const lumio::SecurityContext* owner = lumio::ScriptExternalCallback::add(
        core.externalCallbacks(), core.gc(), caller, hostCommandText(functionName), function, hasNullCallback);
    if (owner == nullptr) return;
    env->toplevel()->errorClassById(BuiltinClassId::SecurityError)
        .throwError(lumio::playerError(lumio::PlayerError::SecuritySandboxViolationCannotOverwrite),
                    core.newStringUTF8(caller.urlResolution().url.c_str()),
                    core.newStringUTF8(owner->urlResolution().url.c_str()));
}

}  // namespace vexcore
