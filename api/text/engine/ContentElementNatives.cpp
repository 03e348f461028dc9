// The native halves of lumio.text.engine::ContentElement and its kinds: the text-index rules, formats
// and rotations, text edits, inline graphics and the group editing operations. Every check of an
// operation runs before its first change.
#include "api_glue.h"
#include "player/core/ApiClassTable.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/PlayerVmCore.h"
#include "api/text/engine/ContentElementObject.h"
#include "api/text/engine/GraphicElementObject.h"
#include "api/text/engine/GroupElementObject.h"
#include "api/text/engine/TextBlockLines.h"
#include "api/text/engine/TextBlockObject.h"
#include "api/text/engine/TextElementObject.h"
#include "api/text/engine/TextEngineNatives.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Keeps a tree of text, graphic and group elements in step with the text block that lays it out. A
// group holds its children in a vector, and each child links back to its group and block; adopt
// sets these links and the detaching branch of replaceRange clears them. Text positions are not
// stored: textBlockBeginIndex works them out from the lengths of earlier siblings up to the root.
// The setters for text, format, rotation and size report to textChanged or layoutChanged, which
// use that position to mark the block's lines invalid.
[[noreturn]] void outOfBounds(MethodEnv* env) {
    env->toplevel()->errorClassById(BuiltinClassId::RangeError).throwError(ErrorId::IndexOutOfBounds);
}

// Does not return, like outOfBounds, so callers use the pointer they have just tested without an
// else branch.
[[noreturn]] void invalidElements(MethodEnv* env) { lumio::display_errors::invalidParameter(*env->toplevel()); }

// Answers null for a value that is no object, for the null atom and for an object of another
// class, so callers cover all three with one test.
ContentElementObject* elementOf(Atom value) {
    if (!isObjectAtom(value) || isNullAtom(value)) return nullptr;
    return dynamic_cast<ContentElementObject*>(atomObject(value));
}

// The link is held under a wider type, but adopt sets it from a group, so a static cast is enough.
// Null means that the element is a root or stands alone.
GroupElementObject* groupOf(const ContentElementObject* element) {
    return static_cast<GroupElementObject*>(element->groupElement.get());
}

// Lets getters pass on an empty link: a null pointer becomes the null object atom and toAtom is
// not called on it.
Atom elementAtom(ScriptObject* object) { return object != nullptr ? object->toAtom() : kNullObjectAtom; }

ObjectVectorObject* vectorOf(Atom value) {
    if (!isObjectAtom(value) || isNullAtom(value)) return nullptr;
    return static_cast<ObjectVectorObject*>(atomObject(value));
}

// The core behind env has to be a PlayerVmCore, as the cast does not test it.
ClassClosure* elementApiClass(MethodEnv* env, lumio::ApiClass id) {
    return static_cast<lumio::PlayerVmCore&>(*env->core()).apiClasses().get(id);
}

// A new Vector.<ContentElement> of the given length.
ObjectVectorObject* newElementVector(MethodEnv* env, uint32_t length) {
    Toplevel& toplevel = *env->toplevel();
    auto* vectors = static_cast<VectorClass*>(toplevel.builtinClass(BuiltinClassId::Vector));
    return static_cast<ObjectVectorObject*>(
        vectors->newVectorOf(elementApiClass(env, lumio::ApiClass::ContentElement), length));
}

// Whether a text element at any depth of the group has a rotation other than rotate0.
bool holdsRotatedText(const GroupElementObject& group) {
    for (uint32_t i = 0; i < group.count(); ++i) {
        const ContentElementObject* child = group.at(i);
        if (child == nullptr) continue;
        // Only the rotation of text elements counts. A rotated graphic or nested group is passed
        // over here, though the text inside a nested group is still searched below.
        if (dynamic_cast<const TextElementObject*>(child) != nullptr && child->textRotation != 0) return true;
        if (const auto* inner = dynamic_cast<const GroupElementObject*>(child); inner != nullptr && holdsRotatedText(*inner)) {
            return true;
        }
    }
    return false;
}

// Whether the element or a group enclosing it is rotated.
bool rotatedFromOutside(const ContentElementObject* element) {
    // The walk begins with the element itself, so a caller interested in the enclosing groups
    // alone passes groupOf(element). A null argument, as for a root, answers false.
    for (; element != nullptr; element = groupOf(element)) {
        if (element->textRotation != 0) return true;
    }
    return false;
}

// The checks a list of new elements passes before a group takes it: ArgumentError 2004 otherwise.
void validateNewElements(MethodEnv* env, GroupElementObject* group, ObjectVectorObject* list) {
    // A null list stands for no new elements and passes.
    if (list == nullptr) return;
    const uint32_t length = list->getLength();
    bool rotatedText = false;
    for (uint32_t i = 0; i < length; ++i) {
        const Atom entry = list->atomAt(i);
        ContentElementObject* element = elementOf(entry);
        // Null entries are refused too, so a list that passes has no gaps and elementOf gives a
        // pointer for each of its entries.
        if (element == nullptr || element == group) invalidElements(env);
        const bool known = dynamic_cast<TextElementObject*>(element) != nullptr ||
                           dynamic_cast<GraphicElementObject*>(element) != nullptr ||
                           dynamic_cast<GroupElementObject*>(element) != nullptr;
        // An element has at most one group. One that still belongs to a group must be taken out of
        // it before it can be offered here, even if it is offered to the same group.
        if (!known || element->groupElement.get() != nullptr) invalidElements(env);
        // The root of a block's content cannot move into a group.
        if (element->textBlock.get() != nullptr && element->groupElement.get() == nullptr) invalidElements(env);
        // Compares with all earlier entries, so the same element cannot take two places. For a
        // list a, b, a the check fails at i = 2, j = 0.
        for (uint32_t j = 0; j < i; ++j) {
            if (list->atomAt(j) == entry) invalidElements(env);
        }
        if (dynamic_cast<TextElementObject*>(element) != nullptr && element->textRotation != 0) rotatedText = true;
        if (auto* inner = dynamic_cast<GroupElementObject*>(element); inner != nullptr && holdsRotatedText(*inner)) {
            rotatedText = true;
        }
    }
    // Decided after the loop because it concerns the list as a whole: one rotated text anywhere in
    // it conflicts with a rotation on the receiving group or on a group around it.
    if (rotatedText && rotatedFromOutside(group)) invalidElements(env);
}

void adopt(GroupElementObject* group, ContentElementObject* element) {
    element->groupElement = group;
    // For a group outside a block the element's block link stays as it was. A nested group hands
    // the new link on to its own children.
    if (group->textBlock.get() != nullptr) element->setTextBlock(group->textBlock.get());
}

void setElementsOf(MethodEnv* env, GroupElementObject* group, ObjectVectorObject* value) {
    // Runs before any link or vector is written, so a refused list leaves the group unchanged.
    validateNewElements(env, group, value);
    if (value == nullptr) {
        group->elements = nullptr;
        return;
    }
    const uint32_t length = value->getLength();
    // An empty list returns here with the present vector still in place, whereas null above drops
    // the vector.
    if (length == 0) return;
    // The entries are copied into a vector of the group's own, so later changes to the caller's
    // vector do not reach the group.
    ObjectVectorObject* elements = newElementVector(env, length);
    for (uint32_t i = 0; i < length; ++i) {
        const Atom entry = value->atomAt(i);
        elements->setUintProperty(i, entry);
        adopt(group, elementOf(entry));
    }
    group->elements = elements;
}

// Replaces elements begin to end by the new ones (null entries skipped when adopting) and answers
// the removed ones; detaching clears their group and block links.
Atom replaceRange(MethodEnv* env, GroupElementObject* group, int32_t begin, int32_t end, ObjectVectorObject* added,
                  bool detach) {
    ObjectVectorObject* elements = group->vector();
    if (elements == nullptr) {
        // A group without a vector has just the empty range at 0. The new elements then become its
        // first vector, and null is answered because nothing was removed.
        if (begin != 0 || end != 0) outOfBounds(env);
        setElementsOf(env, group, added);
        return kNullObjectAtom;
    }
    const uint32_t addedCount = added != nullptr ? added->getLength() : 0;
    // With nothing to remove and nothing to add, the call ends before the range test, so any equal
    // pair of indexes is accepted.
    if (begin == end && addedCount == 0) return kNullObjectAtom;
    // The order of the tests matters: once begin is known to be at least 0 and not above end, end
    // cannot be negative and its unsigned cast keeps its value. The end index is one past the last
    // removed element.
    if (begin < 0 || begin > end || static_cast<uint32_t>(end) > elements->getLength()) outOfBounds(env);
    // Filled before the splice below, which takes these entries out of the group's vector.
    ObjectVectorObject* removed = newElementVector(env, static_cast<uint32_t>(end - begin));
    for (int32_t i = begin; i < end; ++i) {
        const Atom entry = elements->atomAt(static_cast<uint32_t>(i));
        removed->setUintProperty(static_cast<uint32_t>(i - begin), entry);
        ContentElementObject* element = elementOf(entry);
        // groupElements passes false for detach because its moved elements already have their
        // place in the new group, and clearing their links here would undo that.
        if (element != nullptr && detach) {
            element->groupElement = nullptr;
            element->setTextBlock(nullptr);
        }
    }
    // Adopting has to follow detaching. When a sub-group is ungrouped, the added elements are the
    // children of the removed group, and clearing that group's block link also clears theirs;
    // adopt then gives them the link to this group and its block.
    for (uint32_t i = 0; i < addedCount; ++i) {
        if (ContentElementObject* element = elementOf(added->atomAt(i))) adopt(group, element);
    }
    // The arguments are the position, the number of entries to insert and the number to delete.
    // For a, b, c, d with begin 1, end 3 and one new element x, one entry goes in and two come
    // out, leaving a, x, d.
    elements->spliceHelper(static_cast<uint32_t>(begin), addedCount, static_cast<uint32_t>(end - begin),
                           added != nullptr ? added->toAtom() : kNullObjectAtom, 0);
    return removed->toAtom();
}

// A one-entry element vector.
ObjectVectorObject* vectorHolding(MethodEnv* env, ScriptObject* element) {
    ObjectVectorObject* vector = newElementVector(env, 1);
    vector->setUintProperty(0, element->toAtom());
    return vector;
}

// The range check of the group operations that need an existing element at begin.
void checkGroupRange(MethodEnv* env, const GroupElementObject* group, int32_t begin, int32_t end) {
    const uint32_t length = group->count();
    // Stricter than the test in replaceRange: begin must name an existing element, so the position
    // after the last one fails. With three elements begin may be 0 to 2 and end at most 3, and an
    // equal pair such as 2, 2 passes.
    if (group->vector() == nullptr || begin < 0 || static_cast<uint32_t>(begin) >= length || end < 0 ||
        static_cast<uint32_t>(end) > length || begin > end) {
        outOfBounds(env);
    }
}

// The text from begin to end replaced by newText (end below begin repeats the characters between).
// The block of an element, or null.
TextBlockObject* blockOf(const ContentElementObject* element) {
    return dynamic_cast<TextBlockObject*>(element->textBlock.get());
}

// The element's text changed: its block's lines from the element's on are invalid.
void textChanged(MethodEnv* env, const TextElementObject* element) {
    // The position is worked out at the time of the call, so call this while the element is still
    // at the place whose lines are to be invalidated. An element outside a block has no lines and
    // nothing happens.
    if (TextBlockObject* block = blockOf(element)) {
        invalidateContentFrom(*env->toplevel(), *block, element->textBlockBeginIndex());
    }
}

// The element's layout (format, rotation or size) changed: the lines over its text are invalid,
// and the paragraph, which measured it, is prepared again when next composed.
void layoutChanged(MethodEnv* env, const ContentElementObject* element) {
    TextBlockObject* block = blockOf(element);
    if (block == nullptr) return;
    block->preparationState = 0;
    const int32_t length = element->textLength();
    // An element without characters covers no lines, but the reset of the preparation state above
    // still applies to its block.
    if (length > 0) invalidateBlockCharRange(*env->toplevel(), *block, element->textBlockBeginIndex(), length);
}

void replaceElementText(MethodEnv* env, TextElementObject* element, int32_t begin, int32_t end, String* newText) {
    String* text = element->text.get();
    // An element whose text is null accepts only the range 0 to 0, and the new text, null
    // included, is stored as it is.
    if (text == nullptr) {
        if (begin != 0 || end != 0) outOfBounds(env);
        element->text = newText;
        textChanged(env, element);
        return;
    }
    // An equal pair of indexes with no new text changes nothing and returns before the bounds are
    // tested.
    if (begin == end && (newText == nullptr || newText->length() == 0)) return;
    const int32_t length = text->length();
    // Each index is tested against the length, but not against the other, since an end below begin
    // is allowed.
    if (begin < 0 || begin > length || end < 0 || end > length) outOfBounds(env);
    VmCore& core = *env->core();
    String* head = text->substring(0, begin);
    if (newText != nullptr) head = core.concatStrings(head, newText);
    // For "abcdef" with begin 4, end 2 and new text "X", the head is "abcdX" and the rest from
    // index 2 is "cdef", which gives "abcdXcdef". With begin 2 and end 4 the result is "abXef".
    element->text = core.concatStrings(head, text->substring(end, length));
    textChanged(env, element);
}

}  // namespace

// ---- ContentElement ----------------------------------------------------------------------------

ScriptObject* ContentElementObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) ContentElementObject(instances, classObject->prototypePtr());
}

bool ContentElementObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The links of this class are visited once, at cursor 0, and each cursor is passed on to the
    // base class. A new link field has to be added here, or the collector will not see what it
    // refers to. The kinds below follow the same pattern.
    if (cursor == 0) {
        textBlock.trace(gc);
        elementFormat.trace(gc);
        eventMirror.trace(gc);
        groupElement.trace(gc);
        userData.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

int32_t ContentElementObject::textBlockBeginIndex() const {
    const GroupElementObject* group = groupOf(this);
    // An element without a group is the root of its block and starts at 0; without a block either,
    // it has no position and answers -1.
    if (group == nullptr) return textBlock.get() != nullptr ? 0 : -1;
    int32_t index = group->textBlockBeginIndex();
    // The -1 of a tree outside any block is handed down unchanged; adding lengths to it would give
    // a number that looks like a position.
    if (index == -1) return -1;
    // Adds the lengths of the siblings in front, skipping null entries. In a group starting at 10
    // with children of lengths 3, 2 and 4, the third one starts at 15.
    for (uint32_t i = 0; i < group->count(); ++i) {
        const ContentElementObject* sibling = group->at(i);
        if (sibling == this) break;
        if (sibling != nullptr) index += sibling->textLength();
    }
    return index;
}

Atom ContentElement_get_userData(MethodEnv* /*env*/, ContentElementObject* self) { return self->userData.get(); }
void ContentElement_set_userData(MethodEnv* /*env*/, ContentElementObject* self, Atom value) {
    self->userData.set(self->gc(), value);
}
Atom ContentElement_get_textBlock(MethodEnv* /*env*/, ContentElementObject* self) { return elementAtom(self->textBlock.get()); }
int32_t ContentElement_get_textBlockBeginIndex(MethodEnv* /*env*/, ContentElementObject* self) {
    return self->textBlockBeginIndex();
}
Atom ContentElement_get_elementFormat(MethodEnv* /*env*/, ContentElementObject* self) {
    return elementAtom(self->elementFormat.get());
}
void ContentElement_set_elementFormat(MethodEnv* env, ContentElementObject* self, Atom value) {
    layoutChanged(env, self);
    auto* format = isNullAtom(value) || !isObjectAtom(value) ? nullptr
                                                             : static_cast<ElementFormatObject*>(atomObject(value));
    self->elementFormat = format;
    // A format is marked locked as soon as an element takes it, and clearing the element's format
    // later does not unlock it.
    if (format != nullptr) format->locked = true;
}
Atom ContentElement_get_eventMirror(MethodEnv* /*env*/, ContentElementObject* self) {
    return elementAtom(self->eventMirror.get());
}
void ContentElement_set_eventMirror(MethodEnv* /*env*/, ContentElementObject* self, Atom value) {
    self->eventMirror = isNullAtom(value) || !isObjectAtom(value) ? nullptr : atomObject(value);
}
Atom ContentElement_get_groupElement(MethodEnv* /*env*/, ContentElementObject* self) {
    return elementAtom(self->groupElement.get());
}
String* ContentElement_get_rawText(MethodEnv* env, ContentElementObject* self) { return self->rawText(*env->core()); }
String* ContentElement_get_text(MethodEnv* env, ContentElementObject* self) { return self->displayText(*env->core()); }
String* ContentElement_get_textRotation(MethodEnv* env, ContentElementObject* self) {
    return lumio::textengine::constantForCode(*env->toplevel(), lumio::textengine::kQuarterTurnNames,
                                              self->textRotation);
}
void ContentElement_set_textRotation(MethodEnv* env, ContentElementObject* self, String* value) {
    lumio::native::checkNull(*env->toplevel(), value, "textRotation");
    // Rotation belongs either to a group or to the text inside it, never both.
    if (rotatedFromOutside(groupOf(self))) invalidElements(env);
    if (auto* group = dynamic_cast<GroupElementObject*>(self); group != nullptr && holdsRotatedText(*group)) {
        invalidElements(env);
    }
    self->textRotation = lumio::native::checkConstantEnumValue(*env->toplevel(), lumio::textengine::kQuarterTurnNames,
                                                               "textRotation", value);
    // Called after the new rotation is stored. Both group checks come before that store, so a
    // refused change leaves the rotation and the lines as they were.
    layoutChanged(env, self);
}

// ---- TextElement -------------------------------------------------------------------------------

ScriptObject* TextElementObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) TextElementObject(instances, classObject->prototypePtr());
}

bool TextElementObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) text.trace(gc);
    return ContentElementObject::trace(gc, cursor);
}

void TextElement_set_text(MethodEnv* env, TextElementObject* self, String* value) {
    // Null is accepted and stored. The lines are invalidated from the start of the element, which
    // depends on the siblings before it and not on its own text, so the store can come first.
    self->text = value;
    textChanged(env, self);
}

void TextElement_replaceText(MethodEnv* env, TextElementObject* self, int32_t beginIndex, int32_t endIndex,
                             String* newText) {
    replaceElementText(env, self, beginIndex, endIndex, newText);
}

// ---- GraphicElement ----------------------------------------------------------------------------

ScriptObject* GraphicElementObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) GraphicElementObject(instances, classObject->prototypePtr());
}

bool GraphicElementObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        graphic.trace(gc);
        holder.trace(gc);
    }
    return ContentElementObject::trace(gc, cursor);
}

// A graphic stands in the raw text as one character, so raw text and display text differ for a
// group that contains graphics.
String* GraphicElementObject::rawText(VmCore& core) const { return core.newStringUTF16(&kGraphicCharacter, 1); }
String* GraphicElementObject::displayText(VmCore& core) const { return core.newStringLatin1(""); }

void GraphicElement_attachHolder(MethodEnv* /*env*/, GraphicElementObject* self, Atom holder) {
    self->holder = atomObject(holder);
}
Atom GraphicElement_get_holder(MethodEnv* /*env*/, GraphicElementObject* self) { return elementAtom(self->holder.get()); }
double GraphicElement_get_elementHeight(MethodEnv* /*env*/, GraphicElementObject* self) { return self->elementHeight; }
// A new size makes the lines over the graphic invalid.
void GraphicElement_set_elementHeight(MethodEnv* env, GraphicElementObject* self, double value) {
    self->elementHeight = value;
    layoutChanged(env, self);
}
double GraphicElement_get_elementWidth(MethodEnv* /*env*/, GraphicElementObject* self) { return self->elementWidth; }
void GraphicElement_set_elementWidth(MethodEnv* env, GraphicElementObject* self, double value) {
    self->elementWidth = value;
    layoutChanged(env, self);
}
Atom GraphicElement_get_graphic(MethodEnv* /*env*/, GraphicElementObject* self) { return elementAtom(self->graphic.get()); }
void GraphicElement_storeGraphic(MethodEnv* /*env*/, GraphicElementObject* self, Atom value) {
    self->graphic = isNullAtom(value) || !isObjectAtom(value) ? nullptr : atomObject(value);
}

// ---- GroupElement ------------------------------------------------------------------------------

ScriptObject* GroupElementObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) GroupElementObject(instances, classObject->prototypePtr());
}

bool GroupElementObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) elements.trace(gc);
    return ContentElementObject::trace(gc, cursor);
}

// Null until a first list of elements has been stored, and again after setElements with null.
ObjectVectorObject* GroupElementObject::vector() const { return static_cast<ObjectVectorObject*>(elements.get()); }

// Answers 0 when there is no vector, which lets the loops over count() run on a group that was
// never filled.
uint32_t GroupElementObject::count() const { return vector() != nullptr ? vector()->getLength() : 0; }

// The index must be below count(): the vector is used without a null test. The result is null for
// a null entry, so callers test it before use.
ContentElementObject* GroupElementObject::at(uint32_t index) const { return elementOf(vector()->atomAt(index)); }

int32_t GroupElementObject::textLength() const {
    int32_t length = 0;
    for (uint32_t i = 0; i < count(); ++i) {
        // Null entries add nothing, in agreement with textBlockBeginIndex, which skips them as
        // well.
        if (const ContentElementObject* child = at(i)) length += child->textLength();
    }
    return length;
}

String* GroupElementObject::rawText(VmCore& core) const {
    String* text = core.newStringLatin1("");
    for (uint32_t i = 0; i < count(); ++i) {
        const ContentElementObject* child = at(i);
        // Nested groups build their own text first, so the parts arrive in document order. Null
        // entries and null strings are passed over.
        String* part = child != nullptr ? child->rawText(core) : nullptr;
        if (part != nullptr && part->length() > 0) text = core.concatStrings(text, part);
    }
    return text;
}

String* GroupElementObject::displayText(VmCore& core) const {
    String* text = core.newStringLatin1("");
    for (uint32_t i = 0; i < count(); ++i) {
        const ContentElementObject* child = at(i);
        String* part = child != nullptr ? child->displayText(core) : nullptr;
        if (part != nullptr) text = core.concatStrings(text, part);
    }
    return text;
}

void GroupElementObject::setTextBlock(ScriptObject* block) {
    // Sets the group's own link and then that of each child, so a whole subtree joins or leaves a
    // block in one call.
    textBlock = block;
    for (uint32_t i = 0; i < count(); ++i) {
        if (ContentElementObject* child = at(i)) child->setTextBlock(block);
    }
}

int32_t GroupElement_get_elementCount(MethodEnv* /*env*/, GroupElementObject* self) {
    return static_cast<int32_t>(self->count());
}

Atom GroupElement_getElementAt(MethodEnv* env, GroupElementObject* self, int32_t index) {
    if (index < 0 || static_cast<uint32_t>(index) >= self->count()) outOfBounds(env);
    return self->vector()->atomAt(static_cast<uint32_t>(index));
}

Atom GroupElement_getElementAtCharIndex(MethodEnv* env, GroupElementObject* self, int32_t charIndex) {
    // A negative index has to be refused here, because the sum starts at 0 and would pass the
    // comparison below at the first child.
    if (charIndex < 0) outOfBounds(env);
    int32_t sum = 0;
    for (uint32_t i = 0; i < self->count(); ++i) {
        ContentElementObject* child = self->at(i);
        if (child == nullptr) continue;
        sum += child->textLength();
        // The index counts from the start of this group, not of the block. With children of
        // lengths 3 and 2, index 3 is not below the first sum of 3 but is below 5, so the second
        // child is answered. A child of length 0 leaves the sum unchanged and is never the answer.
        if (sum > charIndex) return child->toAtom();
    }
    // Reached when the index is at or past the total length. No return follows because this call
    // does not come back.
    outOfBounds(env);
}

void GroupElement_setElements(MethodEnv* env, GroupElementObject* self, Atom value) {
    setElementsOf(env, self, vectorOf(value));
}

Atom GroupElement_groupElements(MethodEnv* env, GroupElementObject* self, int32_t beginIndex, int32_t endIndex) {
    checkGroupRange(env, self, beginIndex, endIndex);
    // Equal indexes are allowed: the list is then empty, and replaceRange inserts the new group in
    // front of beginIndex without removing anything.
    ObjectVectorObject* moved = newElementVector(env, static_cast<uint32_t>(endIndex - beginIndex));
    for (int32_t i = beginIndex; i < endIndex; ++i) {
        const Atom entry = self->vector()->atomAt(static_cast<uint32_t>(i));
        moved->setUintProperty(static_cast<uint32_t>(i - beginIndex), entry);
        if (ContentElementObject* element = elementOf(entry)) element->groupElement = nullptr;
    }
    ClassClosure* groups = elementApiClass(env, lumio::ApiClass::GroupElement);
    // The first slot is the class as receiver and is not part of the count given to construct: 1
    // for two slots here, 2 for three slots in splitTextElement.
    Atom arguments[2] = {groups->toAtom(), moved->toAtom()};
    ScriptObject* group = atomObject(groups->construct(1, arguments));
    (void)replaceRange(env, self, beginIndex, endIndex, vectorHolding(env, group), false);
    return group->toAtom();
}

void GroupElement_ungroupElements(MethodEnv* env, GroupElementObject* self, int32_t groupIndex) {
    if (groupIndex < 0 || static_cast<uint32_t>(groupIndex) >= self->count()) outOfBounds(env);
    // A null entry and an element that is no group both end up null here and are refused.
    auto* inner = dynamic_cast<GroupElementObject*>(self->at(static_cast<uint32_t>(groupIndex)));
    if (inner == nullptr) invalidElements(env);
    // A sub-group without a vector has no children to put in its place, so it stays where it is.
    if (inner->vector() == nullptr) return;
    // The sub-group is detached and its children take its place.
    (void)replaceRange(env, self, groupIndex, groupIndex + 1, inner->vector(), true);
}

Atom GroupElement_mergeTextElements(MethodEnv* env, GroupElementObject* self, int32_t beginIndex, int32_t endIndex) {
    checkGroupRange(env, self, beginIndex, endIndex);
    auto* first = dynamic_cast<TextElementObject*>(self->at(static_cast<uint32_t>(beginIndex)));
    // Checked before the equal-index case below, so even an empty range needs a text element at
    // beginIndex.
    if (first == nullptr) invalidElements(env);
    if (beginIndex == endIndex) return first->toAtom();
    VmCore& core = *env->core();
    String* merged = core.newStringLatin1("");
    // Goes through the whole range before the group is changed, so an element that is no text
    // element is refused while all of them still have their own text. With begin 1 and end 4, the
    // texts of elements 1, 2 and 3 are joined in that order.
    for (int32_t i = beginIndex; i < endIndex; ++i) {
        auto* element = dynamic_cast<TextElementObject*>(self->at(static_cast<uint32_t>(i)));
        if (element == nullptr) invalidElements(env);
        String* part = element->text.get();
        if (part != nullptr && part->length() > 0) merged = core.concatStrings(merged, part);
    }
    (void)replaceRange(env, self, beginIndex + 1, endIndex, nullptr, true);
    // The first element survives, with its own text at the front of the merged string; the
    // elements from beginIndex + 1 up to endIndex have already been removed and detached.
    first->text = merged;
    return first->toAtom();
}

Atom GroupElement_splitTextElement(MethodEnv* env, GroupElementObject* self, int32_t elementIndex, int32_t splitIndex) {
    if (elementIndex < 0 || static_cast<uint32_t>(elementIndex) >= self->count()) outOfBounds(env);
    auto* element = dynamic_cast<TextElementObject*>(self->at(static_cast<uint32_t>(elementIndex)));
    if (element == nullptr) invalidElements(env);
    String* text = element->text.get();
    // The split must leave at least one character behind it, so an index equal to the length is
    // refused. Index 0 is allowed and puts an element with no characters in front.
    if (text == nullptr || splitIndex < 0 || splitIndex >= text->length()) outOfBounds(env);
    ClassClosure* texts = elementApiClass(env, lumio::ApiClass::TextElement);
    // The new element takes the head and shares the format. For "hello" split at 2 it gets "he",
    // while the existing element keeps "llo" and is the one answered.
    Atom arguments[3] = {texts->toAtom(), stringAtom(text->substring(0, splitIndex)),
                         elementAtom(element->elementFormat.get())};
    ScriptObject* head = atomObject(texts->construct(2, arguments));
    // Done before the new element is inserted, while this one still starts where the head will
    // start. After the insertion its position would be splitIndex higher, and the lines over the
    // head would not be invalidated.
    replaceElementText(env, element, 0, splitIndex, nullptr);
    (void)replaceRange(env, self, elementIndex, elementIndex, vectorHolding(env, head), true);
    return element->toAtom();
}

Atom GroupElement_replaceElements(MethodEnv* env, GroupElementObject* self, int32_t beginIndex, int32_t endIndex,
                                  Atom newElements) {
    ObjectVectorObject* added = vectorOf(newElements);
    // replaceRange checks new elements only when the group has no vector, so they are checked here
    // for the other case. A bad list is therefore reported ahead of a bad range.
    validateNewElements(env, self, added);
    return replaceRange(env, self, beginIndex, endIndex, added, true);
}

}  // namespace vexcore
