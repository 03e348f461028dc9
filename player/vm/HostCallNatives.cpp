// The natives of calls to the player's host: lumio.system::qscommand, a command checked against the
// caller's permission to script its host and queued as a "QSCommand:" request for the next frame; and
// the string quoting of ExternalInterface's calls into a page.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "api_glue.h"
#include "net/security/NavigationRules.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerErrorTable.h"
#include "player/core/URLRequest.h"
#include "player/vm/LocalUrlPaths.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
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

// JSON quoting: the short escapes for backspace, tab, line feed, form feed, carriage return, the double
// quote, the slash and the backslash, "\uXXXX" for the other control characters.
std::u16string jsonPageQuoted(std::u16string_view text) {
    std::u16string quoted = u"\"";
    for (const char16_t unit : text) {
        const char16_t* shortForm = nullptr;
        switch (unit) {
            case u'\b': shortForm = u"\\b"; break;
            case u'\t': shortForm = u"\\t"; break;
            case u'\n': shortForm = u"\\n"; break;
            case u'\f': shortForm = u"\\f"; break;
            case u'\r': shortForm = u"\\r"; break;
            case u'"': shortForm = u"\\\""; break;
            case u'/': shortForm = u"\\/"; break;
            case u'\\': shortForm = u"\\\\"; break;
            default: break;
        }
        if (shortForm != nullptr) {
            quoted += shortForm;
        } else if (unit < 0x20) {
            char hex[8];
            (void)std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(unit));
            quoted.append(hex, hex + 6);
        } else {
            quoted += unit;
        }
    }
    return quoted + u"\"";
}

// The older quoting: line feed, carriage return, the double quote and the backslash are escaped, and
// nothing else. The backslash is escaped too: left alone, a text ending in one would swallow the
// closing quote, and what follows in the call would run in the page as script.
std::u16string plainPageQuoted(std::u16string_view text) {
    std::u16string quoted = u"\"";
    for (const char16_t unit : text) {
        if (unit == u'\n') {
            quoted += u"\\n";
        } else if (unit == u'\r') {
            quoted += u"\\r";
        } else if (unit == u'"') {
            quoted += u"\\\"";
        } else if (unit == u'\\') {
            quoted += u"\\\\";
        } else {
            quoted += unit;
        }
    }
    return quoted + u"\"";
}

bool rootQuotesAsJson(MethodEnv* env) {
    return static_cast<lumio::PlayerVmCore*>(env->core())->owner().rootContentVersion() >= kJsonQuotingVersion;
}

std::u16string quotingUnitsOf(const String* text) {
    std::u16string units(static_cast<std::size_t>(text->length()), u'\0');
    for (int32_t i = 0; i < text->length(); ++i) units[static_cast<std::size_t>(i)] = text->codeUnitAt(i);
    return units;
}

String* newQuotedString(VmCore& core, const std::u16string& units) {
    return core.newStringUTF16(units.data(), static_cast<int32_t>(units.size()));
}

}  // namespace

String* ExternalInterface_static__quotedStringFromString(MethodEnv* env, ClassClosure* /*cls*/, String* string) {
    if (string == nullptr) env->toplevel()->throwTypeErrorNullParameter("string");
    const std::u16string units = quotingUnitsOf(string);
    return newQuotedString(*env->core(), rootQuotesAsJson(env) ? jsonPageQuoted(units) : plainPageQuoted(units));
}

String* ExternalInterface_static__quotedStringFromError(MethodEnv* env, ClassClosure* /*cls*/, Atom error) {
    if (isNullOrUndefinedAtom(error)) env->toplevel()->throwTypeErrorNullParameter("error");
    const std::u16string units = quotingUnitsOf(env->core()->atomToString(error));
    // An error's text gets the string quoting, so that quotes inside it cannot end the literal early.
    return newQuotedString(*env->core(), rootQuotesAsJson(env) ? jsonPageQuoted(units) : plainPageQuoted(units));
}

void QSCommand_static__qscommand(MethodEnv* env, ClassClosure* /*cls*/, String* command, String* args) {
    auto& toplevel = static_cast<lumio::PlayerToplevel&>(*env->toplevel());
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    if (command == nullptr) toplevel.throwTypeErrorNullParameter("command");
    const lumio::SecurityContext* context = &core.callerSecurityContext();
    const std::string name = hostCommandText(command);
    if (!lumio::mayRunHostCommand(name, context)) {
        // No hosting page is known to this player.
        const std::string caller = lumio::requestingMovieUrl(core);
        toplevel.errorClassById(BuiltinClassId::SecurityError)
            .throwError(lumio::playerError(lumio::PlayerError::SecuritySandboxViolationCannotMake),
                        core.newStringUTF8(caller.data(), static_cast<int32_t>(caller.size())),
                        core.newStringLatin1("<unknown>"), core.newStringLatin1(lumio::allowScriptAccessName()));
    }
    lumio::CorePlayer* player = core.owner().player();
    if (player == nullptr) return;
    auto request = std::make_unique<lumio::URLRequest>();
    request->url = std::string(lumio::CorePlayer::kCommandPrefix) + name;
    request->arguments = hostCommandText(args);
    request->securityContext = context;
    request->userInitiated = player->isUserInitiatedContext(context->isPrivileged());
    (void)player->queueURLRequest(std::move(request));
}

}  // namespace vexcore
