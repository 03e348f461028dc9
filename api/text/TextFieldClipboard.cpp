/*
 * Runs edit commands on a script text field and links its engine to the host clipboard.
 * editCommandTarget finds the focused field, and sendFieldEditKey lends the engine a clipboard for
 * that one key, then tells script and the display about the outcome.
 */
#include "api/text/TextFieldClipboard.h"

#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerVmCore.h"
#include "api/text/TextFieldObject.h"
#include "platform/host/HostClipboard.h"

namespace vexcore {

std::optional<std::u16string> TextFieldClipboard::text() { return host::hostClipboardUnits(); }

void TextFieldClipboard::setText(std::u16string_view text) { host::setHostClipboardUnits(text); }

bool TextFieldClipboard::acceptPaste(std::u16string_view text) { return !field_.dispatchTextInput(text); }

TextFieldObject* editCommandTarget(lumio::CorePlayer* player) {
    lumio::FrameStages* stages = player != nullptr ? player->stages() : nullptr;
    if (stages == nullptr) return nullptr;
    return dynamic_cast<TextFieldObject*>(DisplayObjectObject::ofNode(stages->scriptFocus()));
}

bool sendFieldEditKey(lumio::PlayerVmCore& core, TextFieldObject& field, uint16_t keyId) {
    lumio::classic::RichEdit& engine = field.engine();
    // The whole text is compared before and after because handled alone does not mean a change: a
    // copy can be handled and leave the text as it was, and must not dispatch "change".
    const std::u16string before = engine.textUtf16(0, engine.length());
    TextFieldClipboard clipboard(core, field);
    const bool handled = lumio::classic::handleFieldKey(engine, 0, keyId, 0, &clipboard);
    if (engine.textUtf16(0, engine.length()) != before) {
        (void)field.dispatchSimpleEvent(
            core.internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Change)), true, false);
    }
    if (handled) field.changed();
    return handled;
}

}  // namespace vexcore
