#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCVectorMember.h"
#include "player/legacy/ScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/text/LumioString16.h"

namespace lumio {

class LegacyRuntime;
class LegacyXmlDocument;

// One node of a legacy XML tree: an element, a text (CDATA sections become text nodes), or a node of
// any type a script made. A node keeps one string, its name or its value (storage says which), and
// nodes made by parsing cut it out of the document's source on first read: text is the source and
// [offset, offset + length) the span. The script objects of nodes (kind XMLNode, or XML for a
// document) are made when a script first reaches them and hold the node as their native data.
//
// Reading rule of the span: a non-zero length is the substring [offset, offset + length); a zero length
// with a non-zero offset is the empty string; both zero is the whole of text.
//
// Invariants: a child's parentNode is the node whose children list holds it, once; the sibling links
// and firstChild follow the children list (for content of version 5 they pass over declaration nodes,
// which get no links). Every tree walk here loops, so any depth of nesting is safe.
class LegacyXmlNode : public pelgc::GCObject {
public:
    enum NodeType : uint8_t {
        kElementNode = 1,
        kTextNode = 3,
        // Made only for content of version 5, for an XML declaration and a document type.
        kXmlDeclarationNode = 4,
        kDoctypeNode = 5,
    };
    enum class Storage : uint8_t {
        kNone = 0,
        kName = 1,
        kValue = 2,
        // A value whose character references are still to be decoded.
        kEncodedValue = 3,
    };

    // A node of the type holding text as its name (storage kName) or value (kValue).
    [[nodiscard]] static LegacyXmlNode* create(LegacyRuntime& runtime, uint8_t nodeType, const LumioString16& text,
                                               Storage storage);
    // The node a legacy object stands for (kind XML or XMLNode with a node as native data), or null.
    [[nodiscard]] static LegacyXmlNode* fromObject(const ScriptObject* object);
    [[nodiscard]] static LegacyXmlNode* fromValue(ScriptAtom value);

    ~LegacyXmlNode() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] virtual bool isDocument() const { return false; }
    [[nodiscard]] LegacyRuntime& runtime() const { return *runtime_; }

    // ---- Name and value -----------------------------------------------------------------------------

    [[nodiscard]] uint8_t nodeType() const { return nodeType_; }
    [[nodiscard]] Storage storage() const { return storage_; }
    [[nodiscard]] bool hasName() const { return storage_ == Storage::kName; }
    [[nodiscard]] bool hasValue() const { return storage_ == Storage::kValue || storage_ == Storage::kEncodedValue; }
    // The name (none unless the node holds one).
    [[nodiscard]] std::optional<LumioString16> getNodeName() const;
    // The value, its references decoded on this first read (none unless the node holds one).
    [[nodiscard]] std::optional<LumioString16> getNodeValue();
    // A node holds one string: setting the name replaces a value and the other way round.
    void setNodeName(const LumioString16& name);
    void setNodeValue(const LumioString16& value);
    // Whether the name begins with the count units (read in place, without a copy).
    [[nodiscard]] bool nameStartsWith(const char16_t* units, uint32_t count) const;
    // The string value of the attribute of that name (matched exactly), or none.
    [[nodiscard]] std::optional<LumioString16> getAttributeString(ScriptAtom name);

    // The part of the name before its first ':' (a ':' at the end does not count), else empty; the
    // part after it, else the whole name; the namespace the prefix is declared for, else empty. None
    // without a name. Kept until the name changes.
    [[nodiscard]] std::optional<LumioString16> prefix();
    [[nodiscard]] std::optional<LumioString16> localName();
    [[nodiscard]] std::optional<LumioString16> namespaceURI();
    // The value of the nearest "xmlns" declaration of the prefix on this node or its ancestors (an empty
    // prefix asks for the default namespace), or none.
    [[nodiscard]] std::optional<LumioString16> namespaceForPrefix(const LumioString16& prefix);
    // The prefix of the nearest declaration of the namespace (empty for a default declaration), or none.
    [[nodiscard]] std::optional<LumioString16> prefixForNamespace(const LumioString16& uri);

    // ---- Links --------------------------------------------------------------------------------------

    [[nodiscard]] LegacyXmlNode* parentNode() const { return parent_.get(); }
    [[nodiscard]] LegacyXmlNode* firstChild() const { return firstChild_.get(); }
    [[nodiscard]] LegacyXmlNode* nextSibling() const { return next_.get(); }
    [[nodiscard]] LegacyXmlNode* previousSibling() const { return previous_.get(); }
    // The end of the sibling chain from firstChild.
    [[nodiscard]] LegacyXmlNode* lastChild() const;
    [[nodiscard]] uint32_t childCount() const { return static_cast<uint32_t>(children_.size()); }
    [[nodiscard]] LegacyXmlNode* childAt(uint32_t index) const { return children_[index]; }

    // ---- Editing ------------------------------------------------------------------------------------

    // Adds child at the end. Nothing happens when child is this node or one of its ancestors, or already
    // a child here (it keeps its place); a child of another parent leaves it first.
    void appendChild(LegacyXmlNode& child);
    // Puts child where before is. Nothing happens when before is not a child here, child already is, or
    // child is this node or one of its ancestors.
    void insertBefore(LegacyXmlNode& child, LegacyXmlNode& before);
    // Takes child out when this node is its parent; it loses its parent and sibling links.
    void removeChild(LegacyXmlNode& child);
    // How many times a node has left its parent, in every tree: code that ran script can tell whether
    // any tree may have changed shape meanwhile without walking one.
    [[nodiscard]] static uint64_t detachments() { return detachments_.load(std::memory_order_relaxed); }
    // A new plain node (never a document) of the same type and string with copies of the attributes;
    // deep copies every descendant too.
    [[nodiscard]] LegacyXmlNode* clone(bool deep);

    // ---- Script objects -----------------------------------------------------------------------------

    // The object scripts see, made on first use: kind XMLNode with the node properties installed.
    // Declaration nodes of content other than version 5 have none (null).
    [[nodiscard]] ScriptObject* scriptObject();
    [[nodiscard]] ScriptObject* existingScriptObject() const { return scriptObject_.get(); }
    // Makes object this node's script object, of the kind given (XML or XMLNode).
    void bind(ScriptObject& object, uint8_t kind);
    // The attributes object, made empty on first use.
    [[nodiscard]] ScriptObject* attributes();
    [[nodiscard]] ScriptObject* existingAttributes() const { return attributes_.get(); }
    // A new attributes object holding copies of the named properties of source, in its slot order.
    void replaceAttributes(ScriptObject& source);
    // The Array of the children's script objects, made on first use and kept current afterwards.
    [[nodiscard]] ScriptObject* childNodes();

    // ---- Text ---------------------------------------------------------------------------------------

    // The markup of the node and its descendants (a document adds its declarations first).
    [[nodiscard]] LumioString16 toString();
    // The text with '"', '&', '\'', '<' and '>' written as entities; the same string when it has none.
    [[nodiscard]] static LumioString16 escape(CorePlayer& player, const LumioString16& text);
    // The entity escape writes for a unit, or null when the unit stands as it is.
    [[nodiscard]] static const char16_t* entityFor(char16_t unit);
    // The count units unitAt(i) gives with the entities escape writes; none when no unit needs one.
    template <typename UnitAt>
    [[nodiscard]] static std::optional<std::u16string> escapedUnits(uint32_t count, UnitAt unitAt) {
        uint32_t first = 0;
        while (first < count && entityFor(unitAt(first)) == nullptr) ++first;
        if (first == count) return std::nullopt;
        std::u16string out;
        out.reserve(count + count / 2);
        for (uint32_t i = 0; i < count; ++i) {
            const char16_t unit = unitAt(i);
            if (const char16_t* entity = entityFor(unit)) {
                out += entity;
            } else {
                out += unit;
            }
        }
        return out;
    }

protected:
    LegacyXmlNode(LegacyRuntime& runtime, uint8_t nodeType, StringRep16& text);

    // The string held: the span of text by the reading rule.
    [[nodiscard]] LumioString16 heldString() const;
    // Text becomes the node's own string (whole, no span) held as storage.
    void holdString(const LumioString16& text, Storage storage);
    // The span of the document's source, held as storage.
    void holdSpan(StringRep16& source, int32_t offset, int32_t length, Storage storage);
    // Leaves its parent, then drops every child (each losing its parent and sibling links), the
    // attributes and the span.
    void resetTree(StringRep16& text);
    // Adds a node made by parsing at the end, without the checks and without refreshing childNodes.
    void appendParsedChild(LegacyXmlNode& child);
    void setNodeType(uint8_t nodeType) { nodeType_ = nodeType; }
    // Refills the childNodes Array from the children, when there is one.
    void refreshChildNodes();

private:
    friend class LegacyXmlDocument;

    // Whether this node is node or one of its ancestors.
    [[nodiscard]] bool isSelfOrAncestorOf(const LegacyXmlNode& node) const;
    [[nodiscard]] int32_t indexOfChild(const LegacyXmlNode& child) const;
    // Declaration nodes of content of version 5 get no sibling links.
    [[nodiscard]] bool takesSiblingLinks() const;
    // Sets the sibling links around the child at index (just added there).
    void linkChildAt(uint32_t index);
    // The children list becomes entries.
    void storeChildren(const std::vector<LegacyXmlNode*>& entries);
    void clearCaches();
    // The version of the content that governs the model.
    [[nodiscard]] int32_t version() const;

    static std::atomic<uint64_t> detachments_;

    pelgc::GCMember<LegacyXmlNode> next_;
    pelgc::GCMember<LegacyXmlNode> previous_;
    pelgc::GCMember<LegacyXmlNode> parent_;
    pelgc::GCMember<LegacyXmlNode> firstChild_;
    pelgc::GCMember<ScriptObject> attributes_;
    pelgc::GCMember<StringRep16> text_;
    int32_t offset_ = 0;
    int32_t length_ = 0;
    Storage storage_ = Storage::kNone;
    uint8_t nodeType_;
    pelgc::GCMember<StringRep16> prefix_;
    pelgc::GCMember<StringRep16> localName_;
    pelgc::GCMember<StringRep16> namespaceURI_;
    pelgc::GCMember<ScriptObject> childNodes_;
    pelgc::GCMember<ScriptObject> scriptObject_;
    pelgc::GCVectorMember<LegacyXmlNode*> children_;
    LegacyRuntime* runtime_;
};

}  // namespace lumio
