// What a timeline does for the buttons under its clip and for its clip acting as a button.
#include "display/list/SObject.h"
#include "display/list/TimelineRegistry.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/buttons/ButtonActions.h"

namespace lumio {

void ScriptThread::runButtonTransition(SObject& button, ButtonTransition transition) {
    const CharacterRecord* character = button.character();
    if (character == nullptr || character->kind != CharacterKind::Button) return;
    // An imported button reads its data and sounds in the movie that defines it.
    ScriptPlayer& owner = character->movie != nullptr ? *character->movie : *movie_;
    // Script movies run no button actions of their own: their buttons raise events instead.
    if (!movie_->isScriptVersion3()) {
        ActionList& frameActions = services_->registry.actionList(TimelineRegistry::kFrameActions);
        if (!queueButtonActions(*character, owner.lmvVersion(), transition, this, movie_, frameActions)) return;
    }
    if (services_->sounds != nullptr) (void)startButtonSound(owner, *character, transition, *services_->sounds);
}

void ScriptThread::gotoButtonFrame(ButtonTransition transition) {
    const int32_t frame = findFrameLabel(buttonTransitionInfo(transition).frameLabel, 0, true);
    if (frame >= 0) gotoFrame(frame);
}

}  // namespace lumio
