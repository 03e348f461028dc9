// The natives of lumio.text::StageText over its host text control.
#include <array>
#include <optional>
#include <string>

#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "player/vm/BitmapDataArguments.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "player/vm/StageObject.h"
#include "services/views/StageTextObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

lumio::CorePlayer* stageTextPlayer(MethodEnv* env) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    return core != nullptr ? core->owner().player() : nullptr;
}

std::u16string stageTextUnits(const String* text) {
    std::u16string units;
    if (text == nullptr) return units;
    units.reserve(static_cast<size_t>(text->length()));
    for (int32_t i = 0; i < text->length(); ++i) units.push_back(text->codeUnitAt(i));
    return units;
}

std::string stageTextUtf8(const String* text) {
    std::string out;
    const std::u16string units = stageTextUnits(text);
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t code = units[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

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

// The script half tests the disposed state before it calls any of these.
lumio::StageTextHost& stageTextHost(StageTextObject* self) { return *self->host(); }

}  // namespace

ScriptObject* StageTextObject::createInstance(ClassClosure* classObject) {
    // StageText belongs to the main player only (IllegalOperationError 3731 in a worker).
    if (dynamic_cast<lumio::PlayerVmCore*>(classObject->core()) != nullptr) {
        lumio::native::checkMainPlayerOnly(static_cast<Toplevel&>(classObject->toplevel()));
    }
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) StageTextObject(instances, classObject->prototypePtr());
}

ClassClosure* StageText_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &StageTextObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

void StageText_createHost(MethodEnv* env, StageTextObject* self, bool multiline) {
    lumio::CorePlayer* player = stageTextPlayer(env);
    const int32_t version = player != nullptr ? player->contentVersion() : 0;
    // Content from version 14 refuses any change past maxChars; from 15 a single line selects all.
    const lumio::StageTextHost::Rules rules{version >= 14 || player == nullptr, version >= 15 || player == nullptr};
    self->setHost(std::make_unique<lumio::StageTextHost>(player, *self, multiline, rules));
}

void StageText_destroyHost(MethodEnv* /*env*/, StageTextObject* self) { self->setHost(nullptr); }

int32_t StageText_get_contentVersion(MethodEnv* env, StageTextObject* /*self*/) {
    lumio::CorePlayer* player = stageTextPlayer(env);
    return player != nullptr ? player->contentVersion() : 255;
}

int32_t StageText_get_apiVersion(MethodEnv* env, StageTextObject* /*self*/) {
    lumio::CorePlayer* player = stageTextPlayer(env);
    return player != nullptr ? player->apiVersion : lumio::CorePlayer::kInitialApiVersion;
}

String* StageText_get_hostText(MethodEnv* env, StageTextObject* self) {
    const std::u16string& text = stageTextHost(self).text();
    return env->core()->newStringUTF16(text.data(), static_cast<int32_t>(text.size()));
}

void StageText_set_hostText(MethodEnv* /*env*/, StageTextObject* self, String* value) {
    stageTextHost(self).setText(stageTextUnits(value));
}

bool StageText_get_hostEditable(MethodEnv* /*env*/, StageTextObject* self) { return stageTextHost(self).editable(); }

void StageText_hostSetEditable(MethodEnv* /*env*/, StageTextObject* self, bool value) {
    stageTextHost(self).setEditable(value);
}

bool StageText_get_hostPassword(MethodEnv* /*env*/, StageTextObject* self) { return stageTextHost(self).secure(); }

void StageText_set_hostPassword(MethodEnv* /*env*/, StageTextObject* self, bool value) {
    stageTextHost(self).setSecure(value);
}

void StageText_hostSetLimits(MethodEnv* /*env*/, StageTextObject* self, uint32_t maxChars, String* restrict) {
    std::optional<std::u16string> units;
    if (restrict != nullptr) units = stageTextUnits(restrict);
    stageTextHost(self).setLimits(maxChars, units ? std::optional<std::u16string_view>(*units) : std::nullopt);
}

int32_t StageText_get_hostSelectionAnchor(MethodEnv* /*env*/, StageTextObject* self) {
    return stageTextHost(self).selectionAnchor();
}

int32_t StageText_get_hostSelectionActive(MethodEnv* /*env*/, StageTextObject* self) {
    return stageTextHost(self).selectionActive();
}

void StageText_hostSelect(MethodEnv* /*env*/, StageTextObject* self, int32_t anchor, int32_t active) {
    stageTextHost(self).setSelection(anchor, active);
}

bool StageText_get_hostEditing(MethodEnv* /*env*/, StageTextObject* self) { return stageTextHost(self).editing(); }

void StageText_hostBeginEditing(MethodEnv* /*env*/, StageTextObject* self) { stageTextHost(self).beginEditing(); }

void StageText_hostEndEditing(MethodEnv* /*env*/, StageTextObject* self) { stageTextHost(self).endEditing(); }

void StageText_hostSetKeyboardRect(MethodEnv* env, StageTextObject* /*self*/, Atom stage, bool shown) {
    auto* stageObject = dynamic_cast<StageObject*>(atomObject(stage));
    if (stageObject == nullptr) return;
    lumio::CorePlayer* player = stageTextPlayer(env);
    const std::array<int32_t, 4> area =
        shown && player != nullptr ? player->softKeyboardArea() : std::array<int32_t, 4>{};
    stageObject->softKeyboardRect = lumio::native::newRectangle(*env->toplevel(), area[0], area[1], area[2], area[3]);
}

void StageText_hostPlace(MethodEnv* /*env*/, StageTextObject* self, bool shown, double x, double y, double width,
                         double height, String* family, int32_t size, uint32_t color, bool bold, bool italic,
                         int32_t align) {
    stageTextHost(self).place(shown, x, y, width, height, stageTextLook(family, size, color, bold, italic, align));
}

void StageText_hostDraw(MethodEnv* env, StageTextObject* self, Atom bitmap, double scale, String* family, int32_t size,
                        uint32_t color, bool bold, bool italic, int32_t align) {
    lumio::NativeBitmapData& pixels = lumio::bitmap_arguments::bitmap(env, bitmap, "bitmap");
    (void)stageTextHost(self).draw(pixels, scale, stageTextLook(family, size, color, bold, italic, align));
}

}  // namespace vexcore
