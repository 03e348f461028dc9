#include "vm/xml/XMLSerializer.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "vm/core/RCList.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/core/XmlNames.h"
#include "vm/xml/SerializedText.h"
#include "vm/xml/XMLContext.h"
#include "vm/xml/XMLNamespaces.h"
#include "vm/xml/XMLNode.h"

namespace vexcore {

namespace {

// The ancestor list starts with room for this many namespaces.
constexpr uint32_t kAncestorCapacity = 128;

// One top-level call: the text written so far (any text comes back unchanged) and the
// XML namespace with its reserved prefix, made on first use.
class Serialization {
public:
    explicit Serialization(XMLContext& context)
        : context_(context), core_(context.core), settings_(context.settings), pretty_(context.settings.pretty()),
          inScope_(context.core.gc(), 4) {}

    // parentScopeDeclared: every namespace in scope of node's parent is in ancestors already (the
    // parent was written with these very ancestors and declared nothing new).
    void serialize(const XMLNode* node, RCList<Namespace>& ancestors, int32_t indent, bool withChildren,
                   bool parentScopeDeclared = false) {
        context_.stackCheck();
        if (pretty_) writeSpaces(indent);
        switch (node->kind()) {
            case XMLNodeKind::kText: writeElementText(node->value()); return;
            case XMLNodeKind::kCData: writeDelimited("<![CDATA[", node->value(), "]]>"); return;
            case XMLNodeKind::kAttribute: writeAttributeText(node->value()); return;
            case XMLNodeKind::kComment: writeDelimited("<!--", node->value(), "-->"); return;
            case XMLNodeKind::kProcessingInstruction:
                writeAscii("<?");
                if (const String* target = node->localName(); target != nullptr) {
                    writeString(target);
                    writeAscii(" ");
                }
                writeString(node->value());
                writeAscii("?>");
                return;
            case XMLNodeKind::kElement:
                serializeElement(node, ancestors, indent, withChildren, parentScopeDeclared);
                return;
        }
    }

    [[nodiscard]] String* finish() const {
        return text_.finish(core_);
    }
    void writeLineFeed() { text_.appendAscii("\n"); }

private:
    void serializeElement(const XMLNode* node, RCList<Namespace>& ancestors, int32_t indent, bool withChildren,
                          bool parentScopeDeclared) {
        // 1. The namespaces in scope that the enclosing output has not declared become this
        //    element's declarations, from index g on. An element that declares none itself has its
        //    parent's namespaces in scope, which are all declared when parentScopeDeclared says so.
        const uint32_t g = ancestors.length();
        const bool scopeDeclared = parentScopeDeclared && node->numNamespaces() == 0;
        if (!scopeDeclared && hasDeclarationsInScope(node)) {
            inScope_.clear();
            node->collectInScopeNamespaces(inScope_);
            for (uint32_t i = 0, count = inScope_.length(); i < count; ++i) {
                Namespace* ns = inScope_.get(i);
                if (indexOfDeclaration(ancestors, ns) < 0) ancestors.add(ns);
            }
        }
        // 2. The element's prefix. 3. The attributes' prefixes, made up and declared where needed; each
        //    attribute is written as soon as its prefix is known, since the declarations follow them all.
        const String* elementPrefix = XMLNamespaces::prefixOf(namespaceForName(node, ancestors, false));
        writeAscii("<");
        writeQualified(elementPrefix, node->localName());
        const uint32_t attributeCount = node->numAttributes();
        for (uint32_t i = 0; i < attributeCount; ++i) {
            const XMLNode* attribute = node->attributeAt(i);
            if (attribute->localName() == nullptr) continue;
            Namespace* attributeNamespace = namespaceForName(attribute, ancestors, true);
            writeAscii(" ");
            writeQualified(XMLNamespaces::prefixOf(attributeNamespace), attribute->localName());
            writeAscii("=\"");
            writeAttributeText(attribute->value());
            writeAscii("\"");
        }

        // 4. The new declarations end the start tag.
        for (uint32_t i = g, count = ancestors.length(); i < count; ++i) {
            const Namespace* ns = ancestors.get(i);
            if (XMLNamespaces::uriIsEmpty(ns) && !undeclaresDefault(ancestors, g, ns)) continue;
            writeAscii(" xmlns");
            if (const String* prefix = XMLNamespaces::prefixOf(ns); prefix != nullptr && !prefix->isEmpty()) {
                writeAscii(":");
                writeString(prefix);
            }
            writeAscii("=\"");
            writeAttributeText(ns->uri());
            writeAscii("\"");
        }

        // 5. No children: a self-closed tag.
        const uint32_t childCount = node->numChildren();
        if (childCount == 0) {
            writeAscii("/>");
            return;
        }
        writeAscii(">");
        if (!withChildren) return;

        // 6. Children, on their own indented lines unless the only child is text.
        const XMLNode* onlyChild = childCount == 1 ? node->childAt(0) : nullptr;
        const bool indentChildren = !(onlyChild != nullptr && kindIn(onlyChild->kind(), XMLKindMask::kTextLike));
        const int32_t childIndent = indentChildren && settings_.prettyPrinting ? indent + settings_.prettyIndent : 0;
        // Without new declarations here the children see the same namespaces, so they share the list.
        std::optional<RCList<Namespace>> ownAncestors;
        RCList<Namespace>* childAncestors = &ancestors;
        if (const uint32_t count = ancestors.length(); g != count) {
            childAncestors = &ownAncestors.emplace(core_.gc(), count);
            for (uint32_t i = 0; i < g; ++i) {
                Namespace* ns = ancestors.get(i);
                bool redeclared = false;
                for (uint32_t j = g; j < count && !redeclared; ++j) {
                    redeclared = XMLNamespaces::samePrefix(ns, ancestors.get(j));
                }
                if (!redeclared) childAncestors->add(ns);
            }
            for (uint32_t i = g; i < count; ++i) childAncestors->add(ancestors.get(i));
        }
        const uint32_t childBase = childAncestors->length();
        const XMLNode* next = node->childAt(0);
        for (uint32_t i = 0; i < childCount; ++i) {
            const XMLNode* child = next;
            // The next sibling is fetched into the cache while this child is written: nodes are read
            // in document order, and each first read of one would otherwise wait for memory.
            next = i + 1 < childCount ? node->childAt(i + 1) : nullptr;
            if (next != nullptr) __builtin_prefetch(next);
            if (child == nullptr) continue;
            if (pretty_ && indentChildren) writeLineFeed();
            serialize(child, *childAncestors, childIndent, true,
                      childAncestors == &ancestors && child->parent() == node);
            while (childAncestors->length() > childBase) (void)childAncestors->removeLast();
        }
        if (pretty_ && indentChildren) {
            writeLineFeed();
            writeSpaces(indent);
        }
        writeAscii("</");
        writeQualified(elementPrefix, node->localName());
        writeAscii(">");
    }

    static bool hasDeclarationsInScope(const XMLNode* node) {
        for (const XMLNode* walk = node; walk != nullptr; walk = walk->parent()) {
            if (walk->numNamespaces() != 0) return true;
        }
        return false;
    }

    // The entry of ancestors with ns's URI and prefix, or -1.
    static int32_t indexOfDeclaration(const RCList<Namespace>& ancestors, const Namespace* ns) {
        for (uint32_t i = 0, entries = ancestors.length(); i < entries; ++i) {
            const Namespace* entry = ancestors.get(i);
            if (XMLNamespaces::sameUri(entry, ns) && XMLNamespaces::samePrefix(entry, ns)) return static_cast<int32_t>(i);
        }
        return -1;
    }

    // An empty-URI declaration is written only to take back a default namespace that the enclosing
    // output declared (xmlns=""); anywhere else the empty URI is in effect anyway.
    static bool undeclaresDefault(const RCList<Namespace>& ancestors, uint32_t g, const Namespace* ns) {
        if (!XMLNamespaces::hasEmptyPrefix(ns)) return false;
        for (uint32_t i = 0; i < g; ++i) {
            const Namespace* outer = ancestors.get(i);
            if (XMLNamespaces::hasEmptyPrefix(outer) && !XMLNamespaces::uriIsEmpty(outer)) return true;
        }
        return false;
    }

    // The default namespace the output has in effect: the last entry with the empty prefix, or null.
    static Namespace* effectiveDefault(const RCList<Namespace>& ancestors) {
        for (uint32_t i = ancestors.length(); i-- > 0;) {
            if (XMLNamespaces::hasEmptyPrefix(ancestors.get(i))) return ancestors.get(i);
        }
        return nullptr;
    }

    // The namespace whose prefix the node's name is written with: the first ancestor entry of its URI,
    // else one with a made-up prefix, which is then declared here.
    Namespace* namespaceForName(const XMLNode* node, RCList<Namespace>& ancestors, bool attribute) {
        Namespace* nameNs = node->nameNamespace(context_.publicNamespace);
        String* uri = nameNs != nullptr && nameNs->uri() != nullptr ? nameNs->uri() : core_.constant(CoreString::kEmpty);
        if (uri->equals(core_.constant(CoreString::kXmlNamespaceUri))) return xmlNamespace();
        // An attribute without a namespace needs no prefix.
        if (attribute && uri->isEmpty()) return noNamespace();
        for (uint32_t i = 0, entries = ancestors.length(); i < entries; ++i) {
            Namespace* entry = ancestors.get(i);
            if (!String::equalsNullable(entry->uri(), uri)) continue;
            if (attribute && XMLNamespaces::prefixOf(entry) != nullptr && XMLNamespaces::prefixOf(entry)->isEmpty()) {
                continue;
            }
            if (XMLNamespaces::prefixOf(entry) != nullptr) return entry;
            break;
        }
        Namespace* found = uri->isEmpty() ? noNamespace() : XMLNamespaces::forUri(context_, uri);
        // An element of no namespace inside a default namespace takes that default back.
        if (!attribute && uri->isEmpty()) {
            const Namespace* inEffect = effectiveDefault(ancestors);
            if (inEffect != nullptr && !XMLNamespaces::uriIsEmpty(inEffect)) ancestors.add(found);
            return found;
        }
        if (XMLNamespaces::prefixOf(found) != nullptr) return found;
        Namespace* made = makePrefix(uri, ancestors, attribute);
        ancestors.add(made);
        return made;
    }

    // A namespace for uri with a prefix no entry of ancestors has: the empty prefix (not for
    // attributes) when free, else "aaa" to "zzz" with the last letter varying fastest.
    Namespace* makePrefix(String* uri, const RCList<Namespace>& ancestors, bool attribute) {
        if (!attribute && isPrefixFree(ancestors, u"", 0)) {
            return XMLNamespaces::make(context_, core_.constant(CoreString::kEmpty), uri);
        }
        char16_t letters[3];
        for (int32_t n = 0; n < 26 * 26 * 26; ++n) {
            letters[0] = static_cast<char16_t>(u'a' + n / 676);
            letters[1] = static_cast<char16_t>(u'a' + n / 26 % 26);
            letters[2] = static_cast<char16_t>(u'a' + n % 26);
            if (isPrefixFree(ancestors, letters, 3)) {
                return XMLNamespaces::make(context_, core_.internStringUTF16(letters, 3), uri);
            }
        }
        // Every three-letter prefix is taken: "ns" and a number, which cannot all be.
        for (uint32_t n = 0;; ++n) {
            char buffer[16];
            const int count = std::snprintf(buffer, sizeof buffer, "ns%u", n);
            String* prefix = core_.internStringLatin1(buffer, count);
            if (isPrefixFree(ancestors, prefix)) return XMLNamespaces::make(context_, prefix, uri);
        }
    }

    static bool isPrefixFree(const RCList<Namespace>& ancestors, const char16_t* units, int32_t count) {
        for (uint32_t i = 0, entries = ancestors.length(); i < entries; ++i) {
            const String* prefix = XMLNamespaces::prefixOf(ancestors.get(i));
            if (prefix != nullptr && prefix->equalsUTF16(units, count)) return false;
        }
        return true;
    }
    static bool isPrefixFree(const RCList<Namespace>& ancestors, const String* wanted) {
        for (uint32_t i = 0, entries = ancestors.length(); i < entries; ++i) {
            const String* prefix = XMLNamespaces::prefixOf(ancestors.get(i));
            if (prefix != nullptr && prefix->equals(wanted)) return false;
        }
        return true;
    }

    Namespace* xmlNamespace() {
        if (xmlNamespace_ == nullptr) {
            xmlNamespace_ = XMLNamespaces::make(context_, core_.constant(CoreString::kXml),
                                                core_.constant(CoreString::kXmlNamespaceUri));
        }
        return xmlNamespace_;
    }

    // The namespace of names without one (the empty prefix and URI), made once: most names have it.
    Namespace* noNamespace() {
        if (noNamespace_ == nullptr) noNamespace_ = XMLNamespaces::forUri(context_, core_.constant(CoreString::kEmpty));
        return noNamespace_;
    }

    void writeQualified(const String* prefix, const String* local) {
        if (prefix != nullptr && !prefix->isEmpty()) {
            writeString(prefix);
            writeAscii(":");
        }
        writeString(local);
    }
    void writeDelimited(std::string_view open, const String* body, std::string_view close) {
        writeAscii(open);
        writeString(body);
        writeAscii(close);
    }
    // Text that needs no escaping (the common case) is copied as it is; the rest goes through the
    // shared escaping, straight into the output.
    void writeElementText(const String* text) {
        if (text == nullptr) return;
        const bool clean = !hasUnitIn(text, u"\0&<>", 4) &&
                           !(pretty_ && text->length() > 0 &&
                             (isWhitespace(text->codeUnitAt(0)) || isWhitespace(text->codeUnitAt(text->length() - 1))));
        if (clean) {
            writeString(text);
            return;
        }
        EscapedOutput output(*this, text);
        XmlNames::escapeElementValue(text, pretty_, output);
    }
    void writeAttributeText(const String* text) {
        if (text == nullptr) return;
        if (!hasUnitIn(text, u"\0\t\n\r\"&<", 7)) {
            writeString(text);
            return;
        }
        EscapedOutput output(*this, text);
        XmlNames::escapeAttributeValue(text, output);
    }
    // The escaped pieces of one text, written as they come.
    class EscapedOutput final : public XmlNames::EscapedPieces {
    public:
        EscapedOutput(Serialization& serialization, const String* text) : serialization_(serialization), text_(text) {}
        void units(int32_t start, int32_t end) override { serialization_.writeUnits(text_, start, end); }
        void entity(std::string_view text) override { serialization_.writeAscii(text); }

    private:
        Serialization& serialization_;
        const String* text_;
    };
    static bool isWhitespace(char16_t unit) { return unit == 9 || unit == 10 || unit == 13 || unit == 32; }
    static bool hasUnitIn(const String* text, const char16_t* units, int32_t count) {
        if (text->is8Bit()) return hasUnitIn(text->text8(), text->length(), units, count);
        return hasUnitIn(text->text16(), text->length(), units, count);
    }
    template <typename Unit>
    static bool hasUnitIn(const Unit* text, int32_t length, const char16_t* units, int32_t count) {
        for (int32_t i = 0; i < length; ++i) {
            const auto unit = static_cast<char16_t>(text[i]);
            if (unit > u'>') continue;
            for (int32_t j = 0; j < count; ++j) {
                if (unit == units[j]) return true;
            }
        }
        return false;
    }

    // Inline, as the text it is given is mostly a constant.
    [[gnu::always_inline]] void writeAscii(std::string_view text) { text_.appendAscii(text); }
    void writeSpaces(int32_t count) {
        if (count > 0) text_.appendRepeated(u' ', static_cast<std::size_t>(count));
    }
    void writeString(const String* text) {
        if (text != nullptr) writeUnits(text, 0, text->length());
    }
    // Units [start, end) of text.
    void writeUnits(const String* text, int32_t start, int32_t end) {
        const auto count = static_cast<std::size_t>(end - start);
        if (text->is8Bit()) {
            text_.appendLatin1(text->text8() + start, count, text->isKnown7Bit());
        } else {
            text_.appendUtf16(text->text16() + start, count);
        }
    }

    XMLContext& context_;
    VmCore& core_;
    const XMLSettings& settings_;
    const bool pretty_;
    SerializedText text_;
    Namespace* xmlNamespace_ = nullptr;
    Namespace* noNamespace_ = nullptr;
    // The namespaces in scope of the element being started, one list reused by every element.
    RCList<Namespace> inScope_;
};

String* serializeOne(XMLContext& context, const XMLNode* node, bool withChildren) {
    Serialization serialization(context);
    RCList<Namespace> ancestors(context.core.gc(), kAncestorCapacity);
    serialization.serialize(node, ancestors, 0, withChildren);
    return serialization.finish();
}

}  // namespace

String* XMLSerializer::toXMLString(XMLContext& context, const XMLNode* node) { return serializeOne(context, node, true); }

String* XMLSerializer::startTagString(XMLContext& context, const XMLNode* node) {
    return serializeOne(context, node, false);
}

String* XMLSerializer::listToXMLString(XMLContext& context, std::span<XMLNode* const> nodes) {
    Serialization serialization(context);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) serialization.writeLineFeed();
        RCList<Namespace> ancestors(context.core.gc(), kAncestorCapacity);
        serialization.serialize(nodes[i], ancestors, 0, true);
    }
    return serialization.finish();
}

String* XMLSerializer::toString(XMLContext& context, const XMLNode* node) {
    if (kindIn(node->kind(), XMLKindMask::kAttributeOrText | XMLKindMask::kTextLike)) return node->value();
    if (!node->hasSimpleContent()) return toXMLString(context, node);
    String* text = context.core.constant(CoreString::kEmpty);
    const uint32_t count = node->numChildren();
    for (uint32_t i = 0; i < count; ++i) {
        const XMLNode* child = node->childAt(i);
        if (child == nullptr || kindIn(child->kind(), XMLKindMask::kCommentOrInstruction)) continue;
        text = String::concat(text, toString(context, child));
    }
    return text;
}

bool XMLSerializer::listHasSimpleContent(std::span<XMLNode* const> nodes) {
    if (nodes.empty()) return true;
    if (nodes.size() == 1) return nodes[0]->hasSimpleContent();
    for (const XMLNode* node : nodes) {
        if (node->isElement()) return false;
    }
    return true;
}

String* XMLSerializer::listToString(XMLContext& context, std::span<XMLNode* const> nodes) {
    if (!listHasSimpleContent(nodes)) return listToXMLString(context, nodes);
    String* text = context.core.constant(CoreString::kEmpty);
    for (const XMLNode* node : nodes) {
        if (kindIn(node->kind(), XMLKindMask::kCommentOrInstruction)) continue;
        text = String::concat(text, toString(context, node));
    }
    return text;
}

}  // namespace vexcore
