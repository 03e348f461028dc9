#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/xml/XMLNamespaceList.h"
#include "vm/xml/XMLNode.h"
#include "vm/xml/XMLNodeList.h"

namespace vexcore {

// An element: attributes, namespace declarations and children, each created only when first needed.
//
// Children move through three forms as they grow and never move back: none; one child held in the
// element itself (most elements have zero or one child, so no list is allocated for them); a list.
// At most one of singleChild_ and children_ is set.
class XMLElementNode final : public XMLNode {
public:
    explicit XMLElementNode(XMLNode* parent) : XMLNode(parent) {}
    [[nodiscard]] static XMLElementNode* create(pelgc::GC* gc, XMLNode* parent) {
        return new (gc) XMLElementNode(parent);
    }

    [[nodiscard]] XMLNodeKind kind() const override { return XMLNodeKind::kElement; }

    [[nodiscard]] uint32_t numAttributes() const override;
    [[nodiscard]] XMLNodeList* attributeList() const override { return attributes_; }
    [[nodiscard]] XMLNode* attributeAt(uint32_t index) const override { return attributes_->get(index); }
    [[nodiscard]] uint32_t numNamespaces() const override;
    [[nodiscard]] XMLNamespaceList* namespaceList() const override { return namespaces_; }
    [[nodiscard]] uint32_t numChildren() const override;
    [[nodiscard]] XMLNode* childAt(uint32_t index) const override;
    void clearChildren() override;
    // Index 0 of a single child replaces it in place; otherwise the list grows (with null entries) to
    // hold index. The node's parent is the caller's business.
    void setChildAt(uint32_t index, XMLNode* node) override;
    void insertChildAt(uint32_t index, XMLNode* node) override;
    void removeChildAt(uint32_t index) override;
    void childrenToList() override;
    void addAttribute(XMLNode* node) override;
    void appendChild(XMLNode* node) override;
    void setNotification(Atom function, Namespace* publicNamespace) override;

    // Inserts the value's nodes at index (a list of none changes nothing; text becomes a text node).
    // TypeError 1118 when a node is this element or one of its ancestors; the tree is then unchanged.
    void insert(XMLContext& context, uint32_t index, const XMLChildValue& value) override;
    // Puts the value at index (appending at or past the end) and answers the child it replaced.
    // Attribute nodes and text become a text node; detail feeds the notification when nothing was
    // replaced.
    XMLNode* replace(XMLContext& context, uint32_t index, const XMLChildValue& value, String* detail) override;
    // Declares ns here, replacing a declaration of its prefix with another URI; the element and its
    // attributes lose that prefix from their names.
    void addInScopeNamespace(XMLContext& context, Namespace* ns) override;
    void dispose() override;
    [[nodiscard]] uint64_t bytesUsed() const override;

    // An element without children gets an empty child list with room for capacity children (callers
    // that know how many are coming); any other element is left as it is.
    void reserveChildList(uint32_t capacity);
    // Gives the element its declaration list (copies know the exact size up front).
    void setNamespaceList(XMLNamespaceList* list) { namespaces_ = list; }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    // TypeError 1118 when node is this element or one of its ancestors.
    void checkNotAncestor(XMLContext& context, const XMLNode* node) const;
    void checkInsertable(XMLContext& context, const XMLChildValue& value) const;
    void insertChecked(XMLContext& context, uint32_t index, const XMLChildValue& value);

    pelgc::GCMember<XMLNodeList> attributes_;
    pelgc::GCMember<XMLNamespaceList> namespaces_;
    pelgc::GCMember<XMLNode> singleChild_;
    pelgc::GCMember<XMLNodeList> children_;
};

}  // namespace vexcore
