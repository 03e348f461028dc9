#pragma once

#include <memory>

#include "api/events/EventHost.h"
#include "player/view/ImeComposition.h"
#include "player/view/KeyboardInput.h"
#include "player/view/StageFocus.h"

namespace lumio {

class KeyInputHost;
class View;

// The view's side of a starting composition: the flag set while the start event runs, and the IME
// client its listeners chose, handed to the view.
class ViewImeSide final : public ImeCompositionView {
public:
    explicit ViewImeSide(View& view) : view_(view) {}
    void setCompositionStarting(bool starting) override { starting_ = starting; }
    void setImeClient(vexcore::ScriptObject* client) override;
    [[nodiscard]] bool compositionStarting() const { return starting_; }

private:
    View& view_;
    bool starting_ = false;
};

// What a view keeps for keys: the IME composition always, and the stage focus and the key entries once
// the stage's script side is attached.
class ViewKeys {
public:
    explicit ViewKeys(View& view) : imeSide(view) {}

    ViewImeSide imeSide;
    ImeComposition ime;
    KeyInputHost* host = nullptr;
    std::unique_ptr<StageFocus> focus;
    std::unique_ptr<KeyboardInput> keyboard;
};

}  // namespace lumio
