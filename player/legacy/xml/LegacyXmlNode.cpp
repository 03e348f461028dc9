/*
 * Keeps one node of a script-visible XML tree: its single name or value string, its place among
 * parent and siblings, and the script objects that mirror it. The children list and parent pointer
 * are the record of the tree; sibling links, the first child and the childNodes Array are derived
 * from them and updated after each edit. Public edits check for cycles and duplicates, detach the
 * child from its old parent, change the list, relink, then refresh the Array. Strings stay as
 * spans of a shared source until they are read or replaced, and script objects appear only on
 * demand. Content version 5 changes how declaration nodes are linked and whether they get a script
 * object.
 */
#include "player/legacy/xml/LegacyXmlNode.h"

#include <string>
#include <vector>

#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObjectIterator.h"
#include "player/legacy/xml/LegacyXmlNatives.h"
#include "player/legacy/xml/LegacyXmlReferences.h"
#include "player/legacy/xml/RootedNodeStack.h"

namespace lumio {

namespace {

// The name of a slot as a legacy string.
LumioString16 slotName(const ScriptVariable& slot) { return LumioString16(*const_cast<StringRep16*>(slot.name())); }

// The declarations on one node's attributes, from the most recently defined to the first: each slot
// whose name begins with "xmlns", with the prefix it declares (empty for the default namespace: a name
// shorter than 7 characters or without ':' as its sixth). Stops when visit answers true.
template <typename Visit>
bool visitNamespaceDeclarations(ScriptObject* attributes, Visit visit) {
    // A node that never had attributes has no object, which counts as no declarations, so the
    // ancestor searches can call this on each node without creating one.
    if (attributes == nullptr) return false;
    ScriptObjectIterator slots(attributes, true);
    while (ScriptVariable* slot = slots.next()) {
        const LumioString16 name = slotName(*slot);
        const char16_t* units = name.getBuffer();
        if (name.length() < 5 || std::u16string_view(units, 5) != u"xmlns") continue;
        // The length is tested first so that units[5] is read only when it exists. For example
        // "xmlns:a" has 7 units and declares "a", while "xmlns" has 5 and is the default
        // declaration.
        const bool isDefault = name.length() < 7 || units[5] != u':';
        const LumioString16 prefix = isDefault ? LumioString16(&attributes->runtime().player()) : name.substring(6, -1);
        if (visit(prefix, isDefault, *slot)) return true;
    }
    return false;
}

}  // namespace

// Shared by the nodes of all trees. Relaxed ordering is enough because readers only compare
// counter values and no other data is published through it.
std::atomic<uint64_t> LegacyXmlNode::detachments_{0};

LegacyXmlNode::LegacyXmlNode(LegacyRuntime& runtime, uint8_t nodeType, StringRep16& text)
    : text_(&text), nodeType_(nodeType), runtime_(&runtime) {}

LegacyXmlNode::~LegacyXmlNode() = default;

// The constructor leaves offset and length at zero, so a new node holds the whole of text; the
// storage is set here because the constructor starts it at kNone.
LegacyXmlNode* LegacyXmlNode::create(LegacyRuntime& runtime, uint8_t nodeType, const LumioString16& text,
                                     Storage storage) {
    auto* node = new (&runtime.gc()) LegacyXmlNode(runtime, nodeType, text.rep());
    node->storage_ = storage;
    return node;
}

LegacyXmlNode* LegacyXmlNode::fromObject(const ScriptObject* object) {
    // The kind and the native data tag are both checked because the cast below has no type check
    // of its own. An object of the right kind with no node bound yet has zero native data and
    // answers null.
    if (object == nullptr) return nullptr;
    if (object->kind() != ScriptObjectKind::kXML && object->kind() != ScriptObjectKind::kXMLNode) return nullptr;
    const AuxiliaryData& record = object->auxiliaryData();
    if (record.nativeDataKind != AuxiliaryData::NativeDataKind::kCollected || record.nativeData == 0) return nullptr;
    return reinterpret_cast<LegacyXmlNode*>(record.nativeData);
}

LegacyXmlNode* LegacyXmlNode::fromValue(ScriptAtom value) {
    // The atom is unwrapped before its tag is tested, so a wrapped object is found too; an object
    // atom without a payload answers null.
    const ScriptAtom held = value.unwrapped();
    if (held.tag() != ScriptAtom::kObjectTag || !held.hasPayload()) return nullptr;
    return fromObject(held.objectValue());
}

// Visits the collected members in a single pass, so the cursor is ignored. A new collected member
// must be added here, or the collector could free what it points to. Since parent and children are
// both traced, holding one node keeps its whole tree alive.
bool LegacyXmlNode::trace(pelgc::GC* gc, std::size_t) {
    next_.trace(gc);
    previous_.trace(gc);
    parent_.trace(gc);
    firstChild_.trace(gc);
    attributes_.trace(gc);
    text_.trace(gc);
    prefix_.trace(gc);
    localName_.trace(gc);
    namespaceURI_.trace(gc);
    childNodes_.trace(gc);
    scriptObject_.trace(gc);
    children_.trace(gc);
    return false;
}

int32_t LegacyXmlNode::version() const { return runtime_->contentVersion(); }

// ---- Name and value -------------------------------------------------------------------------------

LumioString16 LegacyXmlNode::heldString() const {
    const LumioString16 text(*text_.get());
    // With offset 4 and length 3 the result is units 4 to 6 of the source. Length is tested before
    // offset because a real span may also start at offset 0.
    if (length_ != 0) return text.substring(offset_, offset_ + length_);
    if (offset_ != 0) return LumioString16(&runtime_->player());
    return text;
}

// Leaves the cached prefix, local name and namespace alone; a caller that changes the name must
// call clearCaches as well.
void LegacyXmlNode::holdString(const LumioString16& text, Storage storage) {
    text_ = &text.rep();
    offset_ = 0;
    length_ = 0;
    storage_ = storage;
}

void LegacyXmlNode::holdSpan(StringRep16& source, int32_t offset, int32_t length, Storage storage) {
    text_ = &source;
    // A span of nothing reads as the empty string, which a zero offset would not say.
    offset_ = length == 0 ? 1 : offset;
    length_ = length;
    storage_ = storage;
}

bool LegacyXmlNode::nameStartsWith(const char16_t* units, uint32_t count) const {
    if (!hasName()) return false;
    StringRep16& text = *text_.get();
    // The held span by the reading rule: [offset, offset + length), empty, or the whole text.
    const uint32_t start = length_ != 0 ? static_cast<uint32_t>(offset_) : 0;
    const uint32_t length = length_ != 0 ? static_cast<uint32_t>(length_) : (offset_ != 0 ? 0 : text.length());
    // Checked before the view is built, so the comparison cannot run past the end of the held span
    // into the rest of the source.
    if (count > length) return false;
    return std::u16string_view(text.getBuffer() + start, count) == std::u16string_view(units, count);
}

std::optional<LumioString16> LegacyXmlNode::getNodeName() const {
    if (!hasName()) return std::nullopt;
    return heldString();
}

std::optional<LumioString16> LegacyXmlNode::getNodeValue() {
    if (!hasValue()) return std::nullopt;
    // Already decoded text must not be decoded again: a decoded text that happens to look like a
    // reference would then change a second time.
    if (storage_ == Storage::kValue) return heldString();
    // The first read decodes the references and keeps the result as the node's own text.
    const LumioString16 encoded = heldString();
    std::u16string units(encoded.getBuffer(), encoded.length());
    // The decoder works in place and returns the new length, so the buffer is cut to what remains.
    // The work is done on a copy because the source string is shared with other nodes.
    units.resize(decodeLegacyXmlReferences16(units.data(), units.size(), version(), runtime_->player().useCodePage));
    const LumioString16 decoded(*new (&runtime_->gc()) StringRep16(units.data(), static_cast<uint32_t>(units.size()),
                                                                  encoded.rep().legacyCodePage()));
    // Switching to kValue makes later reads skip the decoding. No cache needs clearing, since the
    // name caches are filled only while the node holds a name.
    holdString(decoded, Storage::kValue);
    return decoded;
}

void LegacyXmlNode::setNodeName(const LumioString16& name) {
    holdString(name, Storage::kName);
    clearCaches();
}

void LegacyXmlNode::setNodeValue(const LumioString16& value) {
    holdString(value, Storage::kValue);
    clearCaches();
}

// A null cache means not computed yet, while an empty string is a computed answer.
void LegacyXmlNode::clearCaches() {
    prefix_ = nullptr;
    localName_ = nullptr;
    namespaceURI_ = nullptr;
}

std::optional<LumioString16> LegacyXmlNode::getAttributeString(ScriptAtom name) {
    // Reads the member directly, so asking for an attribute does not create an empty attributes
    // object. None means the attribute is absent; an attribute with an empty value answers the
    // empty string.
    if (attributes_.get() == nullptr) return std::nullopt;
    ScriptVariable* slot = attributes_->findSlotExact(name);
    if (slot == nullptr) return std::nullopt;
    return atomToString16(*runtime_, slot->value);
}

std::optional<LumioString16> LegacyXmlNode::prefix() {
    if (!hasName()) return std::nullopt;
    if (prefix_.get() == nullptr) {
        const LumioString16 name = heldString();
        const int32_t colon = name.indexOfChar(u':', 0);
        // For "a:b" this stores "a"; for "b" it stores the empty string, so the name is not
        // searched again.
        prefix_ = &(colon >= 0 ? name.substring(0, colon) : LumioString16(&runtime_->player())).rep();
    }
    return LumioString16(*prefix_.get());
}

std::optional<LumioString16> LegacyXmlNode::localName() {
    if (!hasName()) return std::nullopt;
    if (localName_.get() == nullptr) {
        const LumioString16 name = heldString();
        const int32_t colon = name.indexOfChar(u':', 0);
        // For "a:b" this stores "b"; without a colon the full name is the local name.
        localName_ = &(colon >= 0 ? name.substring(colon + 1, -1) : name).rep();
    }
    return LumioString16(*localName_.get());
}

std::optional<LumioString16> LegacyXmlNode::namespaceURI() {
    if (!hasName()) return std::nullopt;
    if (namespaceURI_.get() == nullptr) {
        // prefix() has a value here because hasName was checked above. A failed search is stored
        // as the empty string, so the walk up the ancestors is not repeated until the caches are
        // cleared.
        const std::optional<LumioString16> found = namespaceForPrefix(*prefix());
        namespaceURI_ = &(found ? *found : LumioString16(&runtime_->player())).rep();
    }
    return LumioString16(*namespaceURI_.get());
}

std::optional<LumioString16> LegacyXmlNode::namespaceForPrefix(const LumioString16& prefix) {
    std::optional<LumioString16> found;
    // Starts at this node and climbs, so an inner declaration hides an outer one of the same
    // prefix.
    for (LegacyXmlNode* node = this; node != nullptr && !found; node = node->parent_.get()) {
        (void)visitNamespaceDeclarations(node->attributes_.get(), [&](const LumioString16& declared, bool isDefault,
                                                                      const ScriptVariable& slot) {
            // A default declaration matches only an empty prefix. A prefixed one has at least one
            // unit after the colon, so it can never match an empty prefix.
            if (isDefault ? !prefix.isEmpty() : !declared.equals(prefix)) return false;
            found = atomToString16(*runtime_, slot.value);
            return true;
        });
    }
    return found;
}

std::optional<LumioString16> LegacyXmlNode::prefixForNamespace(const LumioString16& uri) {
    std::optional<LumioString16> found;
    for (LegacyXmlNode* node = this; node != nullptr && !found; node = node->parent_.get()) {
        (void)visitNamespaceDeclarations(node->attributes_.get(), [&](const LumioString16& declared, bool,
                                                                      const ScriptVariable& slot) {
            // Compares the declared value rather than the name; on one node the most recently
            // defined match wins, and a default declaration answers an empty prefix.
            if (!atomToString16(*runtime_, slot.value).equals(uri)) return false;
            found = declared;
            return true;
        });
    }
    return found;
}

// ---- Links and editing ----------------------------------------------------------------------------

LegacyXmlNode* LegacyXmlNode::lastChild() const {
    // Follows the sibling chain instead of taking the last entry of children_, because in version
    // 5 content that entry may be a declaration node, which is outside the chain. The cost grows
    // with the number of children.
    LegacyXmlNode* last = firstChild_.get();
    while (last != nullptr && last->next_.get() != nullptr) last = last->next_.get();
    return last;
}

bool LegacyXmlNode::isSelfOrAncestorOf(const LegacyXmlNode& node) const {
    // Climbs from node towards the root. Editing relies on it to refuse a move that would put a
    // node below itself, since the resulting loop of parents would keep walks like this one from
    // ending.
    for (const LegacyXmlNode* walk = &node; walk != nullptr; walk = walk->parent_.get()) {
        if (walk == this) return true;
    }
    return false;
}

int32_t LegacyXmlNode::indexOfChild(const LegacyXmlNode& child) const {
    for (uint32_t i = 0; i < children_.size(); ++i) {
        if (children_[i] == &child) return static_cast<int32_t>(i);
    }
    return -1;
}

bool LegacyXmlNode::takesSiblingLinks() const {
    return !((nodeType_ == kXmlDeclarationNode || nodeType_ == kDoctypeNode) && version() == 5);
}

void LegacyXmlNode::linkChildAt(uint32_t index) {
    LegacyXmlNode& child = *children_[index];
    // Cleared before the early return, so a declaration node that is passed over ends with null
    // links.
    child.previous_ = nullptr;
    child.next_ = nullptr;
    if (!child.takesSiblingLinks()) return;
    LegacyXmlNode* previous = nullptr;
    // The decrement inside the condition lets the unsigned index stop at 0, and an index of 0
    // skips the loop. In version 5, with children [declaration, X, A] and X just added at index 1,
    // no previous node is found, A is the next, and X becomes firstChild.
    for (uint32_t i = index; i-- > 0;) {
        if (children_[i]->takesSiblingLinks()) {
            previous = children_[i];
            break;
        }
    }
    LegacyXmlNode* next = nullptr;
    for (uint32_t i = index + 1; i < children_.size(); ++i) {
        if (children_[i]->takesSiblingLinks()) {
            next = children_[i];
            break;
        }
    }
    child.previous_ = previous;
    child.next_ = next;
    if (previous != nullptr) {
        previous->next_ = &child;
    } else {
        firstChild_ = &child;
    }
    if (next != nullptr) next->previous_ = &child;
}

// Expects a child that has no parent and is not an ancestor. Parsing and cloning use it directly;
// appendChild makes the checks first.
void LegacyXmlNode::appendParsedChild(LegacyXmlNode& child) {
    children_.push_back(&runtime_->gc(), &child);
    child.parent_ = this;
    // The child is already in the list, so its index is the new count minus one.
    linkChildAt(childCount() - 1);
}

void LegacyXmlNode::appendChild(LegacyXmlNode& child) {
    // A child that is already here is left in its place rather than moved to the end.
    if (child.isSelfOrAncestorOf(*this) || child.parent_.get() == this) return;
    if (LegacyXmlNode* oldParent = child.parent_.get()) oldParent->removeChild(child);
    appendParsedChild(child);
    refreshChildNodes();
}

void LegacyXmlNode::insertBefore(LegacyXmlNode& child, LegacyXmlNode& before) {
    // All refusals come before the old parent is touched, so a refused call changes nothing.
    // Passing the same node as child and before is refused too, because it is already a child
    // here.
    if (indexOfChild(before) < 0 || child.parent_.get() == this || child.isSelfOrAncestorOf(*this)) return;
    if (LegacyXmlNode* oldParent = child.parent_.get()) oldParent->removeChild(child);
    // Leaving another parent leaves this one's list as it was: before is still where it was found.
    const auto at = static_cast<uint32_t>(indexOfChild(before));
    std::vector<LegacyXmlNode*> entries(children_.begin(), children_.end());
    // With children [A, B] and before B, at is 1 and the list becomes [A, child, B].
    entries.insert(entries.begin() + at, &child);
    storeChildren(entries);
    child.parent_ = this;
    linkChildAt(at);
    refreshChildNodes();
}

void LegacyXmlNode::removeChild(LegacyXmlNode& child) {
    if (child.parent_.get() != this) return;
    // Counted only after the parent check, so a call that removes nothing does not look like a
    // change of shape.
    detachments_.fetch_add(1, std::memory_order_relaxed);
    const int32_t at = indexOfChild(child);
    // The neighbours are read before the child's links are cleared, and are joined to each other
    // below.
    LegacyXmlNode* previous = child.previous_.get();
    LegacyXmlNode* next = child.next_.get();
    // A declaration node outside the chain has no neighbours to join and is never firstChild.
    if (child.takesSiblingLinks()) {
        if (previous != nullptr) previous->next_ = next;
        if (next != nullptr) next->previous_ = previous;
        if (firstChild_.get() == &child) firstChild_ = next;
    }
    std::vector<LegacyXmlNode*> entries(children_.begin(), children_.end());
    // The index is valid because a child whose parent is this node is held once in this list.
    entries.erase(entries.begin() + at);
    storeChildren(entries);
    child.previous_ = nullptr;
    child.next_ = nullptr;
    child.parent_ = nullptr;
    refreshChildNodes();
}

void LegacyXmlNode::storeChildren(const std::vector<LegacyXmlNode*>& entries) {
    // Sizes the list first, then overwrites the entries in one range, so the nulls used as filler
    // do not remain.
    children_.resize(&runtime_->gc(), entries.size(), nullptr);
    children_.setRange(&runtime_->gc(), 0, entries.data(), entries.data() + entries.size());
}

void LegacyXmlNode::resetTree(StringRep16& text) {
    // Leaving the old parent first keeps its children list and sibling links true to the tree.
    if (LegacyXmlNode* owner = parent_.get()) owner->removeChild(*this);
    // One step covers all the children dropped together; a comparison of the counter before and
    // after still shows that a tree changed.
    if (!children_.empty()) detachments_.fetch_add(1, std::memory_order_relaxed);
    for (LegacyXmlNode* child : children_) {
        child->previous_ = nullptr;
        child->next_ = nullptr;
        child->parent_ = nullptr;
    }
    children_.clear();
    firstChild_ = nullptr;
    attributes_ = nullptr;
    text_ = &text;
    offset_ = 0;
    length_ = 0;
    // With kNone the node has neither name nor value until a new string is held.
    storage_ = Storage::kNone;
    clearCaches();
}

LegacyXmlNode* LegacyXmlNode::clone(bool deep) {
    const auto copyOf = [this](LegacyXmlNode& source) {
        // create gives a plain node even when the source is a document. Storage is copied as it
        // is, so a value not yet decoded is decoded separately by each copy on its first read.
        LegacyXmlNode* copy = create(*runtime_, source.nodeType_, LumioString16(*source.text_.get()), source.storage_);
        if (source.length_ != 0) {
            // Shares the source text and copies only the span, so a long document source is not
            // duplicated.
            copy->offset_ = source.offset_;
            copy->length_ = source.length_;
        } else {
            // An empty span, such as offset 1 and length 0, becomes an empty string of the copy's
            // own; a node holding its whole text keeps that text.
            copy->holdString(source.heldString(), source.storage_);
        }
        if (ScriptObject* attributes = source.attributes_.get()) copy->replaceAttributes(*attributes);
        return copy;
    };
    LegacyXmlNode* root = copyOf(*this);
    if (!deep) return root;
    // Each pending entry is a node whose children are being copied, its copy, and the index of the next
    // child to copy. Copying attributes can run a setter that edits or detaches the source nodes and
    // collects: the collector sees the list, and the children are counted again at every step.
    struct Pending {
        LegacyXmlNode* source;
        LegacyXmlNode* copy;
        uint32_t next;
    };
    RootedNodeStack<Pending> pending(runtime_->gc());
    pending.push(Pending{this, root, 0});
    while (!pending.empty()) {
        Pending& top = pending.back();
        if (top.next >= top.source->childCount()) {
            pending.pop();
            continue;
        }
        // The index moves on before the child is copied, and the fields of top are read before the
        // push, which may move the entries and leave the reference dangling.
        LegacyXmlNode* child = top.source->childAt(top.next++);
        LegacyXmlNode* copy = top.copy;
        LegacyXmlNode* childCopy = copyOf(*child);
        // The copy is attached before its own children are copied, so it is reachable from the
        // root copy. A new copy has no parent, which is what appendParsedChild expects.
        copy->appendParsedChild(*childCopy);
        pending.push(Pending{child, childCopy, 0});
    }
    return root;
}

// ---- Script objects -------------------------------------------------------------------------------

ScriptObject* LegacyXmlNode::scriptObject() {
    // Returning the same object each time keeps the node's identity in scripts: two reads of one
    // node compare equal.
    if (ScriptObject* object = scriptObject_.get()) return object;
    if ((nodeType_ == kXmlDeclarationNode || nodeType_ == kDoctypeNode) && version() != 5) return nullptr;
    ScriptObject* object = runtime_->newLegacyObject(0);
    if (object == nullptr) return nullptr;
    (void)runtime_->setClassByName(*object, isDocument() ? "XML" : "XMLNode", 0);
    // The kind must agree with what fromObject accepts, or the object could not be traced back to
    // its node.
    bind(*object, static_cast<uint8_t>(isDocument() ? ScriptObjectKind::kXML : ScriptObjectKind::kXMLNode));
    installLegacyXmlProperties(*object, isDocument());
    return object;
}

void LegacyXmlNode::bind(ScriptObject& object, uint8_t kind) {
    // Must run before the native data is overwritten. If the object stood for another node, that
    // node forgets it and makes a new one when next asked.
    LegacyXmlNode* previous = fromObject(&object);
    if (previous != nullptr && previous != this) previous->scriptObject_ = nullptr;
    object.setKind(kind);
    object.setNativeDataGC(this);
    scriptObject_ = &object;
}

ScriptObject* LegacyXmlNode::attributes() {
    // Made here only when wanted, so nodes without attributes carry no object; callers that just
    // look use existingAttributes.
    if (attributes_.get() == nullptr) attributes_ = runtime_->newPlainObject();
    return attributes_.get();
}

void LegacyXmlNode::replaceAttributes(ScriptObject& source) {
    ScriptObject* copy = runtime_->newPlainObject();
    // On failure the node keeps its old attributes.
    if (copy == nullptr) return;
    // The copy is made before it replaces the old attributes, so source may be those.
    ScriptObjectIterator slots(&source, false);
    // Walks forward so that the copy's slots are defined in the same order; the backward walks for
    // markup and namespaces then give the same sequence on the copy.
    while (ScriptVariable* slot = slots.next()) {
        if ((slot->getFlags() & kDontEnum) != 0) continue;
        (void)copy->setVariable(slot->getNameAtom(), slot->value, 0);
    }
    attributes_ = copy;
}

ScriptObject* LegacyXmlNode::childNodes() {
    if (childNodes_.get() == nullptr) {
        // The Array is stored before it is filled, because refreshChildNodes works on the member
        // and returns at once while it is null.
        childNodes_ = runtime_->newArrayObject();
        refreshChildNodes();
    }
    return childNodes_.get();
}

void LegacyXmlNode::refreshChildNodes() {
    ScriptObject* array = childNodes_.get();
    if (array == nullptr) return;
    // Empties and refills the same Array instead of making a new one, so a script that kept a
    // reference to it sees the current children.
    array->setLength(0, true);
    for (LegacyXmlNode* child : children_) {
        ScriptAtom value;
        // A declaration child still pushes an atom, one that holds no object, so index i of the
        // Array stays in step with children_[i].
        if (child->nodeType_ != kXmlDeclarationNode && child->nodeType_ != kDoctypeNode) {
            value.makeObject(child->scriptObject());
        }
        array->push(value, 0);
    }
}

}  // namespace lumio
