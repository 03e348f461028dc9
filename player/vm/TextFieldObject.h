#pragma once

#include <cstddef>
#include <memory>

#include "player/vm/DisplayObjectObject.h"
#include "text/classic/RichEdit.h"

namespace vexcore {

// The native object behind lumio.text::TextField: the field's text engine, made with the object.
// A script-made field starts 100 x 100 pixels, with device fonts measured by the player's
// device-font provider.
class TextFieldObject final : public DisplayObjectObject {
public:
    TextFieldObject(DispatchTable* vtable, ScriptObject* delegate);
    static ScriptObject* createInstance(ClassClosure* classObject);

    [[nodiscard]] lumio::classic::RichEdit& engine() { return *engine_; }
    // Marks the node for a redraw.
    void changed();

private:
    std::unique_ptr<lumio::classic::RichEdit> engine_;
};

}  // namespace vexcore
