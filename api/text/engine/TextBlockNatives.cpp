// The native half of lumio.text.engine::TextBlock: its settings with their checks, and the content
// root, whose elements learn their block.
#include "api_glue.h"
#include "api/display/DisplayNativeErrors.h"
#include "api/text/engine/EastAsianJustifierObject.h"
#include "api/text/engine/GraphicElementObject.h"
#include "api/text/engine/GroupElementObject.h"
#include "api/text/engine/SpaceJustifierObject.h"
#include "api/text/engine/TabStopObject.h"
#include "api/text/engine/TextBlockLines.h"
#include "api/text/engine/TextBlockObject.h"
#include "api/text/engine/TextElementObject.h"
#include "api/text/engine/TextEngineNatives.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::ConstantString;
using lumio::native::ConstantEnumEntry;

// Narrows a player string's id to the int32_t that ConstantEnumEntry rows hold. It is constexpr so
// that both tables below can be constant-initialised.
constexpr int32_t blockConstant(ConstantString id) { return static_cast<int32_t>(id); }

// Each row pairs a player string with the code kept in baselineZero. The closing {0, 0} ends the
// table by its zero constant, not its zero value: the first row has value 0 as well, and
// constantForCode must still match it. Code 3, the field's default, reads back as Roman.
constexpr ConstantEnumEntry kBlockBaselines[] = {{blockConstant(ConstantString::IdeographicTop), 0},
                                                 {blockConstant(ConstantString::IdeographicCenter), 1},
                                                 {blockConstant(ConstantString::IdeographicBottom), 2},
                                                 {blockConstant(ConstantString::Roman), 3},
                                                 {blockConstant(ConstantString::Ascent), 4},
                                                 {blockConstant(ConstantString::Descent), 5},
                                                 {0, 0}};
// The codes run against the angles: Rotate90 is 3 and Rotate270 is 1. Setting Rotate90 stores 3,
// and the getter searches the value column for 3 and finds Rotate90 again, so both directions must
// go through this same table.
constexpr ConstantEnumEntry kLineRotations[] = {{blockConstant(ConstantString::Rotate0), 0},
                                                {blockConstant(ConstantString::Rotate90), 3},
                                                {blockConstant(ConstantString::Rotate180), 2},
                                                {blockConstant(ConstantString::Rotate270), 1},
                                                {0, 0}};

// Any atom that is not an object, such as a number, ends up as nullptr just like null itself.
// Setters that accept null therefore treat such a value as clearing the field.
ScriptObject* blockObjectOrNull(Atom value) { return isNullAtom(value) || !isObjectAtom(value) ? nullptr : atomObject(value); }

Atom blockAtomOrNull(ScriptObject* object) { return object != nullptr ? object->toAtom() : kNullObjectAtom; }

}  // namespace

// The instance table supplies both the dispatch table and the traits passed to the allocation, and
// the class's prototype becomes the delegate.
ScriptObject* TextBlockObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) TextBlockObject(instances, classObject->prototypePtr());
}

// Reports every collected reference the block holds. A GCMember added to TextBlockObject,
// ParagraphGraphic or NestedGroupRun has to be visited here too, or the collector could free an
// object the block still uses.
bool TextBlockObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The block's own members are all visited in the first step; later cursor values only concern
    // the base class.
    if (cursor == 0) {
        baselineFontDescription.trace(gc);
        content.trace(gc);
        textJustifier.trace(gc);
        tabStops.trace(gc);
        firstLine.trace(gc);
        lastLine.trace(gc);
        firstInvalidLine.trace(gc);
        for (ParagraphGraphic& graphic : paragraphGraphics) graphic.element.trace(gc);
        // The runs are owned by unique_ptr and are not collected objects themselves, so the
        // graphics inside them are reachable for the collector only through this loop.
        for (const std::unique_ptr<NestedGroupRun>& run : nestedGroups) {
            for (ParagraphGraphic& graphic : run->graphics) graphic.element.trace(gc);
        }
        // This keeps the weak reference object alive, not the line it refers to.
        if (lastCreated != nullptr) gc->traceObject(lastCreated);
    }
    return ScriptObject::trace(gc, cursor);
}

bool TextBlock_get_applyNonLinearFontScaling(MethodEnv* /*env*/, TextBlockObject* self) {
    return self->applyNonLinearFontScaling;
}
void TextBlock_set_applyNonLinearFontScaling(MethodEnv* /*env*/, TextBlockObject* self, bool value) {
    self->applyNonLinearFontScaling = value;
}
Atom TextBlock_get_baselineFontDescription(MethodEnv* /*env*/, TextBlockObject* self) {
    return blockAtomOrNull(self->baselineFontDescription.get());
}
void TextBlock_set_baselineFontDescription(MethodEnv* /*env*/, TextBlockObject* self, Atom value) {
    self->baselineFontDescription = static_cast<FontDescriptionObject*>(blockObjectOrNull(value));
}
double TextBlock_get_baselineFontSize(MethodEnv* /*env*/, TextBlockObject* self) { return self->baselineFontSize; }
// Zero is accepted, negative sizes are refused before the field changes. Like the other baseline
// setters, this one only stores its value and leaves the state of existing lines alone.
void TextBlock_set_baselineFontSize(MethodEnv* env, TextBlockObject* self, double value) {
    if (value < 0) lumio::display_errors::invalidParameter(*env->toplevel());
    self->baselineFontSize = value;
}
String* TextBlock_get_baselineZero(MethodEnv* env, TextBlockObject* self) {
    return lumio::textengine::constantForCode(*env->toplevel(), kBlockBaselines, self->baselineZero);
}
void TextBlock_set_baselineZero(MethodEnv* env, TextBlockObject* self, String* value) {
    self->baselineZero = lumio::native::checkConstantEnumValue(*env->toplevel(), kBlockBaselines, "baselineZero", value);
}
Atom TextBlock_get_content(MethodEnv* /*env*/, TextBlockObject* self) { return blockAtomOrNull(self->content.get()); }
// Replaces the root of the content. All checks come before the first change, so a refused element
// leaves the old content attached. Null is allowed and leaves the block without content.
void TextBlock_set_content(MethodEnv* env, TextBlockObject* self, Atom value) {
    auto* element = dynamic_cast<ContentElementObject*>(blockObjectOrNull(value));
    if (element != nullptr) {
        // Only the three concrete element kinds may be a root; an object that is merely some other
        // ContentElementObject is refused.
        const bool known = dynamic_cast<TextElementObject*>(element) != nullptr ||
                           dynamic_cast<GraphicElementObject*>(element) != nullptr ||
                           dynamic_cast<GroupElementObject*>(element) != nullptr;
        // An element that already sits in a group cannot also be a block's root.
        if (!known || element->groupElement.get() != nullptr) lumio::display_errors::invalidParameter(*env->toplevel());
    }
    // The old root is detached before the new one is attached. When the same element is set again,
    // old and new are one object, and the reverse order would leave it with no block although it
    // is still the content.
    if (ContentElementObject* old = self->content.get()) old->setTextBlock(nullptr);
    self->content = element;
    if (element != nullptr) element->setTextBlock(self);
    // Runs last, when the block already holds its new content.
    invalidateAllLines(*self);
}
int32_t TextBlock_get_bidiLevel(MethodEnv* /*env*/, TextBlockObject* self) { return self->bidiLevel; }
// Level 0 and above are stored as given, with no upper limit here. A changed level affects the
// whole paragraph, so every line is invalidated, even when the value equals the old one.
void TextBlock_set_bidiLevel(MethodEnv* env, TextBlockObject* self, int32_t value) {
    if (value < 0) lumio::display_errors::invalidParameter(*env->toplevel());
    self->bidiLevel = value;
    invalidateAllLines(*self);
}
String* TextBlock_get_lineRotation(MethodEnv* env, TextBlockObject* self) {
    return lumio::textengine::constantForCode(*env->toplevel(), kLineRotations, self->lineRotation);
}
void TextBlock_set_lineRotation(MethodEnv* env, TextBlockObject* self, String* value) {
    self->lineRotation = lumio::native::checkConstantEnumValue(*env->toplevel(), kLineRotations, "lineRotation", value);
    invalidateAllLines(*self);
}
Atom TextBlock_getTextJustifier(MethodEnv* /*env*/, TextBlockObject* self) { return blockAtomOrNull(self->textJustifier.get()); }
// Unlike content and tab stops, the justifier cannot be cleared with null.
void TextBlock_setTextJustifier(MethodEnv* env, TextBlockObject* self, Atom value) {
    ScriptObject* object = blockObjectOrNull(value);
    // Tested ahead of the type check so that null is reported under the parameter's name;
    // otherwise it would fail both casts below and be reported as an invalid parameter.
    lumio::native::checkNull(*env->toplevel(), object, "textJustifier");
    if (dynamic_cast<SpaceJustifierObject*>(object) == nullptr && dynamic_cast<EastAsianJustifierObject*>(object) == nullptr) {
        lumio::display_errors::invalidParameter(*env->toplevel());
    }
    // The static cast relies on the check above, which lets only the two known justifier kinds
    // through.
    self->textJustifier = static_cast<TextJustifierObject*>(object);
    invalidateAllLines(*self);
}
Atom TextBlock_getTabStops(MethodEnv* /*env*/, TextBlockObject* self) { return blockAtomOrNull(self->tabStops.get()); }
// Null removes the tab stops. A vector is checked from end to end before it is stored, so a bad
// stop leaves the previous vector in place.
void TextBlock_setTabStops(MethodEnv* env, TextBlockObject* self, Atom value) {
    auto* stops = static_cast<ObjectVectorObject*>(blockObjectOrNull(value));
    if (stops != nullptr) {
        // Starting at 0 also refuses a negative first position. Positions 0, 20, 20 pass, since
        // equal neighbours are allowed; 20, 10 fails at the second stop because 10 >= 20 is false.
        double previous = 0;
        for (uint32_t i = 0; i < stops->getLength(); ++i) {
            auto* stop = static_cast<TabStopObject*>(blockObjectOrNull(stops->atomAt(i)));
            // Positions never decrease; NaN fails the test too.
            if (stop == nullptr || !(stop->position >= previous)) lumio::display_errors::invalidParameter(*env->toplevel());
            // Reading stop here depends on invalidParameter not returning, as a null stop takes
            // that path.
            previous = stop->position;
        }
    }
    self->tabStops = stops;
    invalidateAllLines(*self);
}
}  // namespace vexcore
