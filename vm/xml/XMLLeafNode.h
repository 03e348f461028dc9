#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/String.h"
#include "vm/xml/XMLNode.h"

namespace vexcore {

// The nodes that carry a value string: attribute value, text, CDATA content, comment text or
// processing-instruction body (whose target is the node's name).
class XMLLeafNode : public XMLNode {
public:
    // A new leaf of one of the five value kinds.
    [[nodiscard]] static XMLLeafNode* create(pelgc::GC* gc, XMLNodeKind kind, XMLNode* parent, String* value);

    [[nodiscard]] String* value() const override { return value_; }
    void setValue(String* value) override { value_ = value; }
    [[nodiscard]] uint64_t bytesUsed() const override;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

protected:
    XMLLeafNode(XMLNode* parent, String* value) : XMLNode(parent), value_(value) {}

private:
    pelgc::GCMember<String> value_;
};

// One leaf kind.
template <XMLNodeKind Kind>
class XMLLeafNodeOf final : public XMLLeafNode {
public:
    static_assert(Kind != XMLNodeKind::kElement);
    XMLLeafNodeOf(XMLNode* parent, String* value) : XMLLeafNode(parent, value) {}

    [[nodiscard]] XMLNodeKind kind() const override { return Kind; }
};

using XMLAttributeNode = XMLLeafNodeOf<XMLNodeKind::kAttribute>;
using XMLTextNode = XMLLeafNodeOf<XMLNodeKind::kText>;
using XMLCDataNode = XMLLeafNodeOf<XMLNodeKind::kCData>;
using XMLCommentNode = XMLLeafNodeOf<XMLNodeKind::kComment>;
using XMLProcessingInstructionNode = XMLLeafNodeOf<XMLNodeKind::kProcessingInstruction>;

}  // namespace vexcore
