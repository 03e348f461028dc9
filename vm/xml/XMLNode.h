#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "vm/core/Atom.h"
#include "vm/core/Namespace.h"
#include "vm/core/RCList.h"
#include "vm/core/String.h"
#include "vm/xml/XMLNodeAux.h"
#include "vm/xml/XMLNodeKind.h"

namespace vexcore {

class Multiname;
class VmCore;
class XMLChildValue;
class XMLNamespaceList;
class XMLNodeList;
struct XMLContext;

// One node of an E4X tree on the collected heap. Script XML values are views on these: many script
// objects may wrap one node, and a change made through one is seen through all.
//
// Invariants:
// - A node's name is either absent, a bare interned local name (in the public namespace of the
//   wrapping object), or an aux record (a namespaced name and/or a notification function); never both.
// - parent names the element that last took the node as a child or attribute; attributes name their
//   element but are never among its children.
// - Only elements carry attributes, namespace declarations, children and notification functions; the
//   operations for them do nothing on the other kinds (callers check kinds first).
class XMLNode : public pelgc::GCObject {
public:
    ~XMLNode() override = default;

    // ---- Value, kind and the element storage (leaf kinds answer empty) ---------------------------

    [[nodiscard]] virtual String* value() const { return nullptr; }
    virtual void setValue(String* /*value*/) {}
    [[nodiscard]] virtual XMLNodeKind kind() const = 0;

    [[nodiscard]] virtual uint32_t numAttributes() const { return 0; }
    [[nodiscard]] virtual XMLNodeList* attributeList() const { return nullptr; }
    // Attribute i, which the caller keeps below numAttributes().
    [[nodiscard]] virtual XMLNode* attributeAt(uint32_t /*index*/) const { return nullptr; }
    [[nodiscard]] virtual uint32_t numNamespaces() const { return 0; }
    [[nodiscard]] virtual XMLNamespaceList* namespaceList() const { return nullptr; }
    [[nodiscard]] virtual uint32_t numChildren() const { return 0; }
    // Null at or beyond numChildren().
    [[nodiscard]] virtual XMLNode* childAt(uint32_t /*index*/) const { return nullptr; }
    virtual void clearChildren() {}
    virtual void setChildAt(uint32_t /*index*/, XMLNode* /*node*/) {}
    virtual void insertChildAt(uint32_t /*index*/, XMLNode* /*node*/) {}
    virtual void removeChildAt(uint32_t /*index*/) {}
    virtual void childrenToList() {}
    virtual void addAttribute(XMLNode* /*node*/) {}
    virtual void appendChild(XMLNode* /*node*/) {}
    // The change-notification function; the null object when there is none.
    virtual void setNotification(Atom /*function*/, Namespace* /*publicNamespace*/) {}
    [[nodiscard]] Atom notification() const;
    [[nodiscard]] uint32_t length() const { return numChildren(); }

    // The E4X insertion algorithms (elements only; see XMLElementNode).
    virtual void insert(XMLContext& /*context*/, uint32_t /*index*/, const XMLChildValue& /*value*/) {}
    virtual XMLNode* replace(XMLContext& /*context*/, uint32_t /*index*/, const XMLChildValue& /*value*/,
                             String* /*detail*/) {
        return nullptr;
    }
    virtual void addInScopeNamespace(XMLContext& /*context*/, Namespace* /*ns*/) {}
    // Breaks the tree below this node apart.
    virtual void dispose() {}
    // The node's blocks, its name, its value and, for elements, everything below it.
    [[nodiscard]] virtual uint64_t bytesUsed() const;

    // ---- Parent and name ----------------------------------------------------------------------------

    [[nodiscard]] XMLNode* parent() const { return parent_; }
    void setParent(XMLNode* parent) { parent_ = parent; }
    [[nodiscard]] bool isElement() const { return kind() == XMLNodeKind::kElement; }

    // The local name, or null when the node has none.
    [[nodiscard]] String* localName() const;
    // The namespace of the name (publicNamespace for a bare name); null when the node has no name.
    [[nodiscard]] Namespace* nameNamespace(Namespace* publicNamespace) const;
    // False when the node has no name; otherwise fills the name, its namespace and, for attributes,
    // the attribute flag.
    [[nodiscard]] bool getQName(Namespace* publicNamespace, Multiname& name) const;
    // Names the node; either may be null. A name in the public namespace (or none) is kept bare.
    void setQName(VmCore& core, String* name, Namespace* ns);
    // Same interned local name and same namespace URI (or both without a name).
    [[nodiscard]] bool sameName(const XMLNode& other) const;

    // ---- Tree queries -------------------------------------------------------------------------------

    // Removes child i (when there is one) and clears its parent.
    void deleteByIndex(uint32_t index);
    // The position among the parent's children; -1 for attributes, roots and nodes not found.
    [[nodiscard]] int32_t childIndex() const;
    // False for comments, processing instructions and elements with an element child.
    [[nodiscard]] bool hasSimpleContent() const;
    // True only for elements with an element child.
    [[nodiscard]] bool hasComplexContent() const;
    // "attribute", "text" (text and CDATA), "comment", "processing-instruction" or "element".
    [[nodiscard]] String* nodeKindName(VmCore& core) const;
    // This node or one of its ancestors is node.
    [[nodiscard]] bool isSelfOrDescendantOf(const XMLNode* node) const;
    // This node or an ancestor carries a notification function.
    [[nodiscard]] bool hasNotificationInChain() const;

    // A copy of the subtree without parent; comments and processing instructions are left out while
    // the settings ignore them. The notification function is not copied.
    [[nodiscard]] XMLNode* deepCopy(XMLContext& context) const;
    // The same kind, name, attributes (any order), value and children (in order).
    [[nodiscard]] bool equals(XMLContext& context, const XMLNode* other) const;

    // ---- Namespaces in scope ------------------------------------------------------------------------

    // The index of this element's own declaration of ns (same URI and prefix; a namespace without a
    // prefix takes the first URI match; a match declared with the empty prefix ends the search); -1.
    [[nodiscard]] int32_t findInScopeNamespace(const Namespace* ns) const;
    // Appends the declarations of this node and its ancestors, nearest first, skipping a prefix that
    // the list already holds (namespaces without a prefix compare by URI).
    void collectInScopeNamespaces(RCList<Namespace>& out) const;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

protected:
    explicit XMLNode(XMLNode* parent) : parent_(parent) {}

    // The node's own block, its name record and its name.
    [[nodiscard]] uint64_t ownBytesUsed() const;
    [[nodiscard]] XMLNodeAux* aux() const { return aux_; }
    void setAux(XMLNodeAux* aux) {
        aux_ = aux;
        name_ = nullptr;
    }

private:
    pelgc::GCMember<XMLNode> parent_;
    // A bare local name in the public namespace; null when the name lives in aux_ or is absent.
    pelgc::GCMember<String> name_;
    pelgc::GCMember<XMLNodeAux> aux_;
};

}  // namespace vexcore
