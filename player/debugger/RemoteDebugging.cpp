// The player's remote debugging session as its VM core holds it: armed by a movie's EnableDebugger2
// tag, driven by the frame loop, told of trace lines, ended with the player. A worker's session is an
// isolate of its master player's.

#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/DebuggerConnectSettings.h"
#include "player/core/FrameContent.h"
#include "player/core/ProcessGlobals.h"
#include "player/movie/ScriptPlayer.h"
#include "player/debugger/PlayerDebugger.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/debugger/PlayerScriptDebugger.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"

namespace lumio {

void PlayerVmCore::enableRemoteDebugging(const ScriptPlayer& movie, std::string_view password) {
    CorePlayer* player = owner_.player();
    PlayerDebuggerAgent* agent = debuggerAgent();
    if (player == nullptr || agent == nullptr) return;
    const int32_t kind = movie.isScriptVersion3() ? 1 : 0;
    if (debuggerMovieKind_ < 0) debuggerMovieKind_ = kind;
    if (kind != debuggerMovieKind_) return;
    if (!movie.isRootMovie() && !player->content().isScriptVersion3()) return;
    if (!player->globals().debuggingPermitted || (remoteDebugger_ != nullptr && remoteDebugger_->isConnected())) return;
    if (remoteDebugger_ == nullptr) {
        remoteDebugger_ = std::make_unique<PlayerDebugger>(
            *agent, static_cast<uint32_t>(player->content().contentVersion()), player->content().rootUrl(),
            worker_ ? PlayerDebugger::Isolate::kWorker : PlayerDebugger::Isolate::kMain);
        // A virtual-clock host waits for the main player's frames only.
        if (!worker_) remoteDebugger_->holdFramesWith(player->globals().asyncManager(), *player);
        remoteDebugger_->setRootTimelineSource([player]() -> ScriptThread* {
            auto* content = dynamic_cast<PlayerMovieContent*>(&player->content());
            return content != nullptr ? content->loadedRootTimeline() : nullptr;
        });
        remoteDebugger_->setCommandPlayer(player);
        if (!worker_) {
            remoteDebugger_->setHostPrompt([player] { return PlayerDebugger::askForHost(player->settingsManager()); });
        }
        // Trace lines reach the tool as well as the trace output.
        console_.setLineCopy([this](std::string_view line) { traceToDebugger(line); });
    }
    if (scriptDebugger_ == nullptr) {
        if (PlayerScriptDebugger* debugger = attachDebugAgent(*remoteDebugger_)) {
            remoteDebugger_->attachScript(*this, *debugger);
            // Blocks that loaded before the debugger existed are registered now, in their order, so
            // that the handshake of the connection below names their scripts.
            for (const BlockBeforeDebugger& block : blocksBeforeDebugger_) {
                if (auto* pool = block.pool->get<vexcore::PoolObject>()) noteMovieBlockForDebugger(*block.movie, pool);
            }
        }
        blocksBeforeDebugger_.clear();
    }
    remoteDebugger_->setPassword(password, true, DebuggerConnectSettings::read(player->settingsManager()));
    if (scriptDebugger_ != nullptr) (void)scriptDebugger_->setClientAttached(remoteDebugger_->isConnected());
}

void PlayerVmCore::noteMovieBlockForDebugger(ScriptPlayer& movie, vexcore::PoolObject* pool) {
    if (scriptDebugger_ != nullptr) {
        if (remoteDebugger_ != nullptr) remoteDebugger_->noteMovieBlock(&movie, movie.url());
        scriptDebugger_->onBlockLoaded(pool, nullptr, &movie);
        return;
    }
    const CorePlayer* player = owner_.player();
    if (debuggingEnabled_ && player != nullptr && player->globals().debuggingPermitted) {
        blocksBeforeDebugger_.push_back({&movie, std::make_unique<RootedWeakRef>(*gc(), pool)});
    }
}

PlayerDebuggerAgent* PlayerVmCore::debuggerAgent() const {
    if (!worker_) return debuggerAgent_.get();
    const CorePlayer* player = owner_.player();
    if (player == nullptr || player->isMaster()) return nullptr;
    const auto* master = dynamic_cast<const PlayerVmCore*>(player->masterPlayer().vm());
    return master != nullptr ? master->debuggerAgent() : nullptr;
}

bool PlayerVmCore::debuggerFrameStart() {
    if (remoteDebugger_ == nullptr) return false;
    if (remoteDebugger_->joinLateSession() && scriptDebugger_ != nullptr) {
        (void)scriptDebugger_->setClientAttached(remoteDebugger_->isConnected());
    }
    const bool skip = remoteDebugger_->onFrame();
    // The tool's exit request with its terminate flag ends the application.
    if (remoteDebugger_->takeTerminateRequest()) {
        if (CorePlayer* player = owner_.player()) player->requestShutdown();
    }
    return skip;
}

void PlayerVmCore::debuggerFrameEnd() {
    if (remoteDebugger_ != nullptr) remoteDebugger_->sendProcessTag();
}

void PlayerVmCore::legacyObjectCreated(lumio::ScriptObject& object) {
    if (remoteDebugger_ != nullptr) remoteDebugger_->legacyObjectCreated(object);
}

void PlayerVmCore::legacyObjectGone(lumio::ScriptObject& object) {
    if (remoteDebugger_ != nullptr) remoteDebugger_->legacyObjectGone(object);
}

void PlayerVmCore::legacyInstanceBuilt(lumio::ScriptObject& object) {
    if (remoteDebugger_ != nullptr) remoteDebugger_->legacyInstanceBuilt(object);
}

void PlayerVmCore::legacyVariableChanged(lumio::ScriptObject& object, const lumio::ScriptAtom& name,
                                         const lumio::ScriptAtom& value, uint16_t flags) {
    if (remoteDebugger_ != nullptr) remoteDebugger_->legacyVariableChanged(object, name, value, flags);
}

void PlayerVmCore::legacyVariableDeleted(lumio::ScriptObject& object, const lumio::ScriptAtom& name) {
    if (remoteDebugger_ != nullptr) remoteDebugger_->legacyVariableDeleted(object, name);
}

bool PlayerVmCore::isDebuggerActive() const { return remoteDebugger_ != nullptr && remoteDebugger_->isConnected(); }

void PlayerVmCore::traceToDebugger(std::string_view text) {
    if (remoteDebugger_ != nullptr) remoteDebugger_->sendTrace(text);
}

void PlayerVmCore::writeTraceLine(std::string_view line) { owner_.traceLine(line); }

void PlayerVmCore::prepareForShutdown() {
    timeout_.stopWatchdog();
    runShutdownActions();
    if (remoteDebugger_ != nullptr) remoteDebugger_->onPlayerExit(true);
}

}  // namespace lumio
