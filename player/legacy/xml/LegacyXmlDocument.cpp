/*
 * Parses XML text into a tree of nodes whose root is the document itself. The parse pulls tokens
 * one at a time and keeps a pointer to the open element, which moves down at a start tag and up at
 * a matching end tag. Names and texts are handed to the nodes as spans of the source, while
 * attributes are copied into script objects. Defining attributes and ids can run script that
 * alters the tree or starts another parse, so the loop checks for this after such steps. Settings
 * not made on the document are looked up on its script object's prototype.
 */
#include "player/legacy/xml/LegacyXmlDocument.h"

#include <string>

#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/xml/LegacyXmlStatus.h"
#include "player/legacy/xml/LegacyXmlTokenizer16.h"

namespace lumio {

namespace {

// The number a script reads as the document's status.
constexpr int32_t statusCode(LegacyXmlStatus status) { return static_cast<int32_t>(status); }

// A new string of the zero-terminated units, of the kind of the source they came from.
LumioString16 unitsString(pelgc::GC& gc, const char16_t* units, bool legacyCodePage) {
    return LumioString16(*new (&gc) StringRep16(units, static_cast<uint32_t>(std::char_traits<char16_t>::length(units)),
                                               legacyCodePage));
}

// Whether an end tag (its name at [offset, offset + length) of source, '/' included) closes the
// element: the name without its '/' must equal as many leading units of the element's name, so a
// shorter name, or "/" alone, closes it too.
bool endTagCloses(const LegacyXmlNode* element, const char16_t* source, const LegacyXmlToken16& tag) {
    // For the end tag "/it" the length is 3 and the 2 units after the slash are compared, so it
    // closes an element named "item". A null element, such as the parent of the root, matches
    // nothing.
    return element != nullptr && element->nameStartsWith(source + tag.offset + 1, static_cast<uint32_t>(tag.length - 1));
}

}  // namespace

LegacyXmlDocument::LegacyXmlDocument(LegacyRuntime& runtime)
    : LegacyXmlNode(runtime, kElementNode, emptyStringRep16(runtime.player())) {}

LegacyXmlDocument* LegacyXmlDocument::create(LegacyRuntime& runtime) {
    return new (&runtime.gc()) LegacyXmlDocument(runtime);
}

LegacyXmlDocument* LegacyXmlDocument::create(LegacyRuntime& runtime, const LumioString16& text, ScriptObject* object) {
    LegacyXmlDocument* document = create(runtime);
    // Bound first, so that the parse reads the settings of the object's prototype.
    if (object != nullptr) document->bind(*object, static_cast<uint8_t>(ScriptObjectKind::kXML));
    document->parseXML(text);
    return document;
}

// Each collected string the document refers to has to be traced here, or the collector could
// reclaim it while still in use.
bool LegacyXmlDocument::trace(pelgc::GC* gc, std::size_t cursor) {
    (void)LegacyXmlNode::trace(gc, cursor);
    contentType_.trace(gc);
    xmlDecl_.trace(gc);
    docTypeDecl_.trace(gc);
    return false;
}

void LegacyXmlDocument::parseXML(const LumioString16& text) {
    LegacyRuntime& rt = runtime();
    pelgc::GC& gc = rt.gc();
    const int32_t contentVersion = rt.contentVersion();
    // The document starts again as an element without name, children or attributes, over the source.
    setNodeType(kElementNode);
    xmlDecl_ = nullptr;
    docTypeDecl_ = nullptr;
    resetTree(text.rep());
    // A parse started from script during this one raises the counter again, so a mismatch with
    // this copy tells the older parse that it has been replaced.
    const uint32_t generation = ++parseGeneration_;

    StringRep16& source = text.rep();
    // Reading the buffer joins a pending concatenation, so token offsets count from the start of
    // the whole text.
    const char16_t* units = source.getBuffer();
    const bool legacyUnits = source.legacyCodePage();
    LegacyXmlTokenizer16 tokenizer;
    tokenizer.init(units, contentVersion, rt.player().useCodePage, ignoreWhite());
    LegacyXmlToken16 token;
    LegacyXmlNode* parent = this;
    ScriptAtom idName;
    // Defining attributes and ids runs watches and setters. One that parses the document again ends
    // this parse (the newer one stands); one that takes the open element out of the document ends it
    // as an element left open. The open element's ancestors are walked only after a node anywhere
    // left its parent.
    uint64_t detachmentsSeen = LegacyXmlNode::detachments();
    // Answers whether the parse must stop. When a newer parse has run, the status is left alone
    // because it is that parse's result; when the open element has left the document, the status
    // is set here.
    const auto scriptChangedTree = [&] {
        if (parseGeneration_ != generation) return true;
        const uint64_t detachments = LegacyXmlNode::detachments();
        if (detachments == detachmentsSeen) return false;
        // Remembering the new count means a removal elsewhere in a tree costs one walk up the
        // ancestors, not one at each later check.
        detachmentsSeen = detachments;
        if (isSelfOrAncestorOf(*parent)) return false;
        status_ = statusCode(LegacyXmlStatus::kUnterminatedElement);
        return true;
    };
    for (;;) {
        const LegacyXmlStatus read = tokenizer.next(token);
        // Stored before the test, so that the reason for leaving the loop, whether the end of the
        // text or an error, is still there afterwards.
        status_ = statusCode(read);
        if (read != LegacyXmlStatus::kNoError) break;
        // Inside the switch, continue goes on to the next token, while break reaches the break
        // after the switch and ends the parse.
        switch (token.type) {
            case LegacyXmlTokenType::kElement: {
                if (token.endTag) {
                    if (endTagCloses(parent, units, token)) {
                        parent = parent->parentNode();
                        continue;
                    }
                    // The tree is not changed here; this lookup just picks the error. In
                    // <a><b></a> the tag fits the parent of b, so b is unterminated. In <a><b></c>
                    // it fits neither and was never begun. Just one level up is tried: </a> inside
                    // <a><b><c> also counts as never begun.
                    const bool closesParent = endTagCloses(parent->parentNode(), units, token);
                    status_ = statusCode(closesParent ? LegacyXmlStatus::kUnterminatedElement
                                                      : LegacyXmlStatus::kElementNeverBegun);
                    break;
                }
                LegacyXmlNode* element = LegacyXmlNode::create(rt, kElementNode, text, Storage::kName);
                element->holdSpan(source, token.offset, token.length, Storage::kName);
                // The tokenizer lists the tag's last attribute first: defined in that order, the
                // attributes come out in source order from the newest slot back, and a repeated
                // name keeps the value of its first occurrence.
                ScriptObject* attributes = token.attributes != nullptr ? element->attributes() : nullptr;
                for (const LegacyXmlAttribute16* a = token.attributes.get(); attributes != nullptr && a != nullptr;
                     a = a->next.get()) {
                    ScriptAtom value;
                    value.makeString16(unitsString(gc, a->value.get(), legacyUnits));
                    const ScriptAtom attributeName =
                        rt.internString16(unitsString(gc, a->name.get(), legacyUnits).rep());
                    (void)attributes->setVariable(attributeName, value, 0);
                }
                // Checked before the element is linked: its attributes may have run script, and
                // adding it afterwards would put it into a tree that a newer parse owns, or below
                // a parent no longer in the document.
                if (attributes != nullptr && scriptChangedTree()) break;
                parent->appendParsedChild(*element);
                // An element such as <a/> has no end tag to wait for, so it does not become the
                // parent of what follows.
                if (!token.empty) parent = element;
                if (token.attributes != nullptr) {
                    if (idName.isUndefined()) idName = rt.internName("id");
                    // The element is registered after it has been linked, so script that runs on
                    // the definition finds it in the tree. That script may change the tree again,
                    // hence the second check.
                    registerId(*element, idName);
                    if (scriptChangedTree()) break;
                }
                continue;
            }
            case LegacyXmlTokenType::kText:
            case LegacyXmlTokenType::kCdata: {
                LegacyXmlNode* node = LegacyXmlNode::create(rt, kTextNode, text, Storage::kValue);
                // CDATA is kept as plain text even when it looks like a reference: &amp; there is
                // five ordinary characters. Ordinary text is marked encoded only if the tokenizer
                // saw a reference in it.
                const bool encoded = token.type == LegacyXmlTokenType::kText && token.hasReference;
                node->holdSpan(source, token.offset, token.length, encoded ? Storage::kEncodedValue : Storage::kValue);
                parent->appendParsedChild(*node);
                continue;
            }
            case LegacyXmlTokenType::kXmlDeclaration:
            case LegacyXmlTokenType::kDoctype: {
                const bool declaration = token.type == LegacyXmlTokenType::kXmlDeclaration;
                const LumioString16 span = LumioString16(source).substring(token.offset, token.offset + token.length);
                if (declaration) {
                    // Several declarations are kept one after the other.
                    LumioString16 joined = xmlDecl_.get() != nullptr ? LumioString16(*xmlDecl_.get()) : LumioString16(&rt.player());
                    joined += span;
                    xmlDecl_ = &joined.rep();
                } else {
                    // Unlike declarations, a later doctype replaces the earlier one.
                    docTypeDecl_ = &span.rep();
                }
                // Content of exactly version 5 also gets a child node for each declaration or
                // doctype. The node's text is empty; the text itself is in the strings above.
                if (contentVersion == 5) {
                    parent->appendParsedChild(*LegacyXmlNode::create(rt, declaration ? kXmlDeclarationNode : kDoctypeNode,
                                                      LumioString16(&rt.player()), Storage::kValue));
                }
                continue;
            }
            case LegacyXmlTokenType::kNone: continue;
        }
        break;
    }
    // The newer parse has already set the status and refreshed the children, so the older one must
    // leave both untouched.
    if (parseGeneration_ != generation) return;
    if (status_ == statusCode(LegacyXmlStatus::kEndOfDocument)) {
        // The end of the text is a success only if every element was closed, which brings parent
        // back to the document. After "<a>" it still points at a, giving the unterminated status.
        status_ = statusCode(parent == this ? LegacyXmlStatus::kNoError : LegacyXmlStatus::kUnterminatedElement);
    }
    // Reached after errors too, so the nodes read before the error stay in the tree and are
    // reflected in the child list.
    refreshChildNodes();
}

// Makes an element reachable by its id attribute; a missing or empty id registers nothing. With
// id="menu", content below version 8 gets a variable named menu on the document's script object,
// and later content gets it on an object held in the document's idMap variable.
void LegacyXmlDocument::registerId(LegacyXmlNode& element, ScriptAtom idName) {
    LegacyRuntime& rt = runtime();
    ScriptVariable* idSlot = element.existingAttributes() != nullptr ? element.existingAttributes()->findSlotExact(idName)
                                                                   : nullptr;
    if (idSlot == nullptr) return;
    const LumioString16 id = atomToString16(rt, idSlot->value);
    if (id.isEmpty()) return;
    ScriptObject* documentObject = scriptObject();
    ScriptObject* elementObject = element.scriptObject();
    if (documentObject == nullptr || elementObject == nullptr) return;
    const ScriptAtom idValueName = rt.internString16(id.rep());
    ScriptAtom elementValue;
    elementValue.makeObject(elementObject);
    if (rt.contentVersion() < 8) {
        (void)documentObject->setVariable(idValueName, elementValue, 0);
        return;
    }
    const ScriptAtom idMapName = rt.internName("idMap");
    ScriptVariable* idMapSlot = documentObject->findSlot(idMapName);
    ScriptAtom idMap = idMapSlot != nullptr ? idMapSlot->value.unwrapped() : ScriptAtom::undefined();
    // An existing idMap object is reused, so the ids of one document gather in it. If script has
    // put something other than an object there, a new object replaces it.
    if (idMap.tag() != ScriptAtom::kObjectTag || !idMap.hasPayload()) {
        idMap.makeObject(rt.newPlainObject());
        if (!idMap.hasPayload()) return;
        (void)documentObject->setVariable(idMapName, idMap, 0);
    }
    (void)idMap.objectValue()->setVariable(idValueName, elementValue, 0);
}

// ---- Settings -------------------------------------------------------------------------------------

ScriptAtom LegacyXmlDocument::prototypeValue(const char* name) const {
    // Uses the script object only if there already is one. A document without an object, a
    // prototype or the named variable gives undefined, which the callers take as not set.
    ScriptObject* object = existingScriptObject();
    ScriptObject* prototype = object != nullptr ? object->getPrototype() : nullptr;
    ScriptVariable* slot = prototype != nullptr ? prototype->findVariable(name) : nullptr;
    return slot != nullptr ? ScriptAtom(slot->value) : ScriptAtom::undefined();
}

bool LegacyXmlDocument::ignoreWhite() const {
    // A value set on the document, true or false, wins over the prototype. With neither present,
    // white space is not ignored.
    if (ignoreWhite_ != kNotSet) return ignoreWhite_ == kTrue;
    const ScriptAtom inherited = prototypeValue("ignoreWhite");
    return !inherited.isUndefined() && inherited.toBoolean(runtime());
}

LumioString16 LegacyXmlDocument::contentType() const {
    if (contentTypeSet_) return LumioString16(*contentType_.get());
    // Content below version 6 does not consult the prototype: it gets the document's own value or
    // the default.
    if (runtime().contentVersion() >= 6) {
        const ScriptAtom inherited = prototypeValue("contentType");
        if (!inherited.unwrapped().isUndefined()) return atomToString16(runtime(), inherited);
    }
    return LumioString16(&runtime().player(), kDefaultContentType, runtime().contentVersion());
}

void LegacyXmlDocument::setContentType(const LumioString16& type) {
    contentType_ = &type.rep();
    // The flag and the string must be set together, because the getter dereferences the string
    // whenever the flag is on.
    contentTypeSet_ = true;
}

std::optional<LumioString16> LegacyXmlDocument::xmlDecl() const {
    // No value means there is no declaration, which callers can tell from one set to the empty
    // string.
    if (xmlDecl_.get() == nullptr) return std::nullopt;
    return LumioString16(*xmlDecl_.get());
}

std::optional<LumioString16> LegacyXmlDocument::docTypeDecl() const {
    if (docTypeDecl_.get() == nullptr) return std::nullopt;
    return LumioString16(*docTypeDecl_.get());
}

// Replaces the whole text, whereas parsing appends each declaration. The value lasts until the
// next parse, which clears it first.
void LegacyXmlDocument::setXmlDecl(const LumioString16& text) { xmlDecl_ = &text.rep(); }

void LegacyXmlDocument::setDocTypeDecl(const LumioString16& text) { docTypeDecl_ = &text.rep(); }

}  // namespace lumio
