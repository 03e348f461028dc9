// The host text control of a StageText: text, selection, limits, typing and drawing.
#include "api/text/StageTextHost.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "player/core/CorePlayer.h"
#include "player/core/LumioKey.h"
#include "player/core/PlayerEntry.h"
#include "api/events/EventDispatcherObject.h"
#include "player/vm/ConstantStrings.h"
#include "render/bitmap/NativeBitmapData.h"
#include "platform/host/InputScript.h"
#include "text/engine/DeviceFonts.h"
#include "vm/bytearray/ScriptMethodCall.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

// The key code and character code of Enter, which a single line's Return sends down and up.
constexpr uint32_t kStageTextEnterCode = 13;

}  // namespace

// The editor and the player both keep this object's address, so it must stay where it was made
// until the destructor unregisters it.
StageTextHost::StageTextHost(CorePlayer* player, vexcore::EventDispatcherObject& owner, bool multiline, Rules rules)
    : player_(player), owner_(owner), rules_(rules), editor_(multiline) {
    editor_.setDelegate(this);
    if (player_ != nullptr) player_->addClient(this);
}

StageTextHost::~StageTextHost() {
    // After playerGone the pointer is null and there is no player left to unregister from.
    if (player_ == nullptr) return;
    player_->removeClient(this);
    if (player_->editedNativeText() == this) player_->setEditedNativeText(nullptr);
    player_->removeStageOverlay(this);
}

void StageTextHost::noteShownChange() const {
    // A control that is not shown has nothing on the stage to redraw, so its changes go
    // unreported.
    if (player_ != nullptr && shown_) player_->noteStageOverlayChanged();
}

void StageTextHost::place(bool shown, double x, double y, double width, double height, StageTextLook look) {
    if (player_ == nullptr) return;
    shown_ = shown;
    shownX_ = x;
    shownY_ = y;
    shownWidth_ = width;
    shownHeight_ = height;
    shownLook_ = std::move(look);
    if (shown) {
        player_->addStageOverlay(this);
    } else {
        player_->removeStageOverlay(this);
    }
    // Called directly rather than through noteShownChange, which would stay silent once shown_ is
    // false and leave a just hidden control in the last frame.
    player_->noteStageOverlayChanged();
}

bool StageTextHost::overlayShown(double& x, double& y, double& width, double& height) const {
    // A destroyed control that still waits for its input to return remains registered as an
    // overlay, so it must report itself hidden here.
    if (!shown_ || destroyed_) return false;
    x = shownX_;
    y = shownY_;
    width = shownWidth_;
    height = shownHeight_;
    return true;
}

// The press counts as taken whatever the script call does, as its result is dropped.
bool StageTextHost::overlayPressed() {
    (void)vexcore::callPublicMethod(static_cast<vexcore::Toplevel&>(owner_.toplevel()), owner_.toAtom(), "assignFocus",
                                    0, nullptr);
    return true;
}

void StageTextHost::drawOverlay(uint32_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t left,
                                int32_t top, int32_t placeWidth, int32_t placeHeight, double scale) const {
    (void)drawEditorTextOverlay(editor_, pixels, width, height, stride, left, top, placeWidth, placeHeight, scale,
                                shownLook_, player_ != nullptr ? player_->contentVersion() : 0);
}

void StageTextHost::setText(std::u16string_view text) {
    std::u16string shown(text);
    // One unit replaces one unit, so the text length and the indexes into it stay the same.
    if (!editor_.multiline()) std::replace(shown.begin(), shown.end(), u'\t', u' ');
    editor_.setText(shown);
    noteShownChange();
}

void StageTextHost::setSecure(bool secure) {
    editor_.setSecure(secure);
    noteShownChange();
}

void StageTextHost::setEditable(bool editable) {
    editable_ = editable;
    if (!editable) endEditing();
}

void StageTextHost::setLimits(uint32_t maxChars, std::optional<std::u16string_view> restrict) {
    maxChars_ = maxChars;
    // Cleared first, so that a missing restriction leaves the optional empty, which
    // editorShouldChange reads as no restriction.
    restriction_.reset();
    if (restrict) restriction_.emplace(*restrict);
}

int32_t StageTextHost::selectionAnchor() const {
    if (!editor_.multiline()) return -1;
    // The anchor is the end of the selection opposite the caret: with 2 to 5 selected and the
    // caret at 2 it is 5. With nothing selected both ends are equal.
    return static_cast<int32_t>(editor_.caret() == editor_.selectionStart() ? editor_.selectionEnd() : editor_.selectionStart());
}

int32_t StageTextHost::selectionActive() const {
    return editor_.multiline() ? static_cast<int32_t>(editor_.caret()) : -1;
}

void StageTextHost::setSelection(int32_t anchor, int32_t active) {
    const auto length = static_cast<uint32_t>(editor_.text().size());
    // The cast turns a negative index into a huge unsigned one, which min then clamps to the end.
    // In a text of 4 units, -1 becomes 4294967295 and then 4.
    const uint32_t from = std::min(static_cast<uint32_t>(anchor), length);
    const uint32_t to = std::min(static_cast<uint32_t>(active), length);
    if (editor_.multiline()) {
        editor_.setSelection(from, to);
        return;
    }
    // The order of the two ends does not matter: for "abc", (0, 3), (3, 0) and (0, -1) all select
    // everything, while (1, 3) leaves the selection as it was.
    if (rules_.singleLineSelectAll && length != 0 && std::min(from, to) == 0 && std::max(from, to) == length) {
        editor_.setSelection(0, length);
    }
}

void StageTextHost::beginEditing() {
    if (!editable_) return;
    // The caret starts at the end of the text.
    const size_t end = editor_.text().size();
    editor_.setSelection(end, end);
    editor_.beginEditing();
    if (player_ != nullptr) player_->setEditedNativeText(this);
}

void StageTextHost::endEditing() {
    editor_.endEditing();
    // Another control may have become the edited one meanwhile, so the player's entry is cleared
    // only if it still names this one.
    if (player_ != nullptr && player_->editedNativeText() == this) player_->setEditedNativeText(nullptr);
}

bool StageTextHost::editorShouldChange(::host::HostTextEditor& editor, size_t /*location*/, size_t length,
                                       std::u16string_view replacement) {
    if (maxChars_ != 0) {
        // The difference is taken unsigned and may wrap; adding it to the size wraps back, and the
        // signed cast recovers its sign. Replacing 3 units by 1 in a text of 10 gives a delta of
        // -2 and a next size of 8.
        const uint32_t delta = static_cast<uint32_t>(replacement.size()) - static_cast<uint32_t>(length);
        const uint32_t next = static_cast<uint32_t>(editor.text().size()) + delta;
        const bool lengthens = static_cast<int32_t>(delta) >= 1;
        // Matters when the text is already too long, as after the maximum was lowered. With a
        // maximum of 5 and 8 units, deleting one leaves 7: the strict rule refuses that, the other
        // lets it through because it does not lengthen the text.
        if (next > maxChars_ && (rules_.strictMaxChars || lengthens)) return false;
    }
    // A pure deletion has an empty replacement and passes whatever the restriction says.
    if (replacement.empty() || !restriction_) return true;
    // One forbidden unit refuses the whole replacement, nothing is filtered out. The test goes by
    // UTF-16 unit, so the halves of a surrogate pair are tested separately.
    return std::all_of(replacement.begin(), replacement.end(),
                       [&](char16_t unit) { return restriction_->contains(static_cast<uint16_t>(unit)); });
}

// Editing ends first in either case. With no input running, the unique_ptr deletes the control on
// return; otherwise ownership is released and runEdited deletes the object once its input has
// unwound.
void StageTextHost::destroy(std::unique_ptr<StageTextHost> host) {
    if (host == nullptr) return;
    host->endEditing();
    if (!host->runningInput_) return;
    host->destroyed_ = true;
    (void)host.release();
}

void StageTextHost::editorDidChange(::host::HostTextEditor& /*editor*/) {
    if (destroyed_) return;
    noteShownChange();
    (void)owner_.dispatchSimpleEvent(
        owner_.core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Change)), false,
        false);
}

// Only notes the Return; runEdited sends the key events after the input callback has finished, so
// their listeners do not run inside the editor's own call.
void StageTextHost::editorShouldReturn(::host::HostTextEditor& /*editor*/) { returnPending_ = true; }

template <typename Input>
bool StageTextHost::runEdited(Input&& input) {
    if (player_ == nullptr) return false;
    bool taken = false;
    {
        PlayerEntry entry(player_);
        (void)entry.run([&] {
            if (!editor_.editing()) return;
            taken = true;
            runningInput_ = true;
            input();
            // A listener called during the input may have disposed the control, and then the
            // Return is dropped.
            if (returnPending_ && !destroyed_) pressReturn();
            returnPending_ = false;
            runningInput_ = false;
        });
    }
    // Deletion waits until the player entry has closed, since the callback uses members up to its
    // end. After it only the local taken may be read.
    if (destroyed_) delete this;
    return taken;
}

bool StageTextHost::dispatchKey(bool down, uint32_t charCode, uint32_t keyCode) {
    // Answering as if prevented makes deliverKey and pressReturn stop before they touch the text
    // or the owner again.
    if (destroyed_) return true;
    return owner_.dispatchKeyboardEvent(
        owner_.core()->internConstantStringLatin1(down ? lumio::constantStringText(lumio::ConstantString::KeyDown)
                                                       : lumio::constantStringText(lumio::ConstantString::KeyUp)),
        false, down, charCode, keyCode, 0);
}

void StageTextHost::pressReturn() {
    // Both events go out even when the first is prevented.
    const bool downPrevented = dispatchKey(true, kStageTextEnterCode, kStageTextEnterCode);
    const bool upPrevented = dispatchKey(false, kStageTextEnterCode, kStageTextEnterCode);
    const bool prevented = downPrevented || upPrevented;
    // The second test covers a listener of the key up event that disposed the control without
    // preventing anything.
    if (prevented || destroyed_) return;
    endEditing();
    (void)owner_.dispatchSoftKeyboardEvent(
        owner_.core()->internConstantStringLatin1(
            lumio::constantStringText(lumio::ConstantString::SoftKeyboardDeactivate)),
        false, false, nullptr, owner_.core()->internConstantStringLatin1("userTriggered"));
}

bool StageTextHost::typeText(std::u16string_view typed) {
    // The editor's own answer is dropped: true means the control was being edited, not that the
    // text was accepted.
    return runEdited([&] { (void)editor_.insertText(typed); });
}

bool StageTextHost::selectText(size_t anchor, size_t active) {
    return runEdited([&] { (void)editor_.select(anchor, active); });
}

bool StageTextHost::deliverKey(int32_t code, bool special, bool down, bool typedAsText) {
    return runEdited([&] {
        const bool enter = special && code == ::host::kKeyEnter;
        // Return of a single line sends its own Enter down and up.
        if (enter && !editor_.multiline()) {
            // The key up is swallowed here, as pressReturn has already sent one; passing it on
            // would give scripts a second.
            if (down) editor_.pressReturn();
            return;
        }
        // The key code scripts see; 0 for an unknown special key.
        const uint32_t keyCode = static_cast<uint32_t>(std::max(translateKeyCode(code, special, false), 0));
        // Special keys carry character code 0 except Enter, which carries 13; an ordinary key
        // carries its own code, such as 97 for "a".
        const uint32_t charCode = special ? (enter ? kStageTextEnterCode : 0) : static_cast<uint32_t>(code);
        if (!down) {
            (void)dispatchKey(false, charCode, keyCode);
            return;
        }
        // Scripts see the key before the text changes, so a prevented key down leaves text and
        // caret untouched.
        if (dispatchKey(true, charCode, keyCode)) return;
        if (!special) {
            // With typedAsText set nothing is inserted here, so text that also comes through
            // typeText does not appear twice.
            if (!typedAsText) (void)editor_.insertText(std::u16string(1, static_cast<char16_t>(code)));
        } else if (code == ::host::kKeyBackspace) {
            (void)editor_.deleteBackward();
        } else if (code == ::host::kKeyLeft || code == ::host::kKeyRight) {
            (void)editor_.moveCaret(code == ::host::kKeyLeft ? -1 : 1, false);
        } else if (enter) {
            editor_.pressReturn();
        }
    });
}

bool StageTextHost::draw(NativeBitmapData& bitmap, double scale, const StageTextLook& look) const {
    if (!bitmap.refresh() || !bitmap.hasSurface()) return false;
    const int32_t width = bitmap.width();
    const int32_t height = bitmap.height();
    if (width <= 0 || height <= 0) return false;
    text::DeviceTextSurface surface;
    surface.pixels = bitmap.row(0);
    surface.width = width;
    surface.height = height;
    // The stride is measured between the first two rows, as rows may be wider than the image. A
    // bitmap of one row has no second to measure, so its width serves.
    surface.stride = height > 1 ? static_cast<int32_t>(bitmap.row(1) - bitmap.row(0)) : width;
    if (!drawText(surface, width, height, scale, look)) return false;
    bitmap.invalidateAll(true);
    return true;
}

bool StageTextHost::drawText(text::DeviceTextSurface& surface, double width, double height, double scale,
                             const StageTextLook& look) const {
    return drawEditorText(editor_, surface, width, height, scale, look, player_ != nullptr ? player_->contentVersion() : 0);
}

}  // namespace lumio
