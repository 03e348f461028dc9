/*
 * Answers the event model's questions about the player by asking the VM core, the core's owner
 * and, where there is one, the CorePlayer. Listener registrations go into one set of receivers per
 * display list, made the first time that list is named, with a null display list standing for the
 * player's own. The map finds a set quickly, while a separate vector keeps the order in which the
 * lists were first seen; the two must grow and be cleared together. "allComplete" listeners stay
 * apart in a rooted list that is built with the host.
 */
#include "player/vm/PlayerEventHost.h"

#include "player/core/CorePlayer.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"

namespace lumio {

// The "allComplete" list is made here rather than on first use, because allCompleteListeners()
// dereferences it without a test.
PlayerEventHost::PlayerEventHost(PlayerVmCore& core)
    : EventHost(core), GCObserver(core.gc()), core_(core), allComplete_(std::make_unique<AllCompleteList>(core.gc())) {}

PlayerEventHost::~PlayerEventHost() = default;

bool PlayerEventHost::acceptsScriptEvents() const { return core_.owner().acceptsScriptEvents(); }

void PlayerEventHost::requestQuit() { core_.owner().requestShutdown(); }

void PlayerEventHost::requestUpdateAfterEvent() {
    if (CorePlayer* player = core_.owner().player()) player->requestUpdateAfterEvent();
}

void PlayerEventHost::answerUpdateAfterEvent() {
    if (CorePlayer* player = core_.owner().player()) player->renderRequestedUpdate();
}

bool PlayerEventHost::samplerRunning() const { return core_.sampler() != nullptr; }

bool PlayerEventHost::debuggerAttached() const { return core_.debugger() != nullptr; }

int32_t PlayerEventHost::rootContentVersion() const { return core_.owner().rootContentVersion(); }

PlayerTelemetry* PlayerEventHost::telemetry() const {
    CorePlayer* player = core_.owner().player();
    return player != nullptr ? player->telemetry() : nullptr;
}

SecurityContext* PlayerEventHost::securityContextOf(const vexcore::CodeContext* context) const {
    // Every code context of a player's core is a PlayerCodeContext.
    const auto* playerContext = static_cast<const PlayerCodeContext*>(context);
    // The cast keeps a null pointer null, so testing after it is enough: without a code context
    // there is no security context either.
    return playerContext != nullptr ? playerContext->securityContext() : nullptr;
}

ScriptPlayer* PlayerEventHost::movieOf(const vexcore::CodeContext* context) const {
    const auto* playerContext = static_cast<const PlayerCodeContext*>(context);
    return playerContext != nullptr ? playerContext->movie() : nullptr;
}

// A movie's code context takes precedence over whatever code context the core currently reports;
// the second is only the fallback, so the order of the two matters.
const vexcore::CodeContext* PlayerEventHost::callingCodeContext() const {
    const vexcore::CodeContext* movieCode = core_.callingMovieCodeContext();
    return movieCode != nullptr ? movieCode : core_.codeContext();
}

BroadcastReceivers& PlayerEventHost::receivers(DisplayList* displayList) {
    // Indexing the map inserts an empty slot for an unknown display list, and binding it by
    // reference lets the block below fill it in place. The push into the vector happens only on
    // that first visit, so a display list appears there once. The returned reference outlives
    // later insertions, since map nodes do not move, but not dropReceivers().
    std::unique_ptr<BroadcastReceivers>& slot = receivers_[displayList];
    if (slot == nullptr) {
        slot = std::make_unique<BroadcastReceivers>(core_.gc());
        displayLists_.push_back(displayList);
    }
    return *slot;
}

void PlayerEventHost::addBroadcastListener(BroadcastList list, DisplayList* displayList,
                                           vexcore::EventDispatcherObject& dispatcher) {
    receivers(displayList).add(list, dispatcher);
}

void PlayerEventHost::removeBroadcastListener(BroadcastList list, DisplayList* displayList,
                                              vexcore::EventDispatcherObject& dispatcher) {
    // Goes through the same accessor as adding, so removing from a display list not seen before
    // creates its empty receivers and enters it in displayLists().
    receivers(displayList).remove(list, dispatcher);
}

void PlayerEventHost::addRenderListener(DisplayList& displayList, vexcore::EventDispatcherObject& dispatcher,
                                        SecurityContext* context) {
    // Whether registrations are counted is worked out anew at each call from the root content's
    // version, and removal asks the same question, so both sides follow one rule.
    receivers(&displayList).addRender(dispatcher, context, countsRenderRegistrations());
}

void PlayerEventHost::removeRenderListener(DisplayList& displayList, vexcore::EventDispatcherObject& dispatcher) {
    receivers(&displayList).removeRender(dispatcher, countsRenderRegistrations());
}

bool PlayerEventHost::countsRenderRegistrations() const {
    // Version 9 gives false and version 10 gives true.
    return core_.owner().rootContentVersion() >= kCountedRenderRegistrationVersion;
}

void PlayerEventHost::addAllCompleteListener(vexcore::EventDispatcherObject& dispatcher) {
    // While the core takes no such listeners the registration is dropped without an error or a
    // later retry.
    if (core_.takesAllCompleteListeners()) allComplete_->list.add(&dispatcher);
}

void PlayerEventHost::uncaughtException(vexcore::ScriptException* exception, vexcore::EventDispatcherObject* dispatcher,
                                        const ListenerRecord* listener) {
    core_.uncaughtException(exception, dispatcher, listener);
}

void PlayerEventHost::consoleWriteLine(vexcore::String* line) { core_.consoleWriteLine(line); }

void PlayerEventHost::printUncaughtException(vexcore::ScriptException* exception) {
    core_.reportUncaughtError(exception, nullptr, nullptr, nullptr);
}

}  // namespace lumio
