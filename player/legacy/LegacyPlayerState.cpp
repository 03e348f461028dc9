/*
 * Holds a legacy runtime together with its stacks and passes the player's steps on to it. The
 * state is made on demand and stored in the player, which later tears it down. Teardown runs in a
 * fixed order: connections, stacks, a collection, text fields, and finally the runtime through
 * member destruction. Connection managers are made lazily and can be closed and made again while
 * the state lives on.
 */
#include "player/legacy/LegacyPlayerState.h"

#include <utility>

#include "platform/gc/GC.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/system/LocalConnectionArea.h"
#include "player/core/CorePlayer.h"
#include "player/core/LocalConnectionManager.h"
#include "player/core/ProcessGlobals.h"
#include "player/legacy/LegacyBoundVariables.h"
#include "player/legacy/LegacyTextFieldBinding.h"
#include "player/legacy/xmlsocket/LegacyXmlSockets.h"

namespace lumio {

// Each stack takes its heap from runtime_, so the argument must not be null and runtime_ has to
// stay declared ahead of the stacks.
LegacyPlayerState::LegacyPlayerState(std::unique_ptr<LegacyRuntime> runtime)
    : runtime_(std::move(runtime)),
      actionStack_(&runtime_->gc()),
      secondActionStack_(&runtime_->gc()),
      registerStack_(&runtime_->gc()),
      localVariableStack_(&runtime_->gc()) {
    runtime_->attachCallStacks(&actionStack_, &registerStack_, &localVariableStack_);
}

LegacyPlayerState::~LegacyPlayerState() {
    // The listening names go from the channels first; the records are deleted while the heap lives.
    closeLocalConnections();
    // The runtime was given addresses of members of this object, so they are withdrawn before
    // those members go.
    runtime_->attachCallStacks(nullptr, nullptr, nullptr);
    // Values left on a stack would keep their objects reachable during the collection below.
    for (LumioScriptStack* stack : {&actionStack_, &secondActionStack_, &registerStack_, &localVariableStack_}) {
        stack->truncate(0);
    }
    // The legacy objects only the player held die now, while their runtime is still there. An aborting
    // heap is left alone: its objects die with it.
    if (!runtime_->player().isShutdownPending()) {
        pelgc::GCOwnerScope owner(&runtime_->gc());
        runtime_->gc().collect(false);
    }
    unbindRemainingTextFields(*runtime_);
}

void LegacyPlayerState::networkPhase() {
    if (LegacyXmlSockets* sockets = runtime_->existingXmlSockets()) sockets->service();
    for (bool perUser : {false, true}) {
        // With create false this step never makes a manager; an unused channel costs one null
        // test.
        if (LocalConnectionManager* manager = localConnections(perUser, false)) manager->idle();
    }
}

LocalConnectionManager* LegacyPlayerState::localConnections(bool perUser, bool create) {
    std::unique_ptr<LocalConnectionManager>& manager = localConnections_[perUser ? 1 : 0];
    if (manager == nullptr && create) {
        ProcessGlobals& globals = runtime_->player().globals();
        std::unique_ptr<platform::LocalConnectionArea> area =
            localConnectionNames_ != nullptr
                ? platform::LocalConnectionArea::create(globals, perUser, localConnectionNames_(perUser))
                : platform::LocalConnectionArea::create(globals, perUser);
        // A failed area leaves the slot null, so the next call with create set tries again.
        if (area != nullptr) manager = std::make_unique<LocalConnectionManager>(runtime_->gc(), std::move(area));
    }
    return manager.get();
}

void LegacyPlayerState::closeLocalConnections() {
    for (std::unique_ptr<LocalConnectionManager>& manager : localConnections_) manager.reset();
}

void LegacyPlayerState::boundFieldsStep() { updateAllBoundTextFields(*runtime_); }

void LegacyPlayerState::flushSharedObjects() { runtime_->flushSharedObjects(); }

void LegacyPlayerState::contentGone() {
    runtime_->closeSharedObjects();
    // The runtime and its stacks stay, so localConnections can still fill the emptied slots later.
    closeLocalConnections();
    runtime_->releaseGlobalObjects();
}

void LegacyPlayerState::scriptAbortStep() {
    runtime_->handleScriptAbort(false);
    runtime_->clearScriptsAborted();
}

LegacyPlayerState& LegacyPlayerState::of(CorePlayer& player) {
    if (player.legacyRuntime() == nullptr) {
        player.setLegacyRuntime(player.legacyRuntimeMaker != nullptr ? player.legacyRuntimeMaker(player)
                                                                     : make(std::make_unique<LegacyRuntime>(player)));
    }
    // The cast is unchecked, so a runtime maker has to return a LegacyPlayerState.
    return static_cast<LegacyPlayerState&>(*player.legacyRuntime());
}

LegacyPlayerState* LegacyPlayerState::existing(CorePlayer& player) {
    return static_cast<LegacyPlayerState*>(player.legacyRuntime());
}

std::unique_ptr<LegacyPlayerState> LegacyPlayerState::make(std::unique_ptr<LegacyRuntime> runtime) {
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<LegacyPlayerState>(new LegacyPlayerState(std::move(runtime)));
}

}  // namespace lumio
