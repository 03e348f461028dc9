#include "player/legacy/LegacyPlayerState.h"

#include <utility>

#include "platform/gc/GC.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyBoundVariables.h"
#include "player/legacy/xmlsocket/LegacyXmlSockets.h"

namespace lumio {

LegacyPlayerState::LegacyPlayerState(std::unique_ptr<LegacyRuntime> runtime)
    : runtime_(std::move(runtime)),
      actionStack_(&runtime_->gc()),
      secondActionStack_(&runtime_->gc()),
      registerStack_(&runtime_->gc()),
      localVariableStack_(&runtime_->gc()) {
    runtime_->attachCallStacks(&actionStack_, &registerStack_, &localVariableStack_);
}

LegacyPlayerState::~LegacyPlayerState() {
    runtime_->attachCallStacks(nullptr, nullptr, nullptr);
    for (LumioScriptStack* stack : {&actionStack_, &secondActionStack_, &registerStack_, &localVariableStack_}) {
        stack->truncate(0);
    }
    // The legacy objects only the player held die now, while their runtime is still there. An aborting
    // heap is left alone: its objects die with it.
    if (!runtime_->player().isShutdownPending()) {
        pelgc::GCOwnerScope owner(&runtime_->gc());
        runtime_->gc().collect(false);
    }
}

void LegacyPlayerState::networkPhase() {
    if (LegacyXmlSockets* sockets = runtime_->existingXmlSockets()) sockets->service();
}

void LegacyPlayerState::boundFieldsStep() { updateAllBoundTextFields(*runtime_); }

void LegacyPlayerState::flushSharedObjects() { runtime_->flushSharedObjects(); }

void LegacyPlayerState::contentGone() {
    runtime_->closeSharedObjects();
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
    return static_cast<LegacyPlayerState&>(*player.legacyRuntime());
}

std::unique_ptr<LegacyPlayerState> LegacyPlayerState::make(std::unique_ptr<LegacyRuntime> runtime) {
    return std::unique_ptr<LegacyPlayerState>(new LegacyPlayerState(std::move(runtime)));
}

}  // namespace lumio
