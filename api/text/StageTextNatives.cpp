// The natives of lumio.text::StageText over its host text control.
#include <array>
#include <optional>
#include <string>
#include <type_traits>

#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "api/display/BitmapDataArguments.h"
#include "player/vm/MainPlayerClasses.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/display/StageObject.h"
#include "api/text/StageTextObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Either step can come up empty: the cast gives null when the core is not a PlayerVmCore, and the
// owner may have no player. Callers must test the result, and each picks its own fallback.
lumio::CorePlayer* stageTextPlayer(MethodEnv* env) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    return core != nullptr ? core->owner().player() : nullptr;
}

// Copies code units one by one, so surrogates pass through unchanged. Null and an empty string
// both give an empty result, so a caller that must tell them apart, as StageText_hostSetLimits
// does, has to test for null first.
std::u16string stageTextUnits(const String* text) {
    std::u16string units;
    if (text == nullptr) return units;
    units.reserve(static_cast<size_t>(text->length()));
    for (int32_t i = 0; i < text->length(); ++i) units.push_back(text->codeUnitAt(i));
    return units;
}

// The bytes are copied out because the buffer ends with this function. Passing the length keeps a
// zero character in the middle of the text from cutting it short.
std::string stageTextUtf8(const String* text) {
    const StringUtf8Buffer utf8(text);
    return {utf8.data(), static_cast<size_t>(utf8.length())};
}

// Shared by StageText_hostPlace and StageText_hostDraw, so that a field on screen and a field
// drawn into a bitmap get their look from the same mapping. Size and align are passed on
// unchecked.
lumio::StageTextLook stageTextLook(const String* family, int32_t size, uint32_t color, bool bold, bool italic,
                                   int32_t align) {
    lumio::StageTextLook look;
    look.fontFamily = stageTextUtf8(family);
    look.fontSize = size;
    look.color = color;
    look.bold = bold;
    look.italic = italic;
    look.align = align;
    return look;
}

// Runs an action on the field's host control. A listener may dispose the field between the script half's
// test of the disposed state and the call: with no host left the action is skipped and the empty value answered.
template <typename Action>
auto onStageTextHost(StageTextObject* self, Action action) -> std::invoke_result_t<Action, lumio::StageTextHost&> {
    using Result = std::invoke_result_t<Action, lumio::StageTextHost&>;
    // The pointer is fetched anew for each action and must not be kept across calls, since setHost
    // may have destroyed the control in between. Result() also compiles for actions that return
    // nothing.
    lumio::StageTextHost* host = self->host();
    if (host == nullptr) return Result();
    return action(*host);
}

}  // namespace

ScriptObject* StageTextObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) StageTextObject(instances, classObject->prototypePtr());
}

// StageText belongs to the main player only (IllegalOperationError 3731 in a worker).
ClassClosure* StageText_createClass(DispatchTable* classTable) {
    return createMainPlayerClass<&StageTextObject::createInstance>(classTable);
}

// Also serves as a replacement: setHost destroys any control the object still has before it stores
// the new one.
void StageText_createHost(MethodEnv* env, StageTextObject* self, bool multiline) {
    lumio::CorePlayer* player = stageTextPlayer(env);
    // The 0 used without a player does not mean old content, because both rules below also test
    // for a missing player. Version 13 gives {false, false}, 14 gives {true, false}, 15 gives
    // {true, true}, and no player gives {true, true}.
    const int32_t version = player != nullptr ? player->contentVersion() : 0;
    // Content from version 14 refuses any change past maxChars; from 15 a single line selects all.
    const lumio::StageTextHost::Rules rules{version >= 14 || player == nullptr, version >= 15 || player == nullptr};
    // The host keeps company with the object that owns it: it is built with a reference to self
    // and ends with self or at the next setHost. The argument is evaluated first, so the new host
    // exists before an old one is destroyed.
    self->setHost(std::make_unique<lumio::StageTextHost>(player, *self, multiline, rules));
}

// From here on host() is null and the other natives that go through onStageTextHost do nothing and
// answer empty values: empty text, false or 0.
void StageText_destroyHost(MethodEnv* /*env*/, StageTextObject* self) { self->setHost(nullptr); }

// Without a player the answer is 255, above the 14 and 15 that StageText_createHost tests, so both
// places treat a missing player as the newest content.
int32_t StageText_get_contentVersion(MethodEnv* env, StageTextObject* /*self*/) {
    lumio::CorePlayer* player = stageTextPlayer(env);
    return player != nullptr ? player->contentVersion() : 255;
}

int32_t StageText_get_apiVersion(MethodEnv* env, StageTextObject* /*self*/) {
    lumio::CorePlayer* player = stageTextPlayer(env);
    return player != nullptr ? player->apiVersion : lumio::CorePlayer::kInitialApiVersion;
}

String* StageText_get_hostText(MethodEnv* env, StageTextObject* self) {
    // The text is a copy of its own, so creating the script string below no longer depends on the
    // host. A disposed field answers an empty string, not null.
    const std::u16string text = onStageTextHost(self, [](auto& host) { return host.text(); });
    return env->core()->newStringUTF16(text.data(), static_cast<int32_t>(text.size()));
}

// A null value clears the text, since stageTextUnits turns it into an empty string.
void StageText_set_hostText(MethodEnv* /*env*/, StageTextObject* self, String* value) {
    onStageTextHost(self, [&](auto& host) { return host.setText(stageTextUnits(value)); });
}

bool StageText_get_hostEditable(MethodEnv* /*env*/, StageTextObject* self) {
    return onStageTextHost(self, [&](auto& host) { return host.editable(); });
}

void StageText_hostSetEditable(MethodEnv* /*env*/, StageTextObject* self, bool value) {
    onStageTextHost(self, [&](auto& host) { return host.setEditable(value); });
}

bool StageText_get_hostPassword(MethodEnv* /*env*/, StageTextObject* self) {
    return onStageTextHost(self, [&](auto& host) { return host.secure(); });
}

void StageText_set_hostPassword(MethodEnv* /*env*/, StageTextObject* self, bool value) {
    onStageTextHost(self, [&](auto& host) { return host.setSecure(value); });
}

void StageText_hostSetLimits(MethodEnv* /*env*/, StageTextObject* self, uint32_t maxChars, String* restrict) {
    // The optional keeps null apart from an empty string: null reaches setLimits as no value,
    // while "" reaches it as a value with no units in it.
    std::optional<std::u16string> units;
    if (restrict != nullptr) units = stageTextUnits(restrict);
    // The view handed to setLimits points into units, which is why units is declared outside the
    // lambda and must last until the call returns.
    onStageTextHost(self, [&](auto& host) {
        return host.setLimits(maxChars, units ? std::optional<std::u16string_view>(*units) : std::nullopt);
    });
}

// Answers 0 when there is no host, which looks the same as a selection end at the start of the
// text.
int32_t StageText_get_hostSelectionAnchor(MethodEnv* /*env*/, StageTextObject* self) {
    return onStageTextHost(self, [&](auto& host) { return host.selectionAnchor(); });
}

int32_t StageText_get_hostSelectionActive(MethodEnv* /*env*/, StageTextObject* self) {
    return onStageTextHost(self, [&](auto& host) { return host.selectionActive(); });
}

// The two ends go to the host in the order given. Nothing here sorts or limits them, so a
// selection made backwards keeps its direction.
void StageText_hostSelect(MethodEnv* /*env*/, StageTextObject* self, int32_t anchor, int32_t active) {
    onStageTextHost(self, [&](auto& host) { return host.setSelection(anchor, active); });
}

bool StageText_get_hostEditing(MethodEnv* /*env*/, StageTextObject* self) {
    return onStageTextHost(self, [&](auto& host) { return host.editing(); });
}

void StageText_hostBeginEditing(MethodEnv* /*env*/, StageTextObject* self) {
    onStageTextHost(self, [&](auto& host) { return host.beginEditing(); });
}

void StageText_hostEndEditing(MethodEnv* /*env*/, StageTextObject* self) {
    onStageTextHost(self, [&](auto& host) { return host.endEditing(); });
}

// Works on the stage passed in, not on the text field, so it does its work even after the field's
// host is gone.
void StageText_hostSetKeyboardRect(MethodEnv* env, StageTextObject* /*self*/, Atom stage, bool shown) {
    auto* stageObject = dynamic_cast<StageObject*>(atomObject(stage));
    if (stageObject == nullptr) return;
    lumio::CorePlayer* player = stageTextPlayer(env);
    // Hiding the keyboard, or having no player, gives four zeros. The stage then gets an empty
    // rectangle rather than null.
    const std::array<int32_t, 4> area =
        shown && player != nullptr ? player->softKeyboardArea() : std::array<int32_t, 4>{};
    // Each call makes a new Rectangle, so one that a script took earlier keeps its old numbers.
    stageObject->softKeyboardRect = lumio::native::newRectangle(*env->toplevel(), area[0], area[1], area[2], area[3]);
}

void StageText_hostPlace(MethodEnv* /*env*/, StageTextObject* self, bool shown, double x, double y, double width,
                         double height, String* family, int32_t size, uint32_t color, bool bold, bool italic,
                         int32_t align) {
    // Built before the host is looked up, and only borrowed by the lambda. That is enough because
    // onStageTextHost runs the action before it returns.
    const lumio::StageTextLook look = stageTextLook(family, size, color, bold, italic, align);
    onStageTextHost(self, [&](auto& host) { return host.place(shown, x, y, width, height, look); });
}

void StageText_hostDraw(MethodEnv* env, StageTextObject* self, Atom bitmap, double scale, String* family, int32_t size,
                        uint32_t color, bool bold, bool italic, int32_t align) {
    // The bitmap argument is resolved before the host is tested, so its checks apply even to a
    // field that has been disposed.
    lumio::NativeBitmapData& pixels = lumio::bitmap_arguments::bitmap(env, bitmap, "bitmap");
    const lumio::StageTextLook look = stageTextLook(family, size, color, bold, italic, align);
    (void)onStageTextHost(self, [&](auto& host) { return host.draw(pixels, scale, look); });
}

}  // namespace vexcore
