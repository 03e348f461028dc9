/*
 * Stands in for the player around StageFocus and KeyboardInput, so that both run against a real
 * display tree but without script. Calls from the code under test arrive through the two host
 * interfaces; they are answered from public fields that a test sets beforehand, or written to log,
 * spans and the other recording lists for it to read afterwards. StageFocus and KeyboardInput
 * share one key record and one focus object through this host, so a key being handled is visible
 * to the focus changes it causes. A test usually builds its nodes, sets the focus, clears the log
 * and then sends keys.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "display/list/ChildList.h"
#include "player/core/LumioKey.h"
#include "player/movie/CharacterRecord.h"
#include "player/view/FocusHost.h"
#include "player/view/KeyInputHost.h"
#include "player/view/KeyboardInput.h"
#include "player/view/StageFocus.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {

// A stage of display-tree nodes with the script side recorded: every event the focus and key code
// raise is logged as "type:target" (with ">related" for focus changes), and a test can prevent the
// default of chosen event types. Node bounds are their drawnBounds, in pixels.
class KeyFocusTestHost : public TreeTestHost, public FocusHost, public KeyInputHost {
public:
    // The root is made before the StageFocus, which is given this host and can ask it for the
    // stage. The field is named through TreeTestHost because the stageRoot() method of this class
    // hides it.
    KeyFocusTestHost() {
        TreeTestHost::stageRoot = node("stage");
        TreeTestHost::stageRoot->set(SObjectFlag::Visible);
        focus = std::make_unique<StageFocus>(&gc(), *this);
    }

    // A visible child of parent with a character of the kind, at the pixel rectangle.
    SObject* child(SObject* parent, const std::string& name, CharacterKind kind, SRECT bounds) {
        // The node is given a bare pointer to its record, so records_ keeps the ownership. Each
        // record is allocated on its own, and its address therefore stays valid when the vector
        // grows.
        auto& record = records_.emplace_back(std::make_unique<CharacterRecord>());
        record->kind = kind;
        SObject* n = node(name);
        // The kind's number also serves as the second argument, so two children of one kind pass
        // the same number and can't be told apart by it.
        n->setCharacter(record.get(), static_cast<int32_t>(kind));
        n->set(SObjectFlag::Visible);
        n->drawnBounds = bounds;
        ChildList::addChildAt(*n, *parent, INT32_MAX, false);
        return n;
    }
    // A tab-enabled sprite on the stage.
    SObject* sprite(const std::string& name, int32_t x, int32_t y, int32_t size = 10) {
        // SRECT takes both x edges before both y edges: sprite("b", 0, 20) gives {0, 10, 20, 30},
        // a 10-pixel square whose top is at 20.
        SObject* n = child(stageRoot(), name, CharacterKind::Sprite, SRECT{x, x + size, y, y + size});
        tabEnabledSettings[n] = true;
        return n;
    }
    // Turns a tab order into node names, keeping its sequence, so that a test can compare it with
    // a plain list.
    std::vector<std::string> names(const std::vector<TabEntry>& order) const {
        std::vector<std::string> out;
        for (const TabEntry& e : order) out.push_back(e.object->name);
        return out;
    }
    // A dash stands for no focus, which keeps null apart from a node with an empty name.
    std::string focusName(SObject* n) const { return n != nullptr ? n->name : "-"; }

    // ---- FocusHost ------------------------------------------------------------------------------------
    SObject* stageRoot() override { return TreeTestHost::stageRoot; }
    int32_t contentVersion() override { return version; }
    int32_t antialiasScale() override { return 4; }
    // Read from the record that keyState() hands out by reference, so a focus change reports the
    // key most recently stored there. This is how a Tab press ends up as the 9 in
    // "keyFocusChange:a>b:9".
    int32_t currentKeyCode() override { return keyRecord.keyCode(); }
    void setPointerState(int32_t state) override { pointerState = state; }
    // The bounds are returned as they were given, with no parent offset added, so a nested child
    // needs its rectangle in stage pixels.
    SRECT stageBounds(SObject& n) override { return n.drawnBounds; }
    // A setting made by the test wins over the caller's default, even when it is false. Nodes made
    // with child() have no entry and follow the default; sprite() enters true.
    bool tabEnabled(SObject& n, bool defaultValue) override {
        auto it = tabEnabledSettings.find(&n);
        return it != tabEnabledSettings.end() ? it->second : defaultValue;
    }
    // Containers are open unless listed, so a test names just the ones whose children Tab should
    // pass over.
    bool tabChildren(SObject& n) override { return !closedContainers.count(&n); }
    bool behavesAsButton(SObject& n) override { return buttonModeSprites.count(&n) != 0; }
    bool isSelectableTextField(SObject&) override { return true; }
    bool isTextLine(SObject&) override { return false; }
    bool isScriptContent(SObject&) override { return true; }
    bool showsFocusRect(SObject&, bool defaultSetting) override { return defaultSetting; }
    void keyboardFocusChanged(SObject* oldFocus, SObject* newFocus) override {
        // The loss is logged before the gain, and a null side leaves no entry: a first focus on
        // box logs "focusIn:box" alone.
        if (oldFocus != nullptr) log.push_back("focusOut:" + oldFocus->name);
        if (newFocus != nullptr) log.push_back("focusIn:" + newFocus->name);
    }
    bool dispatchFocusChangeEvent(SObject& receiver, FocusChangeKind kind, SObject& related, int32_t keyCode) override {
        const std::string type = kind == FocusChangeKind::Key ? "keyFocusChange" : "mouseFocusChange";
        // Logged before prevent is looked up, so a prevented event still appears in the log. The
        // result is true when the default action is to be dropped; the other dispatch methods that
        // consult prevent work the same way.
        log.push_back(type + ":" + receiver.name + ">" + related.name + ":" + std::to_string(keyCode));
        return prevent.count(type) != 0;
    }
    bool trackFocusedButton(SObject&, bool, FocusReason) override { return true; }
    void dispatchKeyboardClick(SObject& n) override { log.push_back("click:" + n.name); }
    void invalidateFocusArea(const SRECT&) override {}
    void notifyLegacyFocusListeners(SObject*) override {}

    // ---- KeyInputHost ---------------------------------------------------------------------------------
    bool isPaused() override { return paused; }
    bool isSuspended() override { return false; }
    bool quitPending() override { return false; }
    LumioKey& keyState() override { return keyRecord; }
    void setUserInitiated(bool initiated) override { userInitiated.push_back(initiated); }
    int32_t& keyDispatchFlags() override { return dispatchFlags; }
    // The clock stands still, which makes deadlines exact: 1000 plus the 15000 of
    // clipboardReadWindow() is 16000.
    int32_t now() override { return 1000; }
    void setClipboardReadDeadline(int32_t deadline) override { clipboardDeadlines.push_back(deadline); }
    // The special flag matters here, since a character key may carry the number 19 too.
    bool isEscapeKey(const LumioKey& key) override { return key.isSpecial && key.key == 19; }
    int32_t clipboardReadWindow() override { return 15000; }
    bool hostConsumesKey(const LumioKey&) override { return false; }
    bool runEntry(const char* span, const std::function<void()>& body) override {
        // The span is noted before the body runs, and the body runs at once, so its events are in
        // log when the call returns. Spans and events go to separate lists, so their order
        // relative to each other is not kept.
        spans.push_back(span);
        body();
        return true;
    }
    SObject* takePendingFocusOverride() override { return nullptr; }
    void makeContextCurrent() override {}
    bool isFullScreen() override { return fullScreen; }
    void leaveFullScreen() override {
        fullScreen = false;
        log.push_back("leaveFullScreen");
    }
    StageFocus& stageFocus() override { return *focus; }
    SecurityContext* securityContextOf(SObject&) override { return nullptr; }
    bool dispatchKeyboardEvent(SObject& target, const char* type, bool cancelable, int32_t charCode, int32_t keyCode,
                               int32_t keyLocation) override {
        // The fields are type, target, char code, key code and location, with ":fixed" added when
        // the event can't be cancelled: "keyUp:stage:113:81:3:fixed".
        log.push_back(std::string(type) + ":" + target.name + ":" + std::to_string(charCode) + ":" +
                      std::to_string(keyCode) + ":" + std::to_string(keyLocation) + (cancelable ? "" : ":fixed"));
        return prevent.count(type) != 0;
    }
    bool dispatchCommandEvent(SObject& target, const char* type) override {
        log.push_back(std::string(type) + ":" + target.name);
        return prevent.count(type) != 0;
    }
    bool dispatchTextInput(SObject& target, char16_t character, const LumioKey&) override {
        log.push_back("textInput:" + target.name + ":" + std::to_string(static_cast<int>(character)));
        return prevent.count("textInput") != 0;
    }
    bool sendLegacyClipEvent(LegacyKeyClipEvent event) override {
        // The event is logged as its enum number; the key tests see 64 for a key down and 128 for
        // a key up. Returning false lets the key go on to the later receivers.
        log.push_back("clipEvent:" + std::to_string(static_cast<int32_t>(event)));
        return false;
    }
    bool broadcastLegacyKey(const char* message) override {
        log.push_back(std::string("Key.") + message);
        return false;
    }
    bool pressLegacyKeyButton(SObject&, const LumioKey&) override { return false; }
    TextFieldKeyOutcome typeIntoTextField(SObject& field, LumioKey& key) override {
        // The field's text is left alone. What the key did to it is whatever the test put in
        // fieldOutcome, so each outcome can be tried without a text engine.
        log.push_back("typed:" + field.name + ":" + std::to_string(key.key));
        return fieldOutcome;
    }
    void updateBoundVariable(SObject& field) override { log.push_back("boundVariable:" + field.name); }
    void dispatchTextChange(SObject& field) override { log.push_back("change:" + field.name); }
    void invalidateTextField(SObject&) override {}
    void revealCaret() override {}
    void insertComposedText(SObject& field, const std::u16string& text) override {
        // The length counts UTF-16 units, not characters; u"abc" logs 3.
        log.push_back("insert:" + field.name + ":" + std::to_string(text.size()));
    }
    void deliverComposedText(SObject& object, const std::u16string& text, int32_t value) override {
        log.push_back("compose:" + object.name + ":" + std::to_string(text.size()) + ":" + std::to_string(value));
    }

    // The content version that rules of the code under test depend on. Tests lower it to 9, 8 or 7
    // to reach the older behaviour, and can do so at any time because it is read at each call.
    int32_t version = 10;
    bool paused = false;
    bool fullScreen = false;
    // Holds every call in order rather than the latest value, so a mark that is set and then
    // cleared again shows as true, false.
    std::vector<bool> userInitiated;
    int32_t pointerState = 0;
    int32_t dispatchFlags = 0;
    LumioKey keyRecord;
    TextFieldKeyOutcome fieldOutcome;
    std::map<SObject*, bool> tabEnabledSettings;
    std::set<SObject*> closedContainers;
    std::set<SObject*> buttonModeSprites;
    // Event type names exactly as dispatched, such as "keyDown" or "copy". They apply to every
    // target, not to one node.
    std::set<std::string> prevent;
    std::vector<int32_t> clipboardDeadlines;
    std::vector<std::string> spans;
    std::vector<std::string> log;
    // Members are destroyed before base classes, so the StageFocus is gone before the tree
    // underneath it is taken down.
    std::unique_ptr<StageFocus> focus;

private:
    std::vector<std::unique_ptr<CharacterRecord>> records_;
};

}  // namespace lumio::testing
