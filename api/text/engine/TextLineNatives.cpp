// The native half of lumio.text.engine::TextLine: the line's record, its metrics and validity, and
// the atom queries over the atoms the line was composed with.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>


#include "api_glue.h"
#include "base/geom/SPOINT.h"
#include "display/list/ChildIndex.h"
#include "display/list/ChildList.h"
#include "display/list/SObject.h"
#include "player/movie/display/NodeGeometry.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "api/text/engine/TextBlockObject.h"
#include "api/text/engine/TextEngineNatives.h"
#include "api/text/engine/TextLineDump.h"
#include "api/text/engine/TextLineObject.h"
#include "text/engine/JustifierRules.h"
#include "text/engine/LineFitting.h"
#include "text/engine/TextRotation.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::ConstantString;
using lumio::native::ConstantEnumEntry;

// ConstantString ids are cast to plain integers here because the name tables below hold both their
// ids and their codes as numbers.
constexpr int32_t lineConstant(ConstantString id) { return static_cast<int32_t>(id); }

// Pairs each validity name with its code. The table is read both ways, by the validity getter from
// code to name and by the setter from name to code, so a new state needs a row here as well as an
// enumerator.
constexpr ConstantEnumEntry kLineValidities[] = {
    {lineConstant(ConstantString::Valid), TextLineObject::kValid},
    {lineConstant(ConstantString::PossiblyInvalid), TextLineObject::kPossiblyInvalid},
    {lineConstant(ConstantString::Invalid), TextLineObject::kInvalid},
    {lineConstant(ConstantString::Static), TextLineObject::kStatic},
    {0, 0}};
// The codes double as the first six slots of baselineInfo: getBaselinePosition indexes the array
// with them directly, so they must keep the order in which the slots are filled. Ascent and
// descent as baselines (4 and 5) are separate from the line's own ascent and descent in slots 6
// and 7.
constexpr ConstantEnumEntry kLineBaselines[] = {{lineConstant(ConstantString::IdeographicTop), 0},
                                                {lineConstant(ConstantString::IdeographicCenter), 1},
                                                {lineConstant(ConstantString::IdeographicBottom), 2},
                                                {lineConstant(ConstantString::Roman), 3},
                                                {lineConstant(ConstantString::Ascent), 4},
                                                {lineConstant(ConstantString::Descent), 5},
                                                {0, 0}};

// Takes 64 bits so that callers can pass differences and negations of 32-bit units without
// overflow. With 2048 units to a pixel, 3072 gives 1.5.
double pixels(int64_t units) { return static_cast<double>(units) / lumio::text::kComposerUnitsPerPixel; }

double lineAscent(const TextLineObject* line) { return pixels(line->baselineInfo[TextLineObject::kAscentSlot]); }
// Baseline info has y up, so a descent below the baseline is stored negative; the sign is turned
// to report it as a positive length. A slot of -4096 gives 2 pixels.
double lineDescent(const TextLineObject* line) { return pixels(-line->baselineInfo[TextLineObject::kDescentSlot]); }

// The atom at an index: RangeError 2006 outside [0, atomCount).
const TextLineObject::LineAtom& atomAt(MethodEnv* env, const TextLineObject* line, int32_t index) {
    // The sign is tested before the cast, since a negative index turned into size_t would become a
    // huge value. A line without atoms refuses every index.
    if (index < 0 || static_cast<std::size_t>(index) >= line->atoms.size()) {
        env->toplevel()->errorClassById(BuiltinClassId::RangeError).throwError(ErrorId::IndexOutOfBounds);
    }
    // Reached with a valid index, as the throw above does not return. The reference points into
    // atoms, so it must not be kept across a composition that refills the vector.
    return line->atoms[static_cast<std::size_t>(index)];
}

}  // namespace

ScriptObject* TextLineObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) TextLineObject(instances, classObject->prototypePtr());
}

// The line's own references are visited once, on the first slice (cursor 0), while the base class
// sees every cursor and decides whether tracing goes on. A new collected member has to be added
// here, or the collector will not see that the line uses it.
bool TextLineObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        textBlock.trace(gc);
        nextLine.trace(gc);
        previousLine.trace(gc);
        userData.trace(gc);
        mirrorRegions.trace(gc);
        // These references live in the vector's separate storage, so each element is traced by
        // hand.
        for (InlineGraphic& graphic : inlineGraphics) graphic.element.trace(gc);
    }
    return DisplayObjectObject::trace(gc, cursor);
}

TextLineObject* TextLineObject::fromAtom(vexcore::Atom value) {
    // Null, a primitive and an object of another class all give nullptr, so callers have one case
    // to test.
    return isNullAtom(value) || !isObjectAtom(value) ? nullptr : dynamic_cast<TextLineObject*>(atomObject(value));
}

void TextLineObject::setValidity(Validity value, bool notify) {
    validity = value;
    if (value == kStatic) textBlock = nullptr;
    if (notify && textBlock.get() != nullptr) textBlock->markFirstInvalidLineStale();
}

TextLineObject::~TextLineObject() {
    // The node is cleared only while it still names this line. If other content has taken its
    // place, that content must stay; if it is still this line, leaving it would give the render
    // walk a dangling pointer.
    if (lumio::SObject* n = node(); n != nullptr && n->textContent() == this) n->setTextContent(nullptr);
}

void TextLineObject::attachToNode() {
    lumio::SObject* n = node();
    if (n == nullptr) return;
    n->setTextContent(this);
    n->invalidate(1);
}

// Moves each graphic's holder to the end of the line's children in three steps: out of its old
// parent, placed while it has none, then added. Removing and adding run display events, so the
// state is checked again after both.
void TextLineObject::placeInlineGraphics() {
    lumio::SObject* lineNode = node();
    if (lineNode == nullptr) return;
    // Whether the holder is the line or holds it: it then stays where it is.
    auto holdsLine = [lineNode](const lumio::SObject* holderNode) {
        for (const lumio::SObject* up = lineNode; up != nullptr; up = up->parent()) {
            if (up == holderNode) return true;
        }
        return false;
    };
    // The display events may compose the line again (its graphics are then placed by that
    // composition) or take it out of the display list: placing stops there.
    const uint32_t placing = composition;
    // Walks by index and reads the size on each turn, because script run by the display events may
    // touch the vector; an iterator could be left invalid.
    for (std::size_t i = 0; i < inlineGraphics.size(); ++i) {
        DisplayObjectObject* holder = DisplayObjectObject::fromObject(inlineGraphics[i].element->holder.get());
        lumio::SObject* holderNode = holder != nullptr ? holder->node() : nullptr;
        // An element without a holder on the display list is skipped, as is a holder that contains
        // the line, since adding it below the line would make the tree a cycle.
        if (holderNode == nullptr || holdsLine(holderNode)) continue;
        if (holderNode->parent() != nullptr) lumio::ChildList::removeChild(*holderNode, true);
        if (composition != placing || node() != lineNode) return;
        // Bound only after the check above. A reference taken before the removal could dangle if
        // its events composed the line again and refilled inlineGraphics.
        const InlineGraphic& graphic = inlineGraphics[i];
        const lumio::text::RotatedPoint at = lumio::text::rotateOffset(0, 0, rotation, graphic.x, graphic.y);
        holder->setPositionProperty(kX, pixels(at.x));
        // Composer positions have y up and display positions y down, hence the negation, done in
        // 64 bits. On an unturned line a graphic at y 2048 is placed at -1 pixel, above the
        // baseline.
        holder->setPositionProperty(kY, pixels(-int64_t{at.y}));
        const int turns = lumio::text::combineRotation(rotation, graphic.rotation);
        holder->setPositionProperty(kRotation, lumio::text::rotationDegrees(turns));
        // Scales the format's 0 to 255 alpha to the property's 0 to 1: 255 gives 1.0 and 51 gives
        // 0.2.
        holder->setScaleProperty(kAlpha, graphic.alpha / 255.0);
        // Tested a second time because the events of the removal may have moved the line into this
        // holder. The holder has left its old parent by now, so the count does not include it and
        // the index is the end of the list.
        if (!holdsLine(holderNode))
            lumio::ChildList::addChildAt(*holderNode, *lineNode, lumio::ChildIndex::count(*lineNode), true);
        if (composition != placing || node() != lineNode) return;
    }
}

Atom TextLine_get_userData(MethodEnv* /*env*/, TextLineObject* self) { return self->userData.get(); }
void TextLine_set_userData(MethodEnv* /*env*/, TextLineObject* self, Atom value) {
    self->userData.set(self->gc(), value);
}

// Null once the line is static, since setValidity drops the block then.
Atom TextLine_get_textBlock(MethodEnv* /*env*/, TextLineObject* self) {
    return self->textBlock.get() != nullptr ? self->textBlock->toAtom() : kNullObjectAtom;
}
Atom TextLine_get_nextLine(MethodEnv* /*env*/, TextLineObject* self) {
    return self->nextLine.get() != nullptr ? self->nextLine->toAtom() : kNullObjectAtom;
}
Atom TextLine_get_previousLine(MethodEnv* /*env*/, TextLineObject* self) {
    return self->previousLine.get() != nullptr ? self->previousLine->toAtom() : kNullObjectAtom;
}

String* TextLine_get_validity(MethodEnv* env, TextLineObject* self) {
    return lumio::textengine::constantForCode(*env->toplevel(), kLineValidities, self->validity);
}

// Validity only moves towards "static": valid and possiblyInvalid may become invalid, and any
// state static; every other change is refused.
void TextLine_set_validity(MethodEnv* env, TextLineObject* self, String* value) {
    const auto wanted = static_cast<TextLineObject::Validity>(
        lumio::native::checkConstantEnumValue(*env->toplevel(), kLineValidities, "validity", value));
    // Comes before the refusal test, so assigning the present state is accepted even where a
    // change to it would not be, such as "valid" on a valid line.
    if (wanted == self->validity) return;
    // Traced: valid to invalid passes by the second test, and static to invalid fails both and
    // throws. "valid" and "possiblyInvalid" are refused as new states from anywhere.
    const bool allowed = wanted == TextLineObject::kStatic ||
                         (wanted == TextLineObject::kInvalid && self->validity != TextLineObject::kStatic);
    if (!allowed) env->toplevel()->throwArgumentError(ErrorId::ParameterNotAccepted, "validity");
    self->setValidity(wanted, true);
    // A static line keeps its graphics where it shows them.
    if (wanted == TextLineObject::kStatic) self->placeInlineGraphics();
}

bool TextLine_get_hasGraphicElement(MethodEnv* /*env*/, TextLineObject* self) {
    return !self->inlineGraphics.empty();
}
bool TextLine_get_hasTabs(MethodEnv* /*env*/, TextLineObject* self) { return self->hasTabs; }
double TextLine_get_ascent(MethodEnv* /*env*/, TextLineObject* self) { return lineAscent(self); }
double TextLine_get_descent(MethodEnv* /*env*/, TextLineObject* self) { return lineDescent(self); }
double TextLine_get_textHeight(MethodEnv* /*env*/, TextLineObject* self) {
    // Subtracting a negative descent adds it. An ascent of 20480 and a descent slot of -4096 give
    // 24576 units, or 12 pixels. The first operand is widened so the subtraction runs in 64 bits.
    return pixels(static_cast<int64_t>(self->baselineInfo[TextLineObject::kAscentSlot]) -
                  self->baselineInfo[TextLineObject::kDescentSlot]);
}
double TextLine_get_textWidth(MethodEnv* /*env*/, TextLineObject* self) { return self->textWidth; }
// The totals reach over the inline graphics too.
double totalAscent(const TextLineObject* line) { return std::max(lineAscent(line), pixels(line->inlineTop)); }
// inlineBottom is negative below the baseline and 0 without graphics. A text descent of 2 pixels
// and an inlineBottom of -10240 give 5, the larger of the two. It is widened before the negation,
// which could overflow in 32 bits.
double totalDescent(const TextLineObject* line) { return std::max(lineDescent(line), pixels(-int64_t{line->inlineBottom})); }
double TextLine_get_totalAscent(MethodEnv* /*env*/, TextLineObject* self) { return totalAscent(self); }
double TextLine_get_totalDescent(MethodEnv* /*env*/, TextLineObject* self) { return totalDescent(self); }
double TextLine_get_totalHeight(MethodEnv* /*env*/, TextLineObject* self) {
    return totalAscent(self) + totalDescent(self);
}
int32_t TextLine_get_textBlockBeginIndex(MethodEnv* /*env*/, TextLineObject* self) { return self->textBlockBeginIndex; }
int32_t TextLine_get_rawTextLength(MethodEnv* /*env*/, TextLineObject* self) { return self->rawTextLength; }
double TextLine_get_specifiedWidth(MethodEnv* /*env*/, TextLineObject* self) { return self->specifiedWidth; }
double TextLine_get_unjustifiedTextWidth(MethodEnv* /*env*/, TextLineObject* self) {
    return self->unjustifiedTextWidth;
}
int32_t TextLine_get_atomCount(MethodEnv* /*env*/, TextLineObject* self) {
    return static_cast<int32_t>(self->atoms.size());
}

// The index counts in the block's text, and an atom covers beginIndex up to but not including
// endIndex, so an atom of 5 to 7 answers for 5 and 6. The search is linear because atoms stand in
// visual order, which need not follow the text in mixed-direction lines.
int32_t TextLine_getAtomIndexAtCharIndex(MethodEnv* /*env*/, TextLineObject* self, int32_t index) {
    for (std::size_t i = 0; i < self->atoms.size(); ++i) {
        const TextLineObject::LineAtom& atom = self->atoms[i];
        if (index >= atom.beginIndex && index < atom.endIndex) return static_cast<int32_t>(i);
    }
    return -1;
}

// The atom whose box holds a stage point (NaN coordinates count as 0), or -1.
int32_t TextLine_getAtomIndexAtPoint(MethodEnv* /*env*/, TextLineObject* self, double stageX, double stageY) {
    constexpr double kTwipsPerPixel = 20;
    // Clamps before the cast, since converting a double outside the int32_t range is undefined in
    // C++. NaN is caught first because clamp would let it through.
    auto twips = [](double value) {
        return std::isnan(value)
                   ? 0
                   : static_cast<int32_t>(std::clamp(value * kTwipsPerPixel, -2147483648.0, 2147483647.0));
    };
    lumio::SPOINT point{twips(stageX), twips(stageY)};
    // The point is taken from the stage into the line's own frame; a line without a node uses the
    // coordinates as they are.
    if (const lumio::SObject* node = self->node()) point = lumio::node_geometry::stageToLocal(*node, point);
    const int32_t x = lumio::text::composerFixed(point.x / kTwipsPerPixel);
    const int32_t y = lumio::text::composerFixed(point.y / kTwipsPerPixel);
    for (std::size_t i = 0; i < self->atoms.size(); ++i) {
        const TurnedAtomBox atom = turnedAtomBox(*self, self->atoms[i]);
        // All four edges count as inside, so a point on the edge shared by two atoms goes to the
        // one earlier in visual order.
        if (atom.left <= x && x <= atom.right && atom.top <= y && y <= atom.bottom) return static_cast<int32_t>(i);
    }
    return -1;
}

Atom TextLine_getAtomBounds(MethodEnv* env, TextLineObject* self, int32_t index) {
    const TurnedAtomBox atom = turnedAtomBox(*self, atomAt(env, self, index));
    // The box is stored as edges, while the rectangle takes a corner and a size, so width and
    // height are formed from the differences in composer units and then converted.
    return lumio::native::newRectangle(*env->toplevel(), pixels(atom.left), pixels(atom.top),
                                       pixels(atom.right - atom.left), pixels(atom.bottom - atom.top))
        ->toAtom();
}
int32_t TextLine_getAtomBidiLevel(MethodEnv* env, TextLineObject* self, int32_t index) {
    return atomAt(env, self, index).bidiLevel;
}
// The line's turns and those of the atom's nested group, if any.
String* TextLine_getAtomTextRotation(MethodEnv* env, TextLineObject* self, int32_t index) {
    const int32_t turns = lumio::text::combineRotation(self->rotation, atomAt(env, self, index).rotation);
    return lumio::textengine::constantForCode(*env->toplevel(), lumio::textengine::kQuarterTurnNames, turns);
}
int32_t TextLine_getAtomTextBlockBeginIndex(MethodEnv* env, TextLineObject* self, int32_t index) {
    return atomAt(env, self, index).beginIndex;
}
int32_t TextLine_getAtomTextBlockEndIndex(MethodEnv* env, TextLineObject* self, int32_t index) {
    return atomAt(env, self, index).endIndex;
}
double TextLine_getAtomCenter(MethodEnv* env, TextLineObject* self, int32_t index) {
    // Measured along the atom's run: it is a horizontal position for an even number of quarter
    // turns and a vertical one for an odd number.
    return pixels(turnedAtomBox(*self, atomAt(env, self, index)).center);
}
bool TextLine_getAtomWordBoundaryOnLeft(MethodEnv* env, TextLineObject* self, int32_t index) {
    return atomAt(env, self, index).wordBoundaryOnLeft;
}
Atom TextLine_getAtomGraphic(MethodEnv* env, TextLineObject* self, int32_t index) {
    const int32_t graphic = atomAt(env, self, index).graphic;
    // -1 marks an atom without a graphic and must be turned away before the cast to an index. An
    // element whose graphic is unset also answers null, below.
    if (graphic < 0) return kNullObjectAtom;
    ScriptObject* shown = self->inlineGraphics[static_cast<std::size_t>(graphic)].element->graphic.get();
    return shown != nullptr ? shown->toAtom() : kNullObjectAtom;
}

double TextLine_getBaselinePosition(MethodEnv* env, TextLineObject* self, String* baseline) {
    lumio::native::checkNull(*env->toplevel(), baseline, "baseline");
    const int32_t code = lumio::native::checkConstantEnumValue(*env->toplevel(), kLineBaselines, "baseline", baseline);
    // The code is the slot itself. The stored position has y up and script expects y down, so
    // 20480 gives -10 pixels. Negating the integer and not the double keeps a baseline at 0 from
    // becoming -0.
    return pixels(-static_cast<int64_t>(self->baselineInfo[code]));
}

bool TextLine_takeRecomposed(MethodEnv* /*env*/, TextLineObject* self) {
    // Reads and clears in one step, so a recomposition is reported once and the next call returns
    // false until the line is composed in place again.
    const bool recomposed = self->recomposed;
    self->recomposed = false;
    return recomposed;
}
void TextLine_placeInlineGraphics(MethodEnv* /*env*/, TextLineObject* self) { self->placeInlineGraphics(); }
void TextLine_removeAllListeners(MethodEnv* /*env*/, TextLineObject* self) { self->removeAllListeners(); }

Atom TextLine_get_mirrorRegions(MethodEnv* /*env*/, TextLineObject* self) {
    ScriptObject* regions = self->mirrorRegions.get();
    return regions != nullptr ? regions->toAtom() : kNullObjectAtom;
}

String* TextLine_dump(MethodEnv* env, TextLineObject* self) {
    const std::optional<std::string> text = dumpTextLine(*self);
    // The length is passed along with the text, and a line that yields no dump gives a null
    // string.
    return text ? env->core()->newStringUTF8(text->c_str(), static_cast<int32_t>(text->size())) : nullptr;
}

}  // namespace vexcore
