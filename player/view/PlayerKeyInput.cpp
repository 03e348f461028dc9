/*
 * Answers the questions and carries out the requests of the stage focus and key handling for a
 * player's main stage, using the player, its content, its view and its VM. Events for script go
 * through dispatcherOf, which finds a node's script object; without one, nothing is sent and the
 * method answers false or a default. Typed and composed text share dispatchText, while field
 * editing goes to the script field's engine or to the legacy engine of the node. The constructor
 * registers the object with the view and the VM's event host, so both must exist first.
 */
#include "player/view/PlayerKeyInput.h"

#include "base/geom/RectOps.h"
#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/LumioKey.h"
#include "player/core/PlayerEntry.h"
#include "api/events/EventDispatcherObject.h"
#include "player/legacy/LegacyClipEvents.h"
#include "player/legacy/LegacyFocusEvents.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/view/StageFocus.h"
#include "player/view/View.h"
#include "player/view/ViewClient.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/LegacyEditTextEngine.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "api/text/TextFieldClipboard.h"
#include "api/text/TextFieldObject.h"
#include "render/window/DisplayList.h"
#include "text/classic/FieldKeyCommands.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/TryFrame.h"

namespace lumio {

// The same object is attached twice because it plays both roles, the focus host and the key input
// host.
PlayerKeyInput::PlayerKeyInput(CorePlayer& player, PlayerMovieContent& content, PlayerVmCore* vm, View& view)
    : player_(player), content_(content), vm_(vm), view_(view) {
    view_.attachKeyInput(*this, *this);
    // The event host keeps a pointer into view_, which is why the destructor has to take it back
    // while the view still exists.
    if (vm_ != nullptr) vm_->eventHost().setMainImeView(&view_.imeCompositionView());
}

PlayerKeyInput::~PlayerKeyInput() {
    if (vm_ != nullptr) vm_->eventHost().setMainImeView(nullptr);
}

// Null covers three cases: no VM, no node, or a node whose script object is missing or not a
// dispatcher. A non-null result therefore also proves that vm_ is set, and the callers below rely
// on that before they intern text.
vexcore::EventDispatcherObject* PlayerKeyInput::dispatcherOf(SObject* node) const {
    if (vm_ == nullptr || node == nullptr || node->scriptObject() == nullptr) return nullptr;
    return vexcore::EventDispatcherObject::fromObject(dynamic_cast<vexcore::ScriptObject*>(node->scriptObject()));
}

// Needs a VM. The callers here reach it after dispatcherOf has returned an object, which
// guarantees one; a new caller has to keep that order.
vexcore::String* PlayerKeyInput::internedText(const char* text) const { return vm_->internConstantStringLatin1(text); }

bool PlayerKeyInput::booleanProperty(SObject& node, const char* name, bool fallback) const {
    vexcore::EventDispatcherObject* object = dispatcherOf(&node);
    if (object == nullptr) return fallback;
    // Starting from undefined makes a throwing lookup end in the fallback, because the handler
    // below swallows the exception and leaves value untouched.
    vexcore::Atom value = vexcore::kUndefinedAtom;
    // A class without the property throws: the node then keeps the default.
    (void)vexcore::catchScriptException(
        *vm_, [&] { value = vm_->engineToplevel()->getPublicProperty(object->toAtom(), internedText(name)); },
        [](vexcore::ScriptException*) {});
    // Values are not converted: a property that holds a number or null gives the fallback, not its
    // truth value.
    return vexcore::isBooleanAtom(value) ? value == vexcore::kTrueAtom : fallback;
}

// ---- FocusHost ------------------------------------------------------------------------------------------

SObject* PlayerKeyInput::stageRoot() { return &content_.stageRoot(); }
int32_t PlayerKeyInput::contentVersion() { return player_.contentVersion(); }
int32_t PlayerKeyInput::antialiasScale() { return view_.displayList().antialiasScale(); }
int32_t PlayerKeyInput::currentKeyCode() { return player_.keyState.keyCode(); }
void PlayerKeyInput::setPointerState(int32_t state) { player_.pointerState = state; }

namespace {

// The union of the bounds the last render drew for the node and everything under it (a button or a
// container draws through its children).
SRECT drawnSubtreeBounds(const SObject& node) {
    // Starts from the node's own rectangle and recurses depth first, so a container that drew
    // nothing itself still gets the area of its descendants.
    SRECT bounds = node.drawnBounds;
    for (const SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        bounds = rectUnion(bounds, drawnSubtreeBounds(*child));
    }
    return bounds;
}

}  // namespace

// With a scale of 4, a drawn span of 403 to 812 becomes 100 to 203, since integer division drops
// the remainder. PlayerStage::syncFocusRect multiplies back by the scale and so lands on whole
// device pixels.
SRECT PlayerKeyInput::stageBounds(SObject& node) {
    // From the window's supersampled device pixels to device pixels.
    const SRECT bounds = drawnSubtreeBounds(node);
    // An empty rectangle goes back undivided, so the caller can still recognise it with isEmpty.
    if (bounds.isEmpty()) return bounds;
    // A scale of zero or less counts as 1, which keeps the divisions below defined.
    const int32_t scale = antialiasScale() > 0 ? antialiasScale() : 1;
    return SRECT{bounds.xmin / scale, bounds.xmax / scale, bounds.ymin / scale, bounds.ymax / scale};
}

// The default comes from the caller here, while tabChildren falls back to true and behavesAsButton
// to false for a node without the property.
bool PlayerKeyInput::tabEnabled(SObject& node, bool defaultValue) {
    return booleanProperty(node, "tabEnabled", defaultValue);
}
bool PlayerKeyInput::tabChildren(SObject& node) { return booleanProperty(node, "tabChildren", true); }
bool PlayerKeyInput::behavesAsButton(SObject& node) { return booleanProperty(node, "buttonMode", false); }
bool PlayerKeyInput::isSelectableTextField(SObject&) { return true; }
bool PlayerKeyInput::isTextLine(SObject&) { return false; }
// Having a dispatcher is the whole test, so in a movie without a VM no node counts as script
// content.
bool PlayerKeyInput::isScriptContent(SObject& node) { return dispatcherOf(&node) != nullptr; }

bool PlayerKeyInput::showsFocusRect(SObject& node, bool defaultSetting) {
    const int32_t setting = node.focusRect();
    // The node's setting has three states: -1 leaves the choice to the default, 0 hides the
    // rectangle, and other values show it whatever the default says.
    return setting == -1 ? defaultSetting : setting != 0;
}

// Runs in a fixed order: legacy listeners, the carets of text fields, then the FocusOut event and
// last the FocusIn event. By the time script hears of the move, the fields already show their new
// state.
void PlayerKeyInput::keyboardFocusChanged(SObject* oldFocus, SObject* newFocus) {
    // Legacy scripts hear of the move first; the old clip's handler may remove the new focus.
    if (auto* legacy = dynamic_cast<LegacyPlayerState*>(player_.legacyRuntime())) {
        // The steps below work with the returned node, not with the one passed in, so they follow
        // what the legacy handlers left.
        newFocus = announceLegacyFocusChange(legacy->runtime(), newFocus);
    }
    // A text field shows its caret or selection while it has the focus.
    for (SObject* node : {oldFocus, newFocus}) {
        auto* field = dynamic_cast<vexcore::TextFieldObject*>(vexcore::DisplayObjectObject::ofNode(node));
        if (field == nullptr) continue;
        // Comparing with newFocus, and not with the loop position, keeps a field focused when it
        // is both the old and the new focus.
        field->engine().setFocused(node == newFocus);
        field->changed();
    }
    // Both dispatchers are needed before the first event, as each event names the other side as
    // its related object. That side is null when the focus comes from nowhere or goes nowhere.
    auto* oldObject = dispatcherOf(oldFocus);
    auto* newObject = dispatcherOf(newFocus);
    if (oldObject != nullptr) {
        (void)oldObject->dispatchFocusEvent(internedText(lumio::constantStringText(lumio::ConstantString::FocusOut)),
                                            true, false, newObject, 0, nullptr);
    }
    if (newObject != nullptr) {
        (void)newObject->dispatchFocusEvent(internedText(lumio::constantStringText(lumio::ConstantString::FocusIn)),
                                            true, false, oldObject, 0, nullptr);
    }
}

// Unlike FocusOut and FocusIn, this event is sent as cancelable and its result goes back to the
// caller. A receiver without a script object gives false.
bool PlayerKeyInput::dispatchFocusChangeEvent(SObject& receiver, FocusChangeKind kind, SObject& related,
                                              int32_t keyCode) {
    auto* object = dispatcherOf(&receiver);
    if (object == nullptr) return false;
    const char* type = kind == FocusChangeKind::Key
                           ? lumio::constantStringText(lumio::ConstantString::KeyFocusChange)
                           : lumio::constantStringText(lumio::ConstantString::MouseFocusChange);
    return object->dispatchFocusEvent(internedText(type), true, true, dispatcherOf(&related),
                                      static_cast<uint32_t>(keyCode), nullptr);
}

// The classic button tracking belongs to the pointer dispatch; a focused object always shows its
// highlight here.
bool PlayerKeyInput::trackFocusedButton(SObject&, bool, FocusReason) { return true; }

// Mouse events are made by the pointer dispatch; keyboard activation raises none here yet.
void PlayerKeyInput::dispatchKeyboardClick(SObject&) {}

// The stage hands the highlight to its window each frame and repaints where it was and where it goes.
void PlayerKeyInput::invalidateFocusArea(const SRECT&) {}

// There are no legacy focus listeners without the legacy runtime.
void PlayerKeyInput::notifyLegacyFocusListeners(SObject*) {}

// ---- KeyInputHost -----------------------------------------------------------------------------------------

bool PlayerKeyInput::isPaused() { return player_.paused(); }
bool PlayerKeyInput::isSuspended() { return player_.isSuspended(); }
bool PlayerKeyInput::quitPending() { return player_.checkQuit(); }
// Hands out the player's own key state by reference: what the key handling writes there is what
// currentKeyCode reads afterwards. keyDispatchFlags below shares its value in the same way.
LumioKey& PlayerKeyInput::keyState() { return player_.keyState; }
void PlayerKeyInput::setUserInitiated(bool initiated) { player_.userInitiated = initiated; }
int32_t& PlayerKeyInput::keyDispatchFlags() { return player_.keyDispatchFlags; }
int32_t PlayerKeyInput::now() { return player_.getTime(); }
void PlayerKeyInput::setClipboardReadDeadline(int32_t deadline) { player_.clipboardReadDeadline = deadline; }
bool PlayerKeyInput::isEscapeKey(const LumioKey& key) { return player_.isEscapeKey(key); }
int32_t PlayerKeyInput::clipboardReadWindow() { return player_.clipboardReadWindow(); }
bool PlayerKeyInput::hostConsumesKey(const LumioKey&) { return false; }

// Runs body inside a player entry. False means the entry ended with an outcome other than ran, so
// the caller can't count on the body's effects.
bool PlayerKeyInput::runEntry(const char* span, const std::function<void()>& body) {
    PlayerEntry entry(&player_);
    const PlayerEntry::Outcome outcome = entry.run([&] {
        // With a VM the body also runs as named engine work; without one it is called directly and
        // span goes unused.
        if (vm_ != nullptr) {
            vm_->runEngineWork(std::nullopt, span, nullptr, body);
        } else {
            body();
        }
    });
    return outcome == PlayerEntry::Outcome::ran;
}

SObject* PlayerKeyInput::takePendingFocusOverride() { return nullptr; }
void PlayerKeyInput::makeContextCurrent() {}
bool PlayerKeyInput::isFullScreen() { return view_.isFullScreen(); }
void PlayerKeyInput::leaveFullScreen() { view_.client().setDisplayState(ViewClient::kDisplayStateNormal, 0); }
// The pointer is dereferenced as it is, so the view must have its stage focus before key handling
// asks for it.
StageFocus& PlayerKeyInput::stageFocus() { return *view_.stageFocus(); }
SecurityContext* PlayerKeyInput::securityContextOf(SObject&) { return nullptr; }

bool PlayerKeyInput::dispatchKeyboardEvent(SObject& target, const char* type, bool cancelable, int32_t charCode,
                                           int32_t keyCode, int32_t keyLocation) {
    auto* object = dispatcherOf(&target);
    if (object == nullptr) return false;
    return object->dispatchKeyboardEvent(internedText(type), true, cancelable, static_cast<uint32_t>(charCode),
                                         static_cast<uint32_t>(keyCode), static_cast<uint32_t>(keyLocation));
}

bool PlayerKeyInput::dispatchCommandEvent(SObject& target, const char* type) {
    auto* object = dispatcherOf(&target);
    return object != nullptr && object->dispatchSimpleEvent(internedText(type), true, true);
}

// A null key marks text that no single key produced, as deliverComposedText passes it.
bool PlayerKeyInput::dispatchText(SObject& target, std::u16string_view text, const LumioKey* key) {
    auto* object = dispatcherOf(&target);
    return object != nullptr && object->dispatchTextInput(text, key);
}

bool PlayerKeyInput::dispatchTextInput(SObject& target, char16_t character, const LumioKey& key) {
    // The view points at the parameter itself, so the text is valid only until this call returns.
    return dispatchText(target, std::u16string_view(&character, 1), &key);
}

// Every clip of the legacy content hears the key event; what it queued is handled at once.
bool PlayerKeyInput::sendLegacyClipEvent(LegacyKeyClipEvent event) {
    // The enumerator's number is passed on unchanged, so the values of LegacyKeyClipEvent have to
    // match the event values the broadcast expects.
    return broadcastPlayerClipEvent(player_, static_cast<uint32_t>(event));
}

// The legacy runtime's key listeners and key buttons take no key yet.
bool PlayerKeyInput::broadcastLegacyKey(const char*) { return false; }
bool PlayerKeyInput::pressLegacyKeyButton(SObject&, const LumioKey&) { return false; }

// A special key runs the command its identifier is bound to; a character is typed unless a listener
// cancels its "textInput" event.
TextFieldKeyOutcome PlayerKeyInput::typeIntoTextField(SObject& field, LumioKey& key) {
    // Chooses the engine: a script text field uses its object's engine, another node its legacy
    // engine. A node with neither returns the default outcome.
    auto* object = dynamic_cast<vexcore::TextFieldObject*>(vexcore::DisplayObjectObject::ofNode(&field));
    if (object == nullptr) {
        // A legacy movie's field: its node's own engine takes the key.
        LegacyEditTextEngine* legacy = LegacyEditTextEngine::of(field);
        if (legacy == nullptr) return {};
        const auto unit = static_cast<uint16_t>(key.key);
        // Exactly one argument can carry the key: a character of value 97 goes in as (97, 0), a
        // special key of value 37 as (0, 37).
        const LegacyEditTextEngine::Typed typed = legacy->typeKey(key.isSpecial ? 0 : unit, key.isSpecial ? unit : 0);
        return {typed.taken, typed.textChanged};
    }
    classic::RichEdit& engine = object->engine();
    // The event is raised for characters in editable fields alone. When a listener cancels it, the
    // key counts as taken with no text change, and the engine doesn't see it.
    if (!key.isSpecial && engine.editable() &&
        dispatchTextInput(field, static_cast<char16_t>(key.key), key)) {
        return {true, false};
    }
    // The text is copied so that a change can be found by comparison: typing c after "ab" reports
    // a change, while a key that only moves the caret may be taken without one. Replacing a
    // selection with identical text also counts as unchanged.
    const std::u16string before = engine.textUtf16(0, engine.length());
    vexcore::TextFieldClipboard clipboard(*vm_, *object);
    const bool taken = key.isSpecial
                           ? classic::handleFieldKey(engine, 0, static_cast<uint16_t>(key.key), 0, &clipboard)
                           : classic::handleFieldKey(engine, static_cast<uint16_t>(key.key), 0, 0, &clipboard);
    return {taken, engine.textUtf16(0, engine.length()) != before};
}

void PlayerKeyInput::updateBoundVariable(SObject& field) { LegacyEditTextEngine::commitTypedText(field); }
void PlayerKeyInput::dispatchTextChange(SObject& field) {
    if (auto* object = dispatcherOf(&field))
        (void)object->dispatchSimpleEvent(internedText(lumio::constantStringText(lumio::ConstantString::Change)), true,
                                          false);
}

void PlayerKeyInput::invalidateTextField(SObject& field) {
    // A node without a script text field is left alone here.
    if (auto* object = dynamic_cast<vexcore::TextFieldObject*>(vexcore::DisplayObjectObject::ofNode(&field))) {
        object->changed();
    }
}
void PlayerKeyInput::revealCaret() {}
void PlayerKeyInput::insertComposedText(SObject& field, const std::u16string& text) {
    // Composed text enters the field directly only through a legacy engine; for other nodes this
    // does nothing.
    if (LegacyEditTextEngine* legacy = LegacyEditTextEngine::of(field)) (void)legacy->insertComposed(text);
}

// The listener's answer is dropped, so cancelling the event has no effect on the caller here.
void PlayerKeyInput::deliverComposedText(SObject& object, const std::u16string& text, int32_t) {
    (void)dispatchText(object, text, nullptr);
}

}  // namespace lumio
