/*
 * Turns XML source into a node tree with a single forward pass over the tokens of an XMLScanner.
 * Each token is dispatched to a handler that makes a node and hangs it under the element currently
 * open; start tags move that position down and end tags move it back up. Prefixes are resolved
 * while the tree grows, by walking parent links, so an element must be linked in before its names
 * are looked up. The two conversion entry points parse below a temporary wrapper element that
 * carries the default namespace, then detach its children to form their result. Errors in the
 * markup leave through the context's throwTypeError.
 */
#include "vm/xml/XMLTreeBuilder.h"

#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/xml/XMLContext.h"
#include "vm/xml/XMLElementNode.h"
#include "vm/xml/XMLLeafNode.h"
#include "vm/xml/XMLNamespaces.h"
#include "vm/xml/XMLScanner.h"

namespace vexcore {

namespace {

// Texts shorter than this are interned, so that common short texts share one string.
constexpr int32_t kInternedTextLimit = 32;

// The loop in run stops on the first result that is not a token, and run filters out kEnd, so of
// the three cases that break only kMalformedElement arrives from there. With no default label, a
// compiler can warn when a new result is left unmapped.
ErrorId errorForScanResult(XMLScanResult result) {
    switch (result) {
        case XMLScanResult::kUnterminatedCData: return ErrorId::XmlUnterminatedCData;
        case XMLScanResult::kUnterminatedXmlDeclaration: return ErrorId::XmlUnterminatedXmlDeclaration;
        case XMLScanResult::kUnterminatedDocType: return ErrorId::XmlUnterminatedDocTypeDeclaration;
        case XMLScanResult::kUnterminatedComment: return ErrorId::XmlUnterminatedComment;
        case XMLScanResult::kUnterminatedAttribute: return ErrorId::XmlUnterminatedAttribute;
        case XMLScanResult::kUnterminatedProcessingInstruction: return ErrorId::XmlUnterminatedProcessingInstruction;
        case XMLScanResult::kMalformedElement:
        case XMLScanResult::kToken:
        case XMLScanResult::kEnd: break;
    }
    return ErrorId::XmlMalformedElement;
}

// The match ignores case, so "XMLNS:p" declares a prefix too. The character after the five letters
// decides the rest: "xmlns" and "xmlns:p" are declarations, while "xmlnsp" is an ordinary
// attribute. Reading unit 5 is in range because a name that matched and is not 5 long must be
// longer.
bool isXmlnsAttribute(const String* name) {
    if (!name->matchesLatin1IgnoreCase("xmlns", 5, 0)) return false;
    return name->length() == 5 || name->codeUnitAt(5) == u':';
}

// One parse: the scanner, the token being handled and the tree built so far.
class TreeBuild {
public:
    TreeBuild(XMLContext& context, String* text)
        : context_(context),
          core_(context.core),
          scanner_(context.core, text, context.noNulTruncation()),
          tag_(context.core.gc()),
          strictEndTags_(context.strictEndTagNamespace()) {
        scanner_.ignoreWhitespace = context.settings.ignoreWhitespace;
        // This can stay on for every parse, since the scanner trims only when ignoreWhitespace is
        // set as well.
        scanner_.trimText = true;
    }

    // Returns the wrapper when a default namespace is given, otherwise the first node placed, or
    // null if the source produced no node at all. Callers that pass null must handle that null.
    XMLNode* run(Namespace* defaultNamespace) {
        // 1. With a default namespace, everything is built below a wrapper element.
        if (defaultNamespace != nullptr) {
            wrapper_ = XMLElementNode::create(core_.gc(), nullptr);
            // The declaration is made anew with an empty prefix because resolvePrefix matches
            // unprefixed names only against a null or empty prefix. A default namespace that has a
            // prefix of its own would otherwise not be found by a plain "a".
            Namespace* ns = XMLNamespaces::make(context_, core_.constant(CoreString::kEmpty), defaultNamespace->uri());
            wrapper_->addInScopeNamespace(context_, ns);
            wrapper_->setQName(core_, core_.constant(CoreString::kParent), ns);
            root_ = current_ = wrapper_;
        }
        // 2. Tokens until the end or an error.
        XMLScanResult result;
        while ((result = scanner_.getNext(tag_)) == XMLScanResult::kToken) handleToken();
        // A scanner error takes precedence over an element still open, which is checked only once
        // the source was read to its end.
        if (result != XMLScanResult::kEnd) context_.throwTypeError(errorForScanResult(result));
        // 3. An element left open below the root.
        if (current_ != nullptr && current_ != root_) throwUnterminated(current_);
        return root_;
    }

private:
    void handleToken() {
        switch (tag_.type) {
            case XMLTokenType::kElementTag:
                // End tags keep their slash in the token text, as in "/p:a", and endTagMatches
                // counts on it being there.
                if (tag_.text->codeUnitAt(0) == u'/') {
                    endTag();
                } else {
                    startTag();
                }
                break;
            case XMLTokenType::kText: {
                String* text = tag_.text;
                if (text->length() < kInternedTextLimit) text = core_.internString(text);
                place(XMLLeafNode::create(core_.gc(), XMLNodeKind::kText, nullptr, text));
                break;
            }
            case XMLTokenType::kCData:
                place(XMLLeafNode::create(core_.gc(), XMLNodeKind::kCData, nullptr, tag_.text));
                break;
            case XMLTokenType::kProcessingInstruction:
                if (!context_.settings.ignoreProcessingInstructions) processingInstruction();
                break;
            case XMLTokenType::kComment:
                // Skipping comments here also changes what toXML sees: a comment followed by one
                // element is then a single child, not two.
                if (!context_.settings.ignoreComments) {
                    place(XMLLeafNode::create(core_.gc(), XMLNodeKind::kComment, nullptr, tag_.text));
                }
                break;
            case XMLTokenType::kDocType:
            case XMLTokenType::kXmlDeclaration:
            case XMLTokenType::kNone: break;
        }
    }

    // A new node becomes the root, or the current element's last child. Without a wrapper nothing
    // may follow a root that cannot hold it (a non-element or a self-closed element).
    void place(XMLNode* node) {
        if (root_ == nullptr) {
            root_ = node;
            return;
        }
        // A null current_ with a root in place means that the root never opened, as with a
        // self-closed element or a text. For example, without a wrapper, a self-closed "a"
        // followed by "b" fails here on "b".
        if (current_ == nullptr) context_.throwTypeError(ErrorId::XmlMarkupMustBeWellFormed);
        current_->appendChild(node);
    }

    void startTag() {
        XMLElementNode* element = XMLElementNode::create(core_.gc(), nullptr);
        // Placing comes first because prefix lookup climbs through parent(): an unlinked element
        // would not see the declarations of its ancestors.
        place(element);
        // Declarations and attributes first, so that the element's own prefix can use them.
        processTagAttributes(element);
        String* name = tag_.text;
        // The local variable is passed by reference and comes back without its prefix, so "p:a" is
        // stored as "a" while tag_.text stays whole. A null namespace means an unprefixed name
        // with no default declared around it, which gets the public namespace.
        Namespace* ns = XMLTreeBuilder::resolvePrefix(context_, element, name, false);
        element->setQName(core_, name, ns != nullptr ? ns : context_.publicNamespace);
        // A self-closed element never becomes current, so the next node is its sibling and no end
        // tag is expected for it.
        if (!tag_.empty) current_ = element;
    }

    void endTag() {
        // Without a wrapper an end tag may come before any element, or after a closed root.
        if (current_ == nullptr || current_ == wrapper_) context_.throwTypeError(ErrorId::XmlMarkupMustBeWellFormed);
        if (!endTagMatches(current_, tag_.text)) {
            // This holds only without a wrapper, as the check above has already turned away an end
            // tag that arrives while the wrapper is current.
            if (current_ == root_) context_.throwTypeError(ErrorId::XmlMarkupMustBeWellFormed);
            throwUnterminated(current_);
        }
        // After the root's end tag the root stays current.
        if (current_ != root_) current_ = static_cast<XMLElementNode*>(current_->parent());
    }

    [[noreturn]] void throwUnterminated(const XMLNode* element) {
        const String* name = element->localName();
        context_.throwTypeError(ErrorId::XmlUnterminatedElementTag, name, name);
    }

    // The end tag "/P:L" or "/L" names the element directly; otherwise the default namespace decides.
    bool endTagMatches(const XMLNode* element, const String* tagText) {
        const String* local = element->localName();
        const Namespace* ns = element->nameNamespace(context_.publicNamespace);
        const String* prefix = ns != nullptr && ns->hasPrefix() ? XMLNamespaces::prefixOf(ns) : nullptr;
        const int32_t localLength = local != nullptr ? local->length() : 0;
        if (prefix != nullptr) {
            const int32_t prefixLength = prefix->length();
            // The 2 counts the slash and the colon. For "/p:abc" the length is 2 + 1 + 3 = 6, with
            // the prefix at 1, the colon at 2 and the local name at 3.
            if (tagText->length() == 2 + prefixLength + localLength && matchesAt(tagText, prefix, 1) &&
                tagText->codeUnitAt(1 + prefixLength) == u':' && matchesAt(tagText, local, 2 + prefixLength)) {
                return true;
            }
        } else if (tagText->length() == 1 + localLength && matchesAt(tagText, local, 1)) {
            return true;
        }
        const Namespace* defaultNs = context_.defaultNamespace;
        if (defaultNs == nullptr) context_.throwTypeError(ErrorId::NoDefaultNamespace);
        // For an element without a prefix this repeats the test that has just failed, so it is
        // false there. It matters for a prefixed element closed by its bare name, such as "p:a"
        // closed by "/a", which strict mode accepts only if the element's URI is that of the
        // default namespace.
        const bool sameName = tagText->length() == 1 + localLength && matchesAt(tagText, local, 1);
        const bool defaultUri = String::equalsNullable(ns != nullptr ? ns->uri() : nullptr, defaultNs->uri());
        // Strict: the name and the default namespace must both agree. Lenient: an element outside the
        // default namespace accepts any end tag.
        if (strictEndTags_) return sameName && defaultUri;
        return sameName || !defaultUri;
    }

    // A null part counts as empty. The length check comes first so that the loop cannot read past
    // the end of text, also when offset lies beyond it.
    static bool matchesAt(const String* text, const String* part, int32_t offset) {
        const int32_t count = part != nullptr ? part->length() : 0;
        if (text->length() - offset < count) return false;
        for (int32_t i = 0; i < count; ++i) {
            if (text->codeUnitAt(offset + i) != part->codeUnitAt(i)) return false;
        }
        return true;
    }

    void processingInstruction() {
        // The target runs to the first space; the body follows the whitespace after it.
        String* text = tag_.text;
        // Only a space ends the target, although tabs and line breaks after that space are skipped
        // too. "t  a b" gives the target "t" and the body "a b"; with no space the whole text is
        // the target and the body is empty.
        const int32_t space = text->indexOfCharCode(u' ', 0, text->length());
        String* target = text;
        String* body = core_.constant(CoreString::kEmpty);
        if (space >= 0) {
            target = text->substring(0, space);
            int32_t bodyStart = space;
            while (bodyStart < text->length() && isWhitespace(text->codeUnitAt(bodyStart))) ++bodyStart;
            body = text->substring(bodyStart, text->length());
        }
        XMLNode* node = XMLLeafNode::create(core_.gc(), XMLNodeKind::kProcessingInstruction, nullptr, body);
        node->setQName(core_, target, context_.publicNamespace);
        place(node);
    }

    static bool isWhitespace(char16_t unit) { return unit == 9 || unit == 10 || unit == 13 || unit == 32; }

    // Two passes are needed because a prefix may be used before it is declared in the same tag, as
    // in p:x="1" xmlns:p="u". A single pass would reject p:x as unbound.
    void processTagAttributes(XMLElementNode* element) {
        const uint32_t count = tag_.attributeCount();
        // 1. Namespace declarations, in source order.
        for (uint32_t i = 0; i < count; ++i) {
            String* name = tag_.attributeName(i);
            if (!isXmlnsAttribute(name)) continue;
            // Six units means "xmlns:" with nothing after the colon, so there is no prefix to
            // declare.
            if (name->length() == 6) context_.throwTypeError(ErrorId::XmlBadQName, name);
            String* prefix = name->length() == 5 ? core_.constant(CoreString::kEmpty)
                                                 : core_.internSubstring(name, 6, name->length());
            element->addInScopeNamespace(context_, XMLNamespaces::make(context_, prefix, tag_.attributeValue(i)));
        }
        // 2. Every other attribute, with its prefix resolved; names must be unique per element.
        for (uint32_t i = 0; i < count; ++i) {
            String* name = tag_.attributeName(i);
            if (isXmlnsAttribute(name)) continue;
            XMLNode* attribute = XMLLeafNode::create(core_.gc(), XMLNodeKind::kAttribute, element, tag_.attributeValue(i));
            Namespace* ns = XMLTreeBuilder::resolvePrefix(context_, element, name, true);
            attribute->setQName(core_, name, ns != nullptr ? ns : context_.publicNamespace);
            const uint32_t added = element->numAttributes();
            // Names are compared after their prefixes are resolved, and before the new attribute
            // is added, so it is never compared with itself. By now name holds only the local
            // part, which is what the error reports.
            for (uint32_t j = 0; j < added; ++j) {
                if (element->attributeAt(j)->sameName(*attribute)) {
                    context_.throwTypeError(ErrorId::XmlDuplicateAttribute, name, tag_.text);
                }
            }
            element->addAttribute(attribute);
        }
    }

    XMLContext& context_;
    VmCore& core_;
    XMLScanner scanner_;
    // One token is reused for the whole parse and cleared by each getNext, so a handler must take
    // what it needs before it returns.
    XMLScanTag tag_;
    const bool strictEndTags_;
    // Null when parsing without a default namespace; otherwise the same node as root_.
    XMLElementNode* wrapper_ = nullptr;
    XMLNode* root_ = nullptr;
    // The open element that receives new nodes. It is null until a non-empty start tag is handled,
    // unless a wrapper was set up.
    XMLElementNode* current_ = nullptr;
};

Namespace* requireDefaultNamespace(const XMLContext& context) {
    if (context.defaultNamespace == nullptr) context.throwTypeError(ErrorId::NoDefaultNamespace);
    return context.defaultNamespace;
}

}  // namespace

// A null defaultNamespace is allowed and means no wrapper: the result is then the root node itself
// instead of a holder of top-level nodes.
XMLNode* XMLTreeBuilder::parse(XMLContext& context, String* text, Namespace* defaultNamespace) {
    TreeBuild build(context, text);
    return build.run(defaultNamespace);
}

// Replaces name with its local part when it has a prefix, and leaves it alone otherwise. A null
// result means no namespace applies, and the caller picks the fallback; an undeclared prefix
// throws instead.
Namespace* XMLTreeBuilder::resolvePrefix(XMLContext& context, XMLElementNode* element, String*& name,
                                         bool attributeForm) {
    VmCore& core = context.core;
    // 1. Split at the first ":"; both parts must be non-empty.
    const int32_t colon = name->indexOfCharCode(u':', 0, name->length());
    String* prefix = core.constant(CoreString::kEmpty);
    if (colon >= 0) {
        // Rejects ":a" and "a:". Later colons are not looked at, so "a:b:c" splits into "a" and
        // "b:c".
        if (colon == 0 || colon == name->length() - 1) context.throwTypeError(ErrorId::XmlBadQName, name);
        // The prefix has to be cut out before the next line overwrites name.
        prefix = core.internSubstring(name, 0, colon);
        name = core.internSubstring(name, colon + 1, name->length());
    }
    // 2. Unprefixed attributes are in no namespace.
    if (attributeForm && prefix->isEmpty()) return nullptr;
    // 3. The nearest declaration of the prefix, this element first.
    for (const XMLNode* walk = element; walk != nullptr; walk = walk->parent()) {
        const XMLNamespaceList* declarations = walk->namespaceList();
        const uint32_t count = declarations != nullptr ? declarations->length() : 0;
        for (uint32_t i = 0; i < count; ++i) {
            Namespace* declared = declarations->get(i);
            const String* declaredPrefix = XMLNamespaces::prefixOf(declared);
            // An absent prefix counts as the empty one, so an unprefixed name accepts either,
            // while a prefixed name needs an equal, non-null prefix.
            const bool matches = prefix->isEmpty() ? declaredPrefix == nullptr || declaredPrefix->isEmpty()
                                                   : declaredPrefix != nullptr && declaredPrefix->equals(prefix);
            if (matches) return declared;
        }
    }
    // 4. "xml" is bound without a declaration (keeping its prefix, so that "</xml:a>" closes "<xml:a>");
    //    other prefixes must be declared.
    if (prefix->equalsLatin1("xml")) return XMLNamespaces::make(context, prefix, core.constant(CoreString::kXmlNamespaceUri));
    if (!prefix->isEmpty()) context.throwTypeError(ErrorId::XmlPrefixNotBound, prefix, name);
    return nullptr;
}

XMLNode* XMLTreeBuilder::toXML(XMLContext& context, String* text) {
    XMLNode* wrapper = parse(context, text, requireDefaultNamespace(context));
    const uint32_t count = wrapper->numChildren();
    // 1. No content: an empty text node.
    if (count == 0) return XMLLeafNode::create(context.core.gc(), XMLNodeKind::kText, nullptr, context.core.constant(CoreString::kEmpty));
    // 2. One node: that node.
    if (count == 1) {
        XMLNode* only = wrapper->childAt(0);
        // The node must not keep pointing at the temporary wrapper, or walks up its parents would
        // continue into it.
        only->setParent(nullptr);
        return only;
    }
    // 3. Several: exactly one element among whitespace, CDATA, comments and instructions.
    XMLNode* element = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        XMLNode* child = wrapper->childAt(i);
        switch (child->kind()) {
            case XMLNodeKind::kText:
                if (!child->value()->isWhitespace()) context.throwTypeError(ErrorId::XmlMarkupMustBeWellFormed);
                break;
            case XMLNodeKind::kElement:
                if (element != nullptr) context.throwTypeError(ErrorId::XmlMarkupMustBeWellFormed);
                element = child;
                break;
            // CDATA, comments and instructions are tolerated next to the element but are not part
            // of the result, since only the element is returned.
            default: break;
        }
    }
    // Several nodes without an element among them fail here, for instance two CDATA sections,
    // although a single one would have been returned above.
    if (element == nullptr) context.throwTypeError(ErrorId::XmlMarkupMustBeWellFormed);
    element->setParent(nullptr);
    return element;
}

XMLNodeList* XMLTreeBuilder::toXMLList(XMLContext& context, String* text) {
    Namespace* defaultNamespace = requireDefaultNamespace(context);
    // The anonymous list syntax: "<>" ... "</>".
    const int32_t length = text->length();
    // The minimum of 5 keeps the two markers from overlapping. "<></>" leaves substring(2, 2),
    // which is empty and yields an empty list; "<><a/></>" has length 9 and leaves units 2 to 6,
    // "<a/>". The markers must be the very first and last characters, so whitespace around them
    // prevents the match.
    if (length >= 5 && text->matchesLatin1("<>", 2, 0) && text->matchesLatin1("</>", 3, length - 3)) {
        text = text->substring(2, length - 3);
    }
    XMLNode* wrapper = parse(context, text, defaultNamespace);
    const uint32_t count = wrapper->numChildren();
    XMLNodeList* list = XMLNodeList::create(context.core.gc(), count);
    for (uint32_t i = 0; i < count; ++i) {
        XMLNode* child = wrapper->childAt(i);
        child->setParent(nullptr);
        // Detaching cuts the child off from the wrapper's declaration, so the default namespace is
        // put in scope on the child itself. This adds the caller's own namespace object, not the
        // copy with the empty prefix that the wrapper held.
        child->addInScopeNamespace(context, defaultNamespace);
        list->list().add(child);
    }
    return list;
}

}  // namespace vexcore
