// The native members of lumio.display::InteractiveObject: the input switches, the tab order, the
// focus rectangle, the soft keyboard request and the text editing commands of the context menu.
#include <cstdint>
#include <string>
#include <string_view>

#include "api_glue.h"
#include "display/list/LegacyBooleanProperty.h"
#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/display/NodeGeometry.h"
#include "player/vm/ContentUIStrings.h"
#include "api/display/DisplayObjectObject.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/display/SimpleButtonObject.h"
#include "api/display/SpriteObject.h"
#include "api/text/TextFieldClipboard.h"
#include "api/text/TextFieldObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// tabIndex values below this raise RangeError 2027 (-1 means none).
constexpr int32_t kLowestTabIndex = -1;

// The commands _doCommand runs, each the NativeApplication method of the same name.
constexpr const char* kInteractiveEditCommands[] = {"cut", "copy", "paste", "clear", "selectAll"};

DisplayObjectObject& interactiveOf(ScriptObject* self) { return *DisplayObjectObject::fromObject(self); }

bool interactiveFlag(ScriptObject* self, uint32_t flag) { return (interactiveOf(self).displayFlags() & flag) != 0; }

lumio::PlayerVmCore* interactiveCore(MethodEnv* env) { return dynamic_cast<lumio::PlayerVmCore*>(env->core()); }

lumio::CorePlayer* interactivePlayer(MethodEnv* env) {
    lumio::PlayerVmCore* core = interactiveCore(env);
    return core != nullptr ? core->owner().player() : nullptr;
}

// Whether the edit command may run now on the text field the edit commands act on.
bool editCommandEnabled(MethodEnv* env, std::string_view command) {
    TextFieldObject* field = editCommandTarget(interactivePlayer(env));
    if (field == nullptr) return false;
    TextFieldClipboard clipboard(*interactiveCore(env), *field);
    return lumio::classic::fieldCommandEnabled(field->engine(), command, &clipboard);
}

// Dispatches a change event of the tab order (bubbling, not cancelable).
void dispatchTabChange(MethodEnv* env, ScriptObject* self, lumio::ConstantString type) {
    if (lumio::PlayerVmCore* core = interactiveCore(env)) {
        (void)interactiveOf(self).dispatchSimpleEvent(core->constantString(type), true, false);
    }
}

}  // namespace

Atom InteractiveObject_get__menuState(MethodEnv* /*env*/, ScriptObject* self) {
    ScriptObject* state = interactiveOf(self).contextMenuState();
    return state != nullptr ? state->toAtom() : kNullObjectAtom;
}

void InteractiveObject_set__menuState(MethodEnv* /*env*/, ScriptObject* self, Atom value) {
    interactiveOf(self).setContextMenuState(isObjectAtom(value) ? atomObject(value) : nullptr);
}

Atom InteractiveObject_get_accessibilityImplementation(MethodEnv* /*env*/, ScriptObject* self) {
    const Atom value = interactiveOf(self).accessibilityImplementation();
    return value == kNoAtom ? kNullObjectAtom : value;
}

void InteractiveObject_set_accessibilityImplementation(MethodEnv* /*env*/, ScriptObject* self, Atom value) {
    interactiveOf(self).setAccessibilityImplementation(value);
}

bool InteractiveObject_get_mouseEnabled(MethodEnv* /*env*/, ScriptObject* self) {
    return interactiveFlag(self, DisplayObjectObject::kMouseEnabled);
}

void InteractiveObject_set_mouseEnabled(MethodEnv* /*env*/, ScriptObject* self, bool value) {
    interactiveOf(self).setDisplayFlag(DisplayObjectObject::kMouseEnabled, value);
}

bool InteractiveObject_get_doubleClickEnabled(MethodEnv* /*env*/, ScriptObject* self) {
    return interactiveFlag(self, DisplayObjectObject::kDoubleClickEnabled);
}

void InteractiveObject_set_doubleClickEnabled(MethodEnv* /*env*/, ScriptObject* self, bool value) {
    interactiveOf(self).setDisplayFlag(DisplayObjectObject::kDoubleClickEnabled, value);
}

// A sprite answers by its own rule (button mode while nothing was written); other objects read the
// written value, while there is none true for a button and an input text field and false for the rest.
bool InteractiveObject_get_tabEnabled(MethodEnv* /*env*/, ScriptObject* self) {
    if (const SpriteObject* sprite = SpriteObject::fromObject(self)) return sprite->defaultTabEnabled();
    const lumio::SObject* node = interactiveOf(self).node();
    auto* field = dynamic_cast<TextFieldObject*>(self);
    const bool fallback = dynamic_cast<SimpleButtonObject*>(self) != nullptr ||
                          (field != nullptr && !field->engine().hasFlag(lumio::classic::RichEdit::kReadOnly));
    return node != nullptr && lumio::legacyBooleanOr(*node, lumio::LegacyBooleanProperty::TabEnabled, fallback);
}

void InteractiveObject_set_tabEnabled(MethodEnv* env, ScriptObject* self, bool value) {
    lumio::SObject* node = interactiveOf(self).node();
    if (node == nullptr) return;
    const bool old = InteractiveObject_get_tabEnabled(env, self);
    lumio::setLegacyBoolean(*node, lumio::LegacyBooleanProperty::TabEnabled, value);
    if (value != old) dispatchTabChange(env, self, lumio::ConstantString::TabEnabledChange);
}

int32_t InteractiveObject_get_tabIndex(MethodEnv* /*env*/, ScriptObject* self) {
    const lumio::SObject* node = interactiveOf(self).node();
    return node != nullptr ? node->auxiliary().tabIndex : lumio::SObjectAuxiliaryData::kNoTabIndex;
}

void InteractiveObject_set_tabIndex(MethodEnv* env, ScriptObject* self, int32_t value) {
    if (value < kLowestTabIndex) {
        VmCore& core = *env->core();
        env->toplevel()->throwRangeError(lumio::playerError(lumio::PlayerError::ParameterNonNegativeNumber),
                                         core.internStringLatin1("tabIndex"), core.intToString(value));
    }
    lumio::SObject* node = interactiveOf(self).node();
    if (node == nullptr || node->auxiliary().tabIndex == value) return;
    node->setTabIndex(value);
    dispatchTabChange(env, self, lumio::ConstantString::TabIndexChange);
}

// null while not set, else the Boolean set.
Atom InteractiveObject_get_focusRect(MethodEnv* /*env*/, ScriptObject* self) {
    const lumio::SObject* node = interactiveOf(self).node();
    const int32_t setting = node != nullptr ? node->focusRect() : -1;
    if (setting < 0) return kNullObjectAtom;
    return setting != 0 ? kTrueAtom : kFalseAtom;
}

// null and undefined clear the setting; true sets it; every other value (numbers too) is false.
void InteractiveObject_set_focusRect(MethodEnv* /*env*/, ScriptObject* self, Atom value) {
    lumio::SObject* node = interactiveOf(self).node();
    if (node == nullptr) return;
    if (isNullOrUndefinedAtom(value)) {
        node->setFocusRect(-1);
    } else {
        node->setFocusRect(value == kTrueAtom ? 1 : 0);
    }
}

bool InteractiveObject_get_needsSoftKeyboard(MethodEnv* /*env*/, ScriptObject* self) {
    return interactiveFlag(self, DisplayObjectObject::kNeedsSoftKeyboard);
}

// A text field asks for the keyboard by being edited: the flag stays off on one.
void InteractiveObject_set_needsSoftKeyboard(MethodEnv* /*env*/, ScriptObject* self, bool value) {
    if (dynamic_cast<TextFieldObject*>(self) != nullptr) return;
    interactiveOf(self).setDisplayFlag(DisplayObjectObject::kNeedsSoftKeyboard, value);
}

Atom InteractiveObject_get_softKeyboardInputAreaOfInterest(MethodEnv* /*env*/, ScriptObject* self) {
    ScriptObject* area = interactiveOf(self).softKeyboardInputAreaOfInterest();
    return area != nullptr ? area->toAtom() : kNullObjectAtom;
}

void InteractiveObject_set_softKeyboardInputAreaOfInterest(MethodEnv* /*env*/, ScriptObject* self, Atom value) {
    interactiveOf(self).setSoftKeyboardInputAreaOfInterest(isObjectAtom(value) ? atomObject(value) : nullptr);
}

// Only an object that needs the keyboard may ask for it; the main stage moves the focus to it and
// asks the host.
bool InteractiveObject_requestSoftKeyboard(MethodEnv* env, ScriptObject* self) {
    lumio::SObject* node = interactiveOf(self).node();
    if (!interactiveFlag(self, DisplayObjectObject::kNeedsSoftKeyboard) || node == nullptr) return false;
    lumio::PlayerVmCore* core = interactiveCore(env);
    lumio::CorePlayer* player = core != nullptr ? core->owner().player() : nullptr;
    lumio::FrameStages* stages = player != nullptr ? player->stages() : nullptr;
    return stages != nullptr && stages->requestSoftKeyboard(*node);
}

// A text field edits rich text once it reads its text as markup.
bool InteractiveObject__isRichTextEditor(MethodEnv* /*env*/, ScriptObject* self) {
    auto* field = dynamic_cast<TextFieldObject*>(self);
    return field != nullptr && field->engine().hasFlag(lumio::classic::RichEdit::kHtml);
}

// The link under the event's stage position in the text field the edit commands act on; null when
// there is none.
String* InteractiveObject__getTextLinkAtMouse(MethodEnv* env, ScriptObject* /*self*/, Atom event) {
    TextFieldObject* field = editCommandTarget(interactivePlayer(env));
    if (field == nullptr || field->node() == nullptr || !isObjectAtom(event)) return nullptr;
    Toplevel& toplevel = *env->toplevel();
    VmCore& core = *env->core();
    const double stageX = core.atomToNumber(toplevel.getPublicProperty(event, core.internStringLatin1("stageX")));
    const double stageY = core.atomToNumber(toplevel.getPublicProperty(event, core.internStringLatin1("stageY")));
    const lumio::SPOINT local = lumio::node_geometry::stageToLocal(
        *field->node(), {static_cast<int32_t>(stageX * 20), static_cast<int32_t>(stageY * 20)});
    const std::string link = field->engine().linkAtPoint(local.x / 20, local.y / 20.0);
    if (link.empty()) return nullptr;
    return core.newStringUTF8(link.data(), static_cast<int32_t>(link.size()));
}

bool InteractiveObject__textCanCut(MethodEnv* env, ScriptObject* /*self*/) { return editCommandEnabled(env, "Cut"); }
bool InteractiveObject__textCanCopy(MethodEnv* env, ScriptObject* /*self*/) { return editCommandEnabled(env, "Copy"); }
bool InteractiveObject__textCanPaste(MethodEnv* env, ScriptObject* /*self*/) {
    return editCommandEnabled(env, "Paste");
}
bool InteractiveObject__textCanClear(MethodEnv* env, ScriptObject* /*self*/) {
    return editCommandEnabled(env, "Clear");
}

// The player keeps no context-menu owner of its own yet: the menu is shown by the script half.
void InteractiveObject__setContextMenuOwner(MethodEnv* /*env*/, ScriptObject* /*self*/) {}

// The caption of an edit command from the engine's interface texts; "" for a key they lack.
String* InteractiveObject__getEditString(MethodEnv* env, ScriptObject* /*self*/, String* key) {
    VmCore& core = *env->core();
    if (key == nullptr) return core.newStringLatin1("");
    const StringUtf8Buffer utf8(key);
    const std::string& text = lumio::ContentUIStrings::shared().lookup(
        core, std::string_view(utf8.data(), static_cast<std::size_t>(utf8.length())));
    return core.newStringUTF8(text.data(), static_cast<int32_t>(text.size()));
}

// One of the five edit commands runs on the runtime's NativeApplication; anything else does nothing.
void InteractiveObject__doCommand(MethodEnv* env, ScriptObject* /*self*/, String* command) {
    lumio::PlayerVmCore* core = interactiveCore(env);
    if (core == nullptr || command == nullptr) return;
    ScriptObject* application = core->eventHost().nativeApplication();
    String* interned = core->internString(command);
    for (const char* name : kInteractiveEditCommands) {
        String* method = core->internStringLatin1(name);
        if (method != interned) continue;
        if (application != nullptr) (void)env->toplevel()->callPublicMethod(application->toAtom(), method);
        return;
    }
}

}  // namespace vexcore
