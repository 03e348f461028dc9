// The native members of lumio.display::DisplayObject and the node binding of DisplayObjectObject.
#include "api_glue.h"
#include "display/list/SObject.h"
#include "net/security/SecurityContext.h"
#include "api/events/DisplayAccess.h"
#include "player/movie/CharacterRecord.h"
#include "api/display/DisplayNativeErrors.h"
#include "api/display/DisplayObjectObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/ShapeObject.h"
#include "api/display/SimpleButtonObject.h"
#include "api/display/SpriteObject.h"
#include "api/text/TextFieldObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Gives script its view of a display object by translating between atoms and the node the object
// is bound to. DisplayObject_bindNode settles that binding, and the tree members then read it
// through node(), answering null or doing nothing when there is none. Links from node to node are
// turned back into script objects here, which yields null for a node that shows no object of this
// kind. metaData and accessibilityProperties live on the object itself and need no node. The
// transform members hold no logic: they pass a property id to the position, scale or boolean path
// of DisplayObjectObject.
DisplayObjectObject* displayObjectOfNode(const lumio::SObject* node) { return DisplayObjectObject::ofNode(node); }

}  // namespace

// An object without the node the timeline constructed it for (taken at its allocation) gets a node of
// its own.
void DisplayObject_bindNode(MethodEnv* env, DisplayObjectObject* self) {
    // Under any other kind of core there are no player classes or nodes to bind to, so the object
    // is left as it is.
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    if (core == nullptr) return;
    // The flag is set ahead of the early return below because a clip placed by the timeline
    // already has its node by now and would otherwise miss it. Subclasses of MovieClip get it too.
    if (self->traits()->isSubtypeOf(core->apiClasses().get(lumio::ApiClass::MovieClip)->instanceTraits())) {
        self->setDisplayFlag(DisplayObjectObject::kIsMovieClip, true);
    }
    if (self->node() != nullptr) return;
    // A class bound to a character (or derived from one) shows that character. Other sprites and
    // buttons stand on the placeholder sprite of the running code's movie (the toplevel's, for engine
    // code), which a button's construction exchanges for the button placeholder, text fields on its
    // placeholder edit text and shapes on its script shape, one for all: so the pointer's, the focus's
    // and the keys' rules take them for sprites, buttons and text fields, and the renderers find a
    // shape. Other objects have no character.
    auto* toplevel = &lumio::native::playerToplevel(*env->toplevel());
    // The lookup goes by the object's own class and accepts a character of any kind, so the class
    // alone decides what is shown. A null result means that no character was found for it.
    lumio::CharacterRecord* character =
        toplevel->findCharacterForClass(self->traits(), lumio::ToplevelMovieList::kAnyKind);
    // Stays null when a character was found or the object needs no placeholder; only the
    // placeholder case below looks for a movie.
    lumio::ScriptPlayer* movie = nullptr;
    const bool textField = dynamic_cast<TextFieldObject*>(self) != nullptr;
    const bool shape = dynamic_cast<ShapeObject*>(self) != nullptr;
    // These four sorts need a character to stand on; an object of any other sort is created with
    // neither character nor movie.
    const bool standsOnPlaceholder = SpriteObject::fromObject(self) != nullptr ||
                                     dynamic_cast<SimpleButtonObject*>(self) != nullptr || textField || shape;
    if (character == nullptr && standsOnPlaceholder) {
        // The movie of the running code wins over the toplevel's, so an object made by a loaded
        // movie's code gets its placeholder from that movie. The toplevel's movie is used when
        // there is no player code context or the context has no movie.
        const auto* context = dynamic_cast<const lumio::PlayerCodeContext*>(core->codeContext());
        movie = context != nullptr && context->movie() != nullptr ? context->movie() : toplevel->movie();
    }
    // Buttons have no case of their own and start out as Sprite, like sprites do. The kind is
    // worked out even when a character was found.
    const lumio::CharacterKind placeholderKind = textField ? lumio::CharacterKind::EditText
                                                 : shape   ? lumio::CharacterKind::Shape
                                                           : lumio::CharacterKind::Sprite;
    (void)core->createNativeDisplayObject(*self, character, movie, placeholderKind);
}

// ---- The object's place in the tree ---------------------------------------------------------------------

String* DisplayObject_get_name(MethodEnv* env, DisplayObjectObject* self) {
    const lumio::SObject* node = self->node();
    // Without a node there is no stored name, and script reads null, which differs from the empty
    // string of a node whose name is empty.
    if (node == nullptr) return nullptr;
    return env->core()->newStringUTF8(node->name.c_str(), static_cast<int32_t>(node->name.size()));
}

// The order of the checks decides what script sees: a null name raises an error even without a
// node, then a missing node makes the call do nothing, and only then is an object placed by the
// timeline refused.
void DisplayObject_set_name(MethodEnv* env, DisplayObjectObject* self, String* name) {
    if (name == nullptr) lumio::display_errors::nullParameter(*env->toplevel(), "name");
    lumio::SObject* node = self->node();
    if (node == nullptr) return;
    // The timeline finds its objects by name: one it placed keeps the name it was given.
    if ((self->displayFlags() & DisplayObjectObject::kPlacedByTimeline) != 0) {
        auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
        core.throwFormattedError(*core.apiClasses().get(lumio::ApiClass::IllegalOperationError),
                                 static_cast<int32_t>(lumio::PlayerError::NamePropertyTimelinePlaced));
    }
    // The view below borrows the bytes of this buffer, so the buffer must stay alive until the
    // name has been compared and copied.
    const StringUtf8Buffer utf8(name);
    const std::string_view text(utf8.data(), static_cast<std::size_t>(utf8.length()));
    // Setting the name it already has leaves the stored string untouched.
    if (node->name != text) node->name = text;
}

// The parent container. A parent in content the caller may not script raises SecurityError 2047
// ("parent"); the stage is every child's to reach.
Atom DisplayObject_get_parent(MethodEnv* env, DisplayObjectObject* self) {
    const lumio::SObject* node = self->node();
    lumio::SObject* parentNode = node != nullptr ? node->parent() : nullptr;
    // The parent node may exist and still have no display object, for instance when it shows a
    // legacy script object; script then reads null, as it does for an object without a parent.
    DisplayObjectObject* parent = displayObjectOfNode(parentNode);
    if (parent == nullptr) return kNullObjectAtom;
    // The check needs an actual parent, so it follows the null test, and it must come before the
    // return so that a refused caller never receives the object.
    lumio::display_errors::requireScriptableOwner(env, parent, "parent");
    return parent->toAtom();
}

// The nearest ancestor (or the object itself) that is the root of a movie's main timeline or of a
// loaded movie; a root in content the caller may not script raises SecurityError 2047 ("root").
Atom DisplayObject_get_root(MethodEnv* env, DisplayObjectObject* self) {
    // The walk starts at the object's own node, so a root answers with itself. An object that is
    // not below a root, or has no node, gives null and skips the access check.
    DisplayObjectObject* root = self->timelineRoot();
    if (root == nullptr) return kNullObjectAtom;
    lumio::display_errors::requireScriptableOwner(env, root, "root");
    return root->toAtom();
}

Atom DisplayObject_get_stage(MethodEnv* env, DisplayObjectObject* self) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    // The stage is found by the event host's display access, not by walking parents here. A host
    // without one gives null, the same answer as for an object that is on no stage.
    lumio::DisplayAccess* display = core.eventHost().display();
    ScriptObject* stage = display != nullptr ? display->stageOf(self) : nullptr;
    return stage != nullptr ? stage->toAtom() : kNullObjectAtom;
}

Atom DisplayObject_get_mask(MethodEnv* /*env*/, DisplayObjectObject* self) {
    const lumio::SObject* node = self->node();
    // A node that is itself a mask answers null before its partner is looked at, so the pair is
    // reported from the masked side only: if B masks A, A.mask is B and B.mask is null.
    if (node == nullptr || node->has(lumio::SObjectFlag::IsMask)) return kNullObjectAtom;
    DisplayObjectObject* mask = displayObjectOfNode(node->maskPartner());
    return mask != nullptr ? mask->toAtom() : kNullObjectAtom;
}

void DisplayObject_set_mask(MethodEnv* /*env*/, DisplayObjectObject* self, Atom value) {
    lumio::SObject* node = self->node();
    if (node == nullptr) return;
    // A null, a non-object or an object that is not a display object ends up as a null mask, which
    // goes to setMask like any other value and raises no error. A display object without a node
    // counts as null too.
    DisplayObjectObject* mask = isObjectAtom(value) ? DisplayObjectObject::fromObject(atomObject(value)) : nullptr;
    (void)node->setMask(mask != nullptr ? mask->node() : nullptr);
}

// ---- Values kept beside the node ------------------------------------------------------------------------

Atom DisplayObject_get_metaData(MethodEnv* /*env*/, DisplayObjectObject* self) {
    // Reads null until a value has been stored.
    return self->metaData() != nullptr ? self->metaData()->toAtom() : kNullObjectAtom;
}

void DisplayObject_set_metaData(MethodEnv* env, DisplayObjectObject* self, Atom value) {
    // Null is refused with a TypeError along with numbers, strings and other non-objects, so once
    // an object is stored this setter can replace it but not clear it.
    if (!isObjectAtom(value) || isNullAtom(value)) {
        lumio::display_errors::invalidParameter(*env->toplevel(), BuiltinClassId::TypeError);
    }
    self->setMetaData(atomObject(value));
}

Atom DisplayObject_get_accessibilityProperties(MethodEnv* /*env*/, DisplayObjectObject* self) {
    // kNoAtom marks a value that was never set. It is an internal state, so script is given null
    // in its place.
    const Atom value = self->accessibilityProperties();
    return value == kNoAtom ? kNullObjectAtom : value;
}

void DisplayObject_set_accessibilityProperties(MethodEnv* /*env*/, DisplayObjectObject* self, Atom value) {
    // The atom is stored as given, with no check of its type, and the getter hands the same atom
    // back.
    self->setAccessibilityProperties(value);
}

// ---- Transform properties, through the property paths -----------------------------------------------------

bool DisplayObject_get_visible(MethodEnv*, DisplayObjectObject* self) {
    // Visibility is the one property here that takes the boolean path.
    return self->getBooleanProperty(DisplayObjectObject::kVisible);
}
void DisplayObject_set_visible(MethodEnv*, DisplayObjectObject* self, bool value) {
    // Hiding the object can do more than stop it being drawn: the property setter also takes the
    // focus off the node when its player has stages.
    self->setBooleanProperty(DisplayObjectObject::kVisible, value);
}

// The position path works in pixels for places and sizes and in degrees for angles. A getter and
// its setter must pass the same id, since the id is all that tells the path which property is
// meant.
double DisplayObject_get_x(MethodEnv*, DisplayObjectObject* self) {
    return self->getPositionProperty(DisplayObjectObject::kX);
}
void DisplayObject_set_x(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setPositionProperty(DisplayObjectObject::kX, value);
}
double DisplayObject_get_y(MethodEnv*, DisplayObjectObject* self) {
    return self->getPositionProperty(DisplayObjectObject::kY);
}
void DisplayObject_set_y(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setPositionProperty(DisplayObjectObject::kY, value);
}
// z has its own id, 22, apart from x and y at 0 and 1.
double DisplayObject_get_z(MethodEnv*, DisplayObjectObject* self) {
    return self->getPositionProperty(DisplayObjectObject::kZ);
}
void DisplayObject_set_z(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setPositionProperty(DisplayObjectObject::kZ, value);
}
double DisplayObject_get_width(MethodEnv*, DisplayObjectObject* self) {
    return self->getPositionProperty(DisplayObjectObject::kWidth);
}
// Width and height are set in pixels through the position path, unlike scaleX and scaleY, which
// take factors.
void DisplayObject_set_width(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setPositionProperty(DisplayObjectObject::kWidth, value);
}
double DisplayObject_get_height(MethodEnv*, DisplayObjectObject* self) {
    return self->getPositionProperty(DisplayObjectObject::kHeight);
}
void DisplayObject_set_height(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setPositionProperty(DisplayObjectObject::kHeight, value);
}
// rotation and rotationZ are separate ids, 10 and 25, both in degrees; neither native forwards to
// the other.
double DisplayObject_get_rotation(MethodEnv*, DisplayObjectObject* self) {
    return self->getPositionProperty(DisplayObjectObject::kRotation);
}
void DisplayObject_set_rotation(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setPositionProperty(DisplayObjectObject::kRotation, value);
}
double DisplayObject_get_rotationX(MethodEnv*, DisplayObjectObject* self) {
    return self->getPositionProperty(DisplayObjectObject::kRotationX);
}
void DisplayObject_set_rotationX(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setPositionProperty(DisplayObjectObject::kRotationX, value);
}
double DisplayObject_get_rotationY(MethodEnv*, DisplayObjectObject* self) {
    return self->getPositionProperty(DisplayObjectObject::kRotationY);
}
void DisplayObject_set_rotationY(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setPositionProperty(DisplayObjectObject::kRotationY, value);
}
double DisplayObject_get_rotationZ(MethodEnv*, DisplayObjectObject* self) {
    return self->getPositionProperty(DisplayObjectObject::kRotationZ);
}
void DisplayObject_set_rotationZ(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setPositionProperty(DisplayObjectObject::kRotationZ, value);
}
// The scale path takes factors, not percent: 1.0 is full size and 0.5 is half. Sending a scale
// through the position path would mix up the units.
double DisplayObject_get_scaleX(MethodEnv*, DisplayObjectObject* self) {
    return self->getScaleProperty(DisplayObjectObject::kScaleX);
}
void DisplayObject_set_scaleX(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setScaleProperty(DisplayObjectObject::kScaleX, value);
}
double DisplayObject_get_scaleY(MethodEnv*, DisplayObjectObject* self) {
    return self->getScaleProperty(DisplayObjectObject::kScaleY);
}
void DisplayObject_set_scaleY(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setScaleProperty(DisplayObjectObject::kScaleY, value);
}
double DisplayObject_get_scaleZ(MethodEnv*, DisplayObjectObject* self) {
    return self->getScaleProperty(DisplayObjectObject::kScaleZ);
}
void DisplayObject_set_scaleZ(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setScaleProperty(DisplayObjectObject::kScaleZ, value);
}
// Alpha is a factor like the scales and so shares their path: 0.5 means 50 percent.
double DisplayObject_get_alpha(MethodEnv*, DisplayObjectObject* self) {
    return self->getScaleProperty(DisplayObjectObject::kAlpha);
}
void DisplayObject_set_alpha(MethodEnv*, DisplayObjectObject* self, double value) {
    self->setScaleProperty(DisplayObjectObject::kAlpha, value);
}

// The pointer position can only be read; mouseX and mouseY have no setters. It comes through the
// position path, in pixels.
double DisplayObject_get_mouseX(MethodEnv*, DisplayObjectObject* self) {
    return self->getPositionProperty(DisplayObjectObject::kMouseX);
}
double DisplayObject_get_mouseY(MethodEnv*, DisplayObjectObject* self) {
    return self->getPositionProperty(DisplayObjectObject::kMouseY);
}

}  // namespace vexcore
