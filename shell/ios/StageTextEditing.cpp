/*
 * Runs one text session at a time on the focused field and drives a simulated keyboard from it.
 * showSoftKeyboard() opens or ends the session, host input goes through runInput(), and the
 * controller calls back through the overrides that redraw the field, send its events and place the
 * overlay. All of them depend on fieldNode_: editedField() compares it with the keyboard focus and
 * on a mismatch ends the session, so even a query such as editing() can change state. The keyboard
 * changes in two steps, a Will call that starts a timer and a Did call that applies the result and
 * tells content.
 */
#include "shell/ios/StageTextEditing.h"

#include <algorithm>

#include "base/geom/SaturatingConversion.h"
#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/LumioKey.h"
#include "player/core/PlayerEntry.h"
#include "api/events/EventDispatcherObject.h"
#include "player/movie/display/NodeGeometry.h"
#include "player/view/FocusHost.h"
#include "player/view/PlayerStage.h"
#include "player/view/StageFocus.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/RootedWeakRef.h"
#include "api/display/StageObject.h"
#include "api/text/TextFieldObject.h"
#include "shell/ios/CTAppDescriptor.h"
#include "platform/host/InputScript.h"
#include "text/classic/RichEdit.h"
#include "text/classic/TextUnits.h"
#include "vm/core/VmCore.h"

namespace ios {

namespace {

vexcore::TextFieldObject* textFieldOf(lumio::SObject* node) {
    return dynamic_cast<vexcore::TextFieldObject*>(vexcore::DisplayObjectObject::ofNode(node));
}

}  // namespace

// Members are built in declaration order, so overlay_ has to stay declared before controller_,
// which receives its address. The soft-keyboard behaviour is read once here; a later change of the
// descriptor does not reach panningEnabled_.
StageTextEditing::StageTextEditing(lumio::CorePlayer& player, lumio::PlayerStage& stage, host::RunLoop* loop)
    : player_(player),
      stage_(stage),
      overlay_(player),
      controller_(*this, &overlay_),
      loop_(loop),
      panning_(loop, [this] { stage_.view().invalidate(true); }),
      panningEnabled_(CTAppDescriptor::activeDescriptor().softKeyboardBehavior() != "none") {}

StageTextEditing::~StageTextEditing() {
    // The timer's callback captures this, so a pending one must not outlive the object.
    if (keyboardTimer_ != 0 && loop_ != nullptr) loop_->cancelTimer(keyboardTimer_);
}

lumio::SObject* StageTextEditing::focusedEditableField() const {
    lumio::StageFocus* focus = stage_.view().stageFocus();
    lumio::SObject* node = focus != nullptr ? focus->keyboardFocus() : nullptr;
    vexcore::TextFieldObject* field = textFieldOf(node);
    return field != nullptr && field->engine().editable() ? node : nullptr;
}

// fieldNode_ is only compared by address until the focus confirms it, because the node may be
// gone. It is cleared before endSession(), so callbacks arriving from there, such as
// invalidateField(), find no field and leave it alone.
vexcore::EventDispatcherObject* StageTextEditing::editedField() {
    if (fieldNode_ == nullptr) return nullptr;
    lumio::StageFocus* focus = stage_.view().stageFocus();
    if (focus == nullptr || focus->keyboardFocus() != fieldNode_) {
        // The field gave the focus up or went away: the editor lets go of it without touching it, and
        // the keyboard goes.
        fieldNode_ = nullptr;
        controller_.endSession();
        keyboardWillHide();
        return nullptr;
    }
    return vexcore::DisplayObjectObject::ofNode(fieldNode_);
}

bool StageTextEditing::editing() { return editedField() != nullptr && controller_.activeEditor() != nullptr; }

bool StageTextEditing::dispatchKeyboardEvent(const char* type, bool cancelable, const char* trigger) {
    vexcore::EventDispatcherObject* object = editedField();
    // With no field left the answer is false, the same as for an event nobody prevented; a caller
    // that needs the difference has to ask editedField() again.
    if (object == nullptr) return false;
    vexcore::VmCore& core = *object->core();
    return object->dispatchSoftKeyboardEvent(core.internConstantStringLatin1(type), true, cancelable, nullptr,
                                             core.internConstantStringLatin1(trigger));
}

int32_t StageTextEditing::viewHeight() const {
    const lumio::SRECT view = stage_.view().viewRect();
    return view.isEmpty() ? 0 : view.ymax - view.ymin;
}

int32_t StageTextEditing::keyboardPixels(int32_t within) const {
    // The device's keyboard height is in points.
    const host::DeviceProfile& device = CTAppDescriptor::activeDescriptor().device();
    // A 216-point keyboard at scale 2 takes 432 pixels, cut to 400 in a view 400 high. An empty
    // view passes 0 as the upper bound, which gives a keyboard of height 0.
    return std::clamp(lumio::saturatingTruncate(device.keyboardHeight * device.scale), 0, within);
}

void StageTextEditing::setKeyboardArea(bool shown) {
    lumio::StageFocus* focus = stage_.view().stageFocus();
    lumio::SObject* root = focus != nullptr ? focus->host().stageRoot() : nullptr;
    auto* stage = root != nullptr ? dynamic_cast<vexcore::StageObject*>(static_cast<vexcore::ScriptObject*>(root->scriptObject()))
                                  : nullptr;
    if (stage == nullptr) return;
    const auto area = keyboardArea(shown, lumio::saturatingTruncate(keyboardHeight_));
    stage->softKeyboardRect = lumio::native::newRectangle(stage->scriptToplevel(), area[0], area[1], area[2], area[3]);
}

std::array<int32_t, 4> StageTextEditing::keyboardArea(bool shown, int32_t height) const {
    if (!shown) return {};
    // The keyboard covers the bottom of the view.
    const lumio::SRECT view = stage_.view().viewRect();
    // In a view of 640 by 960, a keyboard 432 high gives {0, 528, 640, 432}.
    return {0, viewHeight() - height, view.isEmpty() ? 0 : view.xmax - view.xmin, height};
}

bool StageTextEditing::isTouchPointInsideSoftKeyboardViewArea(double y) const {
    return keyboardActive_ && y >= viewHeight() - keyboardHeight_;
}

// Show and hide share one timer, so asking for either cancels the other while it is still pending.
// A nonzero id implies that loop_ is set, since only scheduleTimer() supplies one. Without a loop
// the report runs before this method returns, so callers must have their state ready first.
void StageTextEditing::afterKeyboardAnimation(void (StageTextEditing::*report)()) {
    if (keyboardTimer_ != 0) loop_->cancelTimer(keyboardTimer_);
    keyboardTimer_ = 0;
    if (loop_ == nullptr) {
        (this->*report)();
        return;
    }
    keyboardTimer_ = loop_->scheduleTimer(kKeyboardAnimationNanos, 0, [this, report] {
        // Reset before the report, which may itself start the opposite animation through
        // editedField(); clearing the id afterwards would lose that new timer.
        keyboardTimer_ = 0;
        (this->*report)();
    });
}

void StageTextEditing::keyboardWillShow() { afterKeyboardAnimation(&StageTextEditing::keyboardDidShow); }

void StageTextEditing::keyboardWillHide() {
    // A keyboard that had not come up yet goes back without ever having shown.
    if (!keyboardActive_) {
        if (keyboardTimer_ != 0) loop_->cancelTimer(keyboardTimer_);
        keyboardTimer_ = 0;
        return;
    }
    // Taken when the hide starts, because the focus may have moved by the time keyboardDidHide()
    // runs.
    shouldReportHide_ = focusedEditableField() != nullptr;
    afterKeyboardAnimation(&StageTextEditing::keyboardDidHide);
}

void StageTextEditing::keyboardDidShow() {
    // Marked active before editedField() is asked: if the field has gone, that call starts a hide,
    // and keyboardWillHide() carries a hide through only for an active keyboard. The height comes
    // first too, as both the keyboard rectangle and the panning are computed from it.
    keyboardActive_ = true;
    keyboardHeight_ = keyboardPixels(viewHeight());
    lumio::PlayerEntry entry(&player_);
    (void)entry.run([&] {
        vexcore::EventDispatcherObject* field = editedField();
        if (field == nullptr) return;
        // Set ahead of the event, so that a listener reading the stage's rectangle already finds
        // the new area.
        setKeyboardArea(true);
        // The keyboard came up for this field: its hide is reported to it even once it lost the focus.
        stage_.view().setSoftKeyboardOwner(field);
        (void)dispatchKeyboardEvent(lumio::constantStringText(lumio::ConstantString::SoftKeyboardActivate), false,
                                    "contentTriggered");
        if (panningEnabled_) scrollEditTextIntoView();
    });
}

bool StageTextEditing::deactivatesOnEveryHide() const {
    const int32_t version = player_.contentVersion();
    // Version 15 hears of a hide only if a field was focused when it began; version 16, and also 0
    // or a negative version, hears of each one.
    return version <= 0 || version >= 16;
}

void StageTextEditing::keyboardDidHide() {
    if (deactivatesOnEveryHide()) shouldReportHide_ = true;
    // Both are reset before scrollEditTextIntoView() below, which then takes its branch without a
    // keyboard and brings the stage back to offset 0.
    keyboardActive_ = false;
    keyboardHeight_ = 0;
    lumio::PlayerEntry entry(&player_);
    (void)entry.run([&] {
        // The keyboard's area goes with it, whether or not content hears of the hide.
        setKeyboardArea(false);
        if (shouldReportHide_) dispatchDeactivation();
        shouldReportHide_ = false;
        if (panningEnabled_ && hidingPanningEnabled_) scrollEditTextIntoView();
    });
}

void StageTextEditing::dispatchDeactivation() {
    lumio::View& view = stage_.view();
    auto* owner = dynamic_cast<vexcore::DisplayObjectObject*>(view.softKeyboardOwner());
    // The owner is taken out of the view before the event goes out, so a later hide without a new
    // show cannot fall back on the same object.
    view.setSoftKeyboardOwner(nullptr);
    lumio::StageFocus* focus = view.stageFocus();
    lumio::SObject* focused = focus != nullptr ? focus->keyboardFocus() : nullptr;
    vexcore::EventDispatcherObject* target = focused != nullptr ? vexcore::DisplayObjectObject::ofNode(focused) : nullptr;
    // The focused object comes first; the owner hears of the hide only when nothing with a
    // dispatcher has the focus.
    if (target == nullptr) target = owner;
    if (target == nullptr) return;
    // An object that asks for the keyboard itself hears who sent it away; for a text field the hide is
    // the user's.
    const bool owned = owner != nullptr && (owner->displayFlags() & vexcore::DisplayObjectObject::kNeedsSoftKeyboard) != 0;
    // Return sets userTriggered_, which makes the hide the user's even for an object that asked
    // for the keyboard itself.
    const char* trigger = owned && !userTriggered_ ? "contentTriggered" : "userTriggered";
    vexcore::VmCore& core = *target->core();
    (void)target->dispatchSoftKeyboardEvent(
        core.internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::SoftKeyboardDeactivate)), true,
        false, nullptr, core.internConstantStringLatin1(trigger));
}

void StageTextEditing::scrollEditTextIntoView() {
    const lumio::SRECT view = stage_.view().viewRect();
    const double width = view.isEmpty() ? 0 : view.xmax - view.xmin;
    const double height = viewHeight();
    const EditorFrame whole{0, 0, width, height};
    if (fieldNode_ != nullptr && keyboardActive_ && focusedEditableField() != nullptr) {
        const double visibleHeight = height - keyboardHeight_;
        EditorFrame target = controller_.fieldBounds();
        // A field taller than the free part is treated as exactly that high, so centring it shows
        // its top. With a height of 960 and a keyboard of 432, 528 stay visible; a field at 700,
        // 40 high, would be centred by an offset of 700 - 244 = 456, which panOffsetFor() limits
        // to 960 - 528 = 432.
        target.height = std::min(target.height, visibleHeight);
        panning_.scrollRectIntoView(target, {0, 0, width, visibleHeight}, height);
    } else {
        // The whole view fits inside itself, so this asks for offset 0.
        panning_.scrollRectIntoView(whole, whole, height);
    }
}

bool StageTextEditing::showSoftKeyboard(bool show) {
    lumio::View& view = stage_.view();
    if (view.isFullScreen() && !view.isFullScreenInteractive()) return false;
    // Ending a session is the same path with a null node: the old session closes, nothing opens,
    // and the keyboard is sent away.
    lumio::SObject* node = show ? focusedEditableField() : nullptr;
    if (node != nullptr && node == fieldNode_ && editing()) return true;
    // A session giving way to another keeps the keyboard up; one ending without a successor sends it away.
    const bool wasEditing = editing();
    if (wasEditing) controller_.endSession();
    // Set before the activating event, because dispatchKeyboardEvent() sends to whatever
    // editedField() finds.
    fieldNode_ = node;
    const bool opened = node != nullptr &&
                        !dispatchKeyboardEvent(lumio::constantStringText(lumio::ConstantString::SoftKeyboardActivating),
                                               true, "contentTriggered") &&
                        editedField() != nullptr;  // the listeners may have moved the focus
    if (!opened) {
        fieldNode_ = nullptr;
        if (wasEditing) keyboardWillHide();
        return true;
    }
    // Until this is switched on again below, a hide that completes, as it does at once without a
    // loop, leaves the stage where it is instead of moving it back just before the new field is
    // shown.
    hidingPanningEnabled_ = false;
    userTriggered_ = false;
    // The session begins before the keyboard is asked for: without a loop keyboardDidShow() runs
    // inside keyboardWillShow() and already reads the controller's field bounds for the panning.
    controller_.beginSession(textFieldOf(node)->engine());
    keyboardWillShow();
    hidingPanningEnabled_ = true;
    return true;
}

// Answers whether a session was there to take the input, not whether the edit did anything; the
// callback's own result is dropped. Return is only noted by returnPressed() during the callback
// and carried out after the first entry has finished.
bool StageTextEditing::runInput(const std::function<bool(host::HostTextEditor&)>& input) {
    bool taken = false;
    lumio::PlayerEntry entry(&player_);
    (void)entry.run([&] {
        host::HostTextEditor* editor = editing() ? controller_.activeEditor() : nullptr;
        if (editor == nullptr) return;
        taken = true;
        // The field's selection may have moved since (a press in it, a script): the editor follows.
        controller_.fieldSelectionChanged();
        (void)input(*editor);
    });
    if (!returnPending_) return taken;
    // Return in a line: Enter goes down and up through the view's key entries, then the field gives the
    // focus up and the keyboard goes away at the user's hand.
    returnPending_ = false;
    const lumio::LumioKey enter = lumio::LumioKey::shellSpecial(host::kKeyEnter);
    bool prevented = false;
    (void)stage_.view().handleKeyDown(enter, prevented);
    (void)stage_.view().handleKeyUp(enter);
    lumio::PlayerEntry after(&player_);
    bool gaveUp = false;
    (void)after.run([&] {
        // A listener of the Enter key may have moved the focus already. editedField() then ends
        // the session and starts the hide itself, and gaveUp stays false so that neither happens
        // twice.
        if (editedField() == nullptr) return;
        userTriggered_ = true;
        // Forgotten before the focus is cleared, so focus listeners that lead back to
        // editedField() do not end the session from inside this entry; that is done below, once
        // the entry is over.
        fieldNode_ = nullptr;
        gaveUp = true;
        if (lumio::StageFocus* focus = stage_.view().stageFocus()) focus->setFocus(nullptr, false, lumio::FocusReason::Script);
    });
    if (gaveUp) {
        controller_.endSession();
        keyboardWillHide();
    }
    return taken;
}

bool StageTextEditing::typeText(std::string_view utf8) {
    const std::u16string text = lumio::classic::utf8ToUtf16(utf8);
    return runInput([&](host::HostTextEditor& editor) { return editor.insertText(text); });
}

bool StageTextEditing::select(size_t anchor, size_t caret) {
    return runInput([&](host::HostTextEditor& editor) { return editor.select(anchor, caret); });
}

bool StageTextEditing::compose(std::string_view utf8, size_t start, size_t end) {
    const std::u16string text = lumio::classic::utf8ToUtf16(utf8);
    return runInput([&](host::HostTextEditor& editor) { return editor.setMarkedText(text, start, end); });
}

bool StageTextEditing::deliverKey(int32_t code, bool special, bool down, bool typedAsText) {
    return runInput([&](host::HostTextEditor& editor) {
        // Returning false here still leaves the key taken, since runInput() ignores it: key ups,
        // and characters that the window's text input will bring, do not reach the player as well.
        if (!down || (!special && typedAsText)) return false;
        if (!special) return editor.insertText(std::u16string(1, static_cast<char16_t>(code)));
        if (code == host::kKeyBackspace) return editor.deleteBackward();
        if (code == host::kKeyLeft || code == host::kKeyRight) return editor.moveCaret(code == host::kKeyLeft ? -1 : 1, false);
        if (code == host::kKeyUp || code == host::kKeyDown) {
            return editor.moveCaretVertically(code == host::kKeyUp ? -1 : 1, false);
        }
        // In a field where Return ends the editing, this leads to returnPressed(), and runInput()
        // then does the rest.
        if (code == host::kKeyEnter) editor.pressReturn();
        if (code == host::kKeyCopy) return editor.copy();
        if (code == host::kKeyCut) return editor.cut();
        if (code == host::kKeyPaste) return editor.paste();
        return false;
    });
}

TextEditPlayerSide::FieldPlace StageTextEditing::placeOf(const lumio::classic::RichEdit&) {
    FieldPlace place;
    if (fieldNode_ == nullptr) return place;
    lumio::StageFocus* focus = stage_.view().stageFocus();
    if (focus == nullptr) return place;
    // The focus host answers device pixels; the placement takes twips.
    const lumio::SRECT pixels = focus->host().stageBounds(*fieldNode_);
    // Bounds of 10 to 110 pixels become 200 to 2200 twips. Empty bounds leave the place at its
    // default.
    if (!pixels.isEmpty()) place.stageTwips = {pixels.xmin * 20, pixels.xmax * 20, pixels.ymin * 20, pixels.ymax * 20};
    return place;
}

void StageTextEditing::fieldTextChanged() {
    if (vexcore::EventDispatcherObject* object = editedField()) {
        (void)object->dispatchSimpleEvent(
            object->core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Change)), true,
            false);
    }
}

bool StageTextEditing::textInputCancelled(std::u16string_view text) {
    vexcore::EventDispatcherObject* object = editedField();
    // With the field gone the text counts as cancelled, so nothing is inserted into a field that
    // lost the focus.
    return object == nullptr || object->dispatchTextInput(text);
}

void StageTextEditing::invalidateField() {
    overlay_.changed();
    if (fieldNode_ == nullptr) return;
    if (vexcore::TextFieldObject* field = textFieldOf(fieldNode_)) field->changed();
}

void StageTextEditing::showSelection(lumio::classic::RichEdit& field, int64_t begin, int64_t end) {
    vexcore::TextFieldObject* object = fieldNode_ != nullptr ? textFieldOf(fieldNode_) : nullptr;
    // A field other than the session's own has no node at hand here, so its selection is set
    // directly on the engine.
    if (object == nullptr || &object->engine() != &field) {
        field.setSelection(begin, end);
        return;
    }
    // The stage's rasteriser shows no selection of a field without the focus (selection setting 0):
    // a field that lost the focus keeps the selection hidden until it has the focus again.
    constexpr int32_t kStageSelectionSetting = 0;
    fieldNode_->setEditTextSelection(begin, end, holdsFocus(), kStageSelectionSetting);
}

void StageTextEditing::showEditor(const host::HostTextEditor* editor) {
    // The field, held weakly: one that went away meanwhile is not touched.
    vexcore::TextFieldObject* shownField = shownField_ ? shownField_->get<vexcore::TextFieldObject>() : nullptr;
    // The previous field gets its own drawing back before another is taken over, so at most one
    // field carries the flag.
    if (shownField != nullptr) {
        shownField->engine().setFlag(lumio::classic::RichEdit::kNativelyEdited, false);
        shownField->changed();
    }
    shownField_.reset();
    overlay_.hide();
    vexcore::TextFieldObject* field = editor != nullptr ? textFieldOf(fieldNode_) : nullptr;
    if (field == nullptr) return;
    // Over the field's place on the stage (pixels), moved and sized as the editor's frame is from the
    // field's in the view's points. A field with no place keeps showing its own text.
    const lumio::SRECT twips = lumio::node_geometry::boundsInStage(*fieldNode_);
    const EditorFrame& fieldPoints = controller_.fieldBounds();
    // The extents are divisors below; written as !(x > 0), the test turns away a NaN as well as
    // zero.
    if (twips.isEmpty() || !(fieldPoints.width > 0) || !(fieldPoints.height > 0)) return;
    const double stageX = twips.xmin / 20.0;
    const double stageY = twips.ymin / 20.0;
    // A field 200 pixels wide on the stage and 100 points wide in the view gives 2 pixels per
    // point, so an editor frame starting 4 points right of the field is drawn 8 pixels right of
    // it.
    const double perPointX = (twips.xmax - twips.xmin) / 20.0 / fieldPoints.width;
    const double perPointY = (twips.ymax - twips.ymin) / 20.0 / fieldPoints.height;
    const EditorFrame& frame = editor->frame();
    // Shown only while the field holds the focus: a field a script took the focus from, or took off
    // the stage, is not drawn over even before its session ends.
    overlay_.show(*editor, stageX + (frame.x - fieldPoints.x) * perPointX, stageY + (frame.y - fieldPoints.y) * perPointY,
                  frame.width * perPointX, frame.height * perPointY, [this] { return holdsFocus(); });
    field->engine().setFlag(lumio::classic::RichEdit::kNativelyEdited, true);
    field->changed();
    // Remembered so that the next call, with another editor or none, can take the flag off this
    // field again.
    shownField_ = std::make_unique<lumio::RootedWeakRef>(*field->core()->gc(), field);
}

bool StageTextEditing::holdsFocus() const {
    lumio::StageFocus* focus = fieldNode_ != nullptr ? stage_.view().stageFocus() : nullptr;
    return focus != nullptr && focus->keyboardFocus() == fieldNode_;
}

// Called for its side effect: editing() ends a session whose field no longer has the focus.
void StageTextEditing::frameStarting() { (void)editing(); }

void StageTextEditing::returnPressed() { returnPending_ = true; }

}  // namespace ios
