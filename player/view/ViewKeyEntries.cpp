// The view's key entries, stage focus and IME composition: the host's keys go to the key dispatch
// once the stage's script side is attached; before that they take nothing.
#include "player/core/CorePlayer.h"
#include "player/core/LumioKey.h"
#include "player/view/PlayerStage.h"
#include "player/view/View.h"
#include "player/view/ViewClient.h"
#include "player/view/ViewKeys.h"

namespace lumio {

void View::ViewKeysDeleter::operator()(ViewKeys* keys) const { delete keys; }

void ViewImeSide::setImeClient(vexcore::ScriptObject* client) { view_.setIMEClient(client); }

ViewKeys& View::keys() {
    if (!keys_) keys_.reset(new ViewKeys(*this));
    return *keys_;
}

ImeCompositionView& View::imeCompositionView() { return keys().imeSide; }

void View::attachKeyInput(FocusHost& focusHost, KeyInputHost& keyHost) {
    ViewKeys& state = keys();
    state.host = &keyHost;
    state.focus = std::make_unique<StageFocus>(&player_.heap(), focusHost);
    state.keyboard = std::make_unique<KeyboardInput>(keyHost);
}

StageFocus* View::stageFocus() const { return keys_ ? keys_->focus.get() : nullptr; }

bool View::handleKeyDown(const LumioKey& key, bool& prevented) {
    prevented = true;
    ViewKeys& state = keys();
    return state.keyboard && state.keyboard->handleKeyDown(key, prevented);
}

bool View::handleKeyUp(const LumioKey& key) {
    ViewKeys& state = keys();
    return state.keyboard && state.keyboard->handleKeyUp(key);
}

bool View::handleKeyPress(LumioKey& key, bool force, int32_t& handled) {
    handled = 0;
    ViewKeys& state = keys();
    return state.keyboard && state.keyboard->handleKeyPress(key, force, handled);
}

bool View::handleFocusKey(const LumioKey& key, int32_t& handled) {
    handled = 0;
    ViewKeys& state = keys();
    return state.keyboard && state.keyboard->handleFocusKey(key, handled);
}

std::vector<ImeClause>& View::imeClauses() { return keys().ime.clauses(); }

std::u16string& View::imeText() { return keys().ime.text(); }

void View::imeFocusChanged(int32_t value) {
    if (imeDisabled_) return;
    if (client_->imeFocusNotify(value)) {
        client_->imeEndComposition();
        return;
    }
    if (!client_->acceptsImeFocusValue(value) || collected_.imeClient != nullptr) commitComposition(value);
}

void View::commitComposition(int32_t value) {
    ViewKeys& state = keys();
    if (state.host != nullptr) {
        state.ime.commit(*state.host, value);
    } else {
        // Nothing can take the text: the composition is only freed.
        state.ime = ImeComposition();
    }
}

void PlayerStage::saveAndClearFocus() {
    if (StageFocus* focus = view_.stageFocus()) focus->saveAndClearForDeactivation();
}

}  // namespace lumio
