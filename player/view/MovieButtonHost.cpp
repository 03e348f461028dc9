/*
 * Answers a button's questions about flags and content version, and carries out its state and
 * transition changes on display nodes. Both kinds of change tell button characters from clips that
 * act as buttons: a button character uses its records and the timeline above it, a clip its own
 * timeline's frames.
 */
#include "player/view/MovieButtonHost.h"

#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/buttons/LegacyButtonStates.h"
#include "player/view/NodePointerFlags.h"
#include "api/display/DisplayObjectObject.h"
#include "api/display/SimpleButtonObject.h"

namespace lumio {

namespace {

// The timeline of the nearest clip above node: the one that placed it or holds it.
ScriptThread* timelineAboveButton(const SObject& node) {
    // Starts at the parent, so the node's own timeline is not considered, and passes over
    // ancestors whose timeline is not a ScriptThread. Null when none is found, and the transition
    // is then skipped.
    for (const SObject* at = node.parent(); at != nullptr; at = at->parent()) {
        if (auto* timeline = dynamic_cast<ScriptThread*>(at->timeline())) return timeline;
    }
    return nullptr;
}

bool isButtonNode(const SObject& node) {
    return node.character() != nullptr && node.character()->kind == CharacterKind::Button;
}

}  // namespace

bool MovieButtonHost::buttonEnabled(SObject& node) { return nodePointerFlag(&player_, node, LegacyBoolean::Enabled); }

bool MovieButtonHost::tracksAsMenu(SObject& node) {
    return nodePointerFlag(&player_, node, LegacyBoolean::TrackAsMenu);
}

int32_t MovieButtonHost::contentVersion() { return player_.contentVersion(); }

void MovieButtonHost::setButtonState(SObject& node, int32_t state) {
    // True means the script side has dealt with the state, and the legacy records below are left
    // alone.
    if (vexcore::showScriptButtonState(node, state, false)) return;
    // A legacy button shows its records for the state (a button of a script movie shows them through
    // its SimpleButton).
    if (isButtonNode(node) && buttonStateOf(node) != state) {
        showMovieButtonState(node, state);
    }
}

bool MovieButtonHost::isLive(SObject& node) { return !node.finalized(); }

void MovieButtonHost::runButtonTransition(SObject& node, ButtonTransition transition) {
    if (isButtonNode(node)) {
        if (ScriptThread* timeline = timelineAboveButton(node)) timeline->runButtonTransition(node, transition);
        return;
    }
    auto* own = dynamic_cast<ScriptThread*>(node.timeline());
    const vexcore::DisplayObjectObject* object = vexcore::DisplayObjectObject::ofNode(&node);
    // A clip moves to a button frame only when it belongs to a script movie and its script object
    // has button mode set; other nodes ignore the transition.
    if (own != nullptr && own->isScriptMovie() && object != nullptr &&
        (object->displayFlags() & vexcore::DisplayObjectObject::kButtonMode) != 0) {
        own->gotoButtonFrame(transition);
    }
}

}  // namespace lumio
