#pragma once

#include <memory>

#include "player/view/ImeComposition.h"
#include "player/view/KeyboardInput.h"
#include "player/view/StageFocus.h"

namespace lumio {

class KeyInputHost;

// What a view keeps for keys: the IME composition always, and the stage focus and the key entries once
// the stage's script side is attached.
class ViewKeys {
public:
    ImeComposition ime;
    KeyInputHost* host = nullptr;
    std::unique_ptr<StageFocus> focus;
    std::unique_ptr<KeyboardInput> keyboard;
};

}  // namespace lumio
