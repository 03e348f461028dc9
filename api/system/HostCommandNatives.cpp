// The native of lumio.system::qscommand: a command checked against the caller's permission to script
// its host and queued as a "QSCommand:" request for the next frame.

#include <memory>
#include <string>

#include "api_glue.h"
#include "api/net/LocalUrlPaths.h"
#include "base/errors/PlayerErrorTable.h"
#include "net/security/NavigationRules.h"
#include "player/core/CorePlayer.h"
#include "player/core/URLRequest.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "player/vm/NativeBinding.h"

namespace vexcore {

namespace {

// Turns a script's host command into a URL request queued on the player. Command and arguments are
// copied to UTF-8, the caller's security context is checked against the command name, and only
// then is the request built and handed over. The same context is stored in the request, so it
// carries the identity that was checked.
std::string utf8Text(const String* text) {
    if (text == nullptr) return {};
    const StringUtf8Buffer utf8(text);
    return {utf8.data(), static_cast<std::size_t>(utf8.length())};
}

}  // namespace

void QSCommand_static__qscommand(MethodEnv* env, ClassClosure* /*cls*/, String* command, String* args) {
    auto& toplevel = lumio::native::playerToplevel(*env->toplevel());
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    // Null is refused here because utf8Text would turn it into an empty name.
    if (command == nullptr) toplevel.throwTypeErrorNullParameter("command");
    const lumio::SecurityContext* context = &core.callerSecurityContext();
    const std::string name = utf8Text(command);
    // Permission is tested before the player is looked up, so a refused caller gets the error even
    // in a core without a player.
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
    // The name directly follows the prefix, while the arguments travel in their own field, with
    // null becoming empty text.
    request->url = std::string(lumio::CorePlayer::kCommandPrefix) + name;
    request->arguments = utf8Text(args);
    request->securityContext = context;
    // Decided during the script's call, since the request itself is handled later from the queue.
    request->userInitiated = player->isUserInitiatedContext(context->isPrivileged());
    (void)player->queueURLRequest(std::move(request));
}

}  // namespace vexcore
