// The native object and natives of lumio.display::Bitmap: the BitmapData it shows through a bitmap
// character of its node, how that is drawn (pixel snapping, smoothing), and the node's redraw when
// the pixels change.
#include "api_constants.h"
#include "api_glue.h"
#include "display/list/SObject.h"
#include "display/list/SObjectFlags.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/display/BitmapObjectCharacter.h"
#include "player/movie/display/CharacterBitmaps.h"
#include "api/display/BitmapObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "render/bitmap/BitmapRef.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

constexpr lumio::native::EnumEntry kPixelSnappingNames[] = {
    {api_constants::PixelSnapping::NEVER, static_cast<int32_t>(lumio::PixelSnapping::Never)},
    {api_constants::PixelSnapping::ALWAYS, static_cast<int32_t>(lumio::PixelSnapping::Always)},
    {api_constants::PixelSnapping::AUTO, static_cast<int32_t>(lumio::PixelSnapping::Auto)},
    {nullptr, 0},
};

void markBitmapNodeChanged(lumio::SObject* node) {
    if (node != nullptr) node->invalidate(lumio::bits(lumio::SObjectFlag::Dirty));
}

BitmapDataObject* bitmapDataValue(Atom value) {
    return isObjectAtom(value) ? BitmapDataObject::fromObject(atomObject(value)) : nullptr;
}

bool isBitmapCharacter(const lumio::CharacterRecord& character) {
    return character.kind == lumio::CharacterKind::Bitmap || character.kind == lumio::CharacterKind::BitmapObject;
}

// A bitmap the timeline placed shows its character's pixels: through the BitmapData class bound to
// the character when there is one (its constructor takes the character's image), else through a
// plain BitmapData. A node of another kind cannot be a Bitmap's: TypeError 2079, the two unbound.
BitmapDataObject* placedBitmapData(MethodEnv* env, BitmapObject* self) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    auto* toplevel = &lumio::native::playerToplevel(*env->toplevel());
    const lumio::SObject* node = self->node();
    const lumio::CharacterRecord* character = node != nullptr ? node->character() : nullptr;
    if (character == nullptr || !isBitmapCharacter(*character)) {
        self->unbindNode();
        toplevel->throwTypeError(lumio::playerError(lumio::PlayerError::ClassesDerivedBitmapAssociated));
    }
    ClassClosure* bitmapDataClass = core.apiClasses().get(lumio::ApiClass::BitmapData);
    ClassClosure* boundClass = toplevel->findClassForCharacter(*character);
    if (boundClass != nullptr && boundClass->instanceTraits()->isSubtypeOf(bitmapDataClass->instanceTraits())) {
        Atom arguments[3] = {boundClass->toAtom(), core.intToAtom(1), core.intToAtom(1)};
        return bitmapDataValue(boundClass->construct(2, arguments));
    }
    std::shared_ptr<lumio::NativeBitmapData> pixels = lumio::characterBitmapCopy(*character);
    if (pixels == nullptr) pixels = std::make_shared<lumio::NativeBitmapData>();
    return BitmapDataObject::createWithNative(core, std::move(pixels));
}

// A Bitmap made by script whose class (or a base class) is bound to a movie's bitmap character
// shows that character's pixels; null when no bitmap character is bound. Pixels that cannot be had,
// or a movie that is shutting down, give Error 1000.
BitmapDataObject* boundBitmapData(MethodEnv* env, BitmapObject* self) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    auto* toplevel = &lumio::native::playerToplevel(*env->toplevel());
    const lumio::CharacterRecord* character =
        toplevel->findCharacterForClass(self->traits(), static_cast<int32_t>(lumio::CharacterKind::Bitmap));
    if (character == nullptr) return nullptr;
    std::shared_ptr<lumio::NativeBitmapData> pixels = lumio::characterBitmapCopy(*character);
    const bool movieStopped = character->movie == nullptr || character->movie->status() != lumio::LoadStatus::Ok;
    if (pixels == nullptr || !pixels->isValid() || movieStopped) toplevel->throwError(ErrorId::OutOfMemory);
    return BitmapDataObject::createWithNative(core, std::move(pixels));
}

}  // namespace

BitmapObject::BitmapObject(DispatchTable* vtable, ScriptObject* delegate) : DisplayObjectObject(vtable, delegate) {}

// The node holds this object while it shows the character, so the character outlives the node's use.
BitmapObject::~BitmapObject() = default;

ScriptObject* BitmapObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) BitmapObject(instances, classObject->prototypePtr());
}

bool BitmapObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) bitmapData_.trace(gc);
    return DisplayObjectObject::trace(gc, cursor);
}

lumio::BitmapRef* BitmapObject::shown() const { return character_ != nullptr ? character_->bitmap.get() : nullptr; }

void BitmapObject::assignBitmapData(Toplevel& toplevel, BitmapDataObject* bitmapData) {
    // The value is kept even when it is refused below.
    bitmapData_ = bitmapData;
    if (bitmapData != nullptr && bitmapData->native() == nullptr) {
        toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidBitmapData));
    }
    std::shared_ptr<lumio::NativeBitmapData> native = bitmapData != nullptr ? bitmapData->native() : nullptr;
    if (character_ == nullptr) {
        character_ = std::make_unique<lumio::CharacterRecord>();
        character_->movie = lumio::native::scriptPlayer(toplevel);
    }
    // A new reference draws with the defaults again.
    lumio::showBitmapInCharacter(*character_, std::move(native), static_cast<lumio::BitmapListener*>(this));
    if (lumio::SObject* shownBy = node()) {
        shownBy->setCharacter(character_.get(), static_cast<int32_t>(lumio::CharacterKind::BitmapObject));
        markBitmapNodeChanged(shownBy);
    }
}

void BitmapObject::bitmapChanged(const lumio::SRECT& /*rect*/) { markBitmapNodeChanged(node()); }

// ---- lumio.display::Bitmap ----------------------------------------------------------------------------------

// The character's pixels come first; a BitmapData argument then replaces them.
void Bitmap_ctor(MethodEnv* env, BitmapObject* self, Atom bitmapData, String* pixelSnapping, bool smoothing) {
    const bool placed = (self->displayFlags() & DisplayObjectObject::kPlacedByTimeline) != 0;
    if (BitmapDataObject* shownFirst = placed ? placedBitmapData(env, self) : boundBitmapData(env, self)) {
        self->assignBitmapData(*env->toplevel(), shownFirst);
    }
    BitmapDataObject* pixels = bitmapDataValue(bitmapData);
    if (pixels != nullptr || self->bitmapData() == nullptr) self->assignBitmapData(*env->toplevel(), pixels);
    Bitmap_set_pixelSnapping(env, self, pixelSnapping);
    Bitmap_set_smoothing(env, self, smoothing);
}

Atom Bitmap_get_bitmapData(MethodEnv* /*env*/, BitmapObject* self) {
    return self->bitmapData() != nullptr ? self->bitmapData()->toAtom() : kNullObjectAtom;
}

void Bitmap_set_bitmapData(MethodEnv* env, BitmapObject* self, Atom bitmapData) {
    self->assignBitmapData(*env->toplevel(), bitmapDataValue(bitmapData));
}

String* Bitmap_get_pixelSnapping(MethodEnv* env, BitmapObject* self) {
    const lumio::BitmapRef* shown = self->shown();
    if (shown == nullptr) return nullptr;
    return lumio::native::enumNameForValue(*env->toplevel(), kPixelSnappingNames, "pixelSnapping",
                                           static_cast<int32_t>(shown->pixelSnapping));
}

void Bitmap_set_pixelSnapping(MethodEnv* env, BitmapObject* self, String* value) {
    const int32_t snapping =
        lumio::native::checkEnumValue(*env->toplevel(), kPixelSnappingNames, "pixelSnapping", value);
    lumio::BitmapRef* shown = self->shown();
    if (shown == nullptr || static_cast<int32_t>(shown->pixelSnapping) == snapping) return;
    shown->pixelSnapping = static_cast<lumio::PixelSnapping>(snapping);
    markBitmapNodeChanged(self->node());
}

bool Bitmap_get_smoothing(MethodEnv* /*env*/, BitmapObject* self) {
    const lumio::BitmapRef* shown = self->shown();
    return shown != nullptr && shown->smoothing;
}

void Bitmap_set_smoothing(MethodEnv* /*env*/, BitmapObject* self, bool value) {
    lumio::BitmapRef* shown = self->shown();
    if (shown == nullptr || shown->smoothing == value) return;
    shown->smoothing = value;
    markBitmapNodeChanged(self->node());
}

}  // namespace vexcore
