// The native members of lumio.display::Sprite: its drawing, button behaviour, hit area and dragging.
#include <optional>

#include "api_glue.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/LegacyBooleanProperty.h"
#include "display/list/SObject.h"
#include "player/core/ApiClassTable.h"
#include "api/display/GraphicsObject.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/ScriptPointerHost.h"
#include "api/display/SpriteObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

// The far edges are summed as doubles and truncated last, so fractions in the position and the
// size add up: x 0.6 with width 0.6 gives left 0 and right 1 (from 1.2), where truncating each
// part first would give 0 for both.
DragBounds DragBounds::fromRectangle(double x, double y, double width, double height) {
    return {true, saturatingTruncate(x), saturatingTruncate(y), saturatingTruncate(x + width),
            saturatingTruncate(y + height)};
}

}  // namespace lumio

namespace vexcore {

namespace {

// The drag limits of startDrag's bounds argument (a Rectangle, or null for a free drag).
lumio::DragBounds spriteDragBounds(Toplevel& toplevel, Atom bounds) {
    // Anything but an object leaves the default limits, which is how a null bounds argument asks
    // for a free drag.
    if (!isObjectAtom(bounds)) return {};
    VmCore& core = *toplevel.core();
    // The lookup goes by public property name and needs no native Rectangle, so a getter on the
    // object may run script or throw here.
    const auto number = [&](const char* name) {
        return core.atomToNumber(toplevel.getPublicProperty(bounds, core.internStringLatin1(name)));
    };
    return lumio::DragBounds::fromRectangle(number("x"), number("y"), number("width"), number("height"));
}

// Shared by the mouse and touch forms; an empty touchPoint means the drag belongs to no touch
// point.
void spriteStartDrag(MethodEnv* env, SpriteObject& sprite, bool lockCenter, Atom bounds,
                     std::optional<int32_t> touchPoint) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    // The bounds are read before the checks below: errors from reading them surface even when no
    // drag can start, and the node is tested only after any script those reads ran.
    const lumio::DragBounds limits = spriteDragBounds(*env->toplevel(), bounds);
    if (core == nullptr || core->scriptPointerHost() == nullptr || sprite.node() == nullptr) return;
    core->scriptPointerHost()->startDrag(*sprite.node(), lockCenter, limits, touchPoint);
}

// Takes no sprite: the host is told only the touch point, so the call isn't tied to the sprite it
// was made on.
void spriteStopDrag(MethodEnv* env, std::optional<int32_t> touchPoint) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    if (core != nullptr && core->scriptPointerHost() != nullptr) core->scriptPointerHost()->stopDrag(touchPoint);
}

}  // namespace

// The instance table and prototype come from the class passed in, so a subclass created through
// here gets its own traits.
ScriptObject* SpriteObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) SpriteObject(instances, classObject->prototypePtr());
}

// The two members are reported on the first step only, while the base class sees each cursor and
// its result is the one returned. A GCMember added to this class must be traced here too.
bool SpriteObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        graphics_.trace(gc);
        hitArea_.trace(gc);
    }
    return DisplayObjectObject::trace(gc, cursor);
}

bool SpriteObject::defaultTabEnabled() const {
    const bool buttonMode = (displayFlags() & kButtonMode) != 0;
    // Button mode is only the fallback handed to the node's lookup; without a node it is the whole
    // answer.
    return node() != nullptr ? lumio::legacyBooleanOr(*node(), lumio::LegacyBooleanProperty::TabEnabled, buttonMode)
                             : buttonMode;
}

// A sprite's timeline places its first-frame children, and the frame queue constructs their script
// objects, when the sprite's node runs its first frame; nothing is left for the constructor to make.
void Sprite_constructChildren(MethodEnv* /*env*/, SpriteObject* self) {
    self->setDisplayFlag(DisplayObjectObject::kChildrenConstructed, true);
}

// The same Graphics object on every read, drawing into this sprite.
Atom Sprite_get_graphics(MethodEnv* env, SpriteObject* self) {
    // The object is kept in a traced member, which holds it between reads. If creation yields
    // null, the getter answers null and the next read tries again.
    if (self->graphics() == nullptr) self->setGraphics(GraphicsObject::createFor(env->core(), *self));
    return self->graphics() != nullptr ? self->graphics()->toAtom() : kNullObjectAtom;
}

bool Sprite_get_buttonMode(MethodEnv* /*env*/, SpriteObject* self) {
    return (self->displayFlags() & DisplayObjectObject::kButtonMode) != 0;
}

void Sprite_set_buttonMode(MethodEnv* /*env*/, SpriteObject* self, bool value) {
    // defaultTabEnabled reads this same flag, so switching button mode also moves the sprite's
    // tabEnabled default.
    self->setDisplayFlag(DisplayObjectObject::kButtonMode, value);
}

bool Sprite_get_useHandCursor(MethodEnv* /*env*/, SpriteObject* self) {
    // The value lives on the node, not in this object, so a sprite without a node answers the
    // default, true.
    return self->node() == nullptr ||
           lumio::legacyBooleanOr(*self->node(), lumio::LegacyBooleanProperty::UseHandCursor, true);
}

void Sprite_set_useHandCursor(MethodEnv* /*env*/, SpriteObject* self, bool value) {
    if (self->node() != nullptr) lumio::setLegacyBoolean(*self->node(), lumio::LegacyBooleanProperty::UseHandCursor, value);
}

Atom Sprite_get_hitArea(MethodEnv* /*env*/, SpriteObject* self) {
    return self->hitArea() != nullptr ? self->hitArea()->toAtom() : kNullObjectAtom;
}

void Sprite_set_hitArea(MethodEnv* /*env*/, SpriteObject* self, Atom sprite) {
    // Null, or any other non-object value, clears the hit area; atomObject is applied only to an
    // atom known to hold an object.
    self->setHitArea(isObjectAtom(sprite) ? atomObject(sprite) : nullptr);
}

// The script object the player's drag logic last found under this sprite.
Atom Sprite_get_dropTarget(MethodEnv* /*env*/, SpriteObject* self) {
    // The cast is unchecked, so whatever is stored as the node's drop target has to be a
    // ScriptObject.
    auto* target = self->node() != nullptr ? static_cast<ScriptObject*>(self->node()->auxiliary().dropTarget.get())
                                           : nullptr;
    return target != nullptr ? target->toAtom() : kNullObjectAtom;
}

void Sprite_startDrag(MethodEnv* env, SpriteObject* self, bool lockCenter, Atom bounds) {
    // The empty optional, not a number such as 0, marks a mouse drag, so each touch ID stays
    // usable.
    spriteStartDrag(env, *self, lockCenter, bounds, std::nullopt);
}

void Sprite_stopDrag(MethodEnv* env, SpriteObject* /*self*/) { spriteStopDrag(env, std::nullopt); }

void Sprite_startTouchDrag(MethodEnv* env, SpriteObject* self, int32_t touchPointID, bool lockCenter, Atom bounds) {
    // The ID becomes a filled optional, so even touch point 0 differs from the mouse drag of
    // startDrag.
    spriteStartDrag(env, *self, lockCenter, bounds, touchPointID);
}

void Sprite_stopTouchDrag(MethodEnv* env, SpriteObject* /*self*/, int32_t touchPointID) {
    spriteStopDrag(env, touchPointID);
}

}  // namespace vexcore
