/*
 * Makes the value-carrying nodes by kind, and adds the string they hold to the size and the
 * references that the base node reports.
 */
#include "vm/xml/XMLLeafNode.h"

namespace vexcore {

XMLLeafNode* XMLLeafNode::create(pelgc::GC* gc, XMLNodeKind kind, XMLNode* parent, String* value) {
    switch (kind) {
        case XMLNodeKind::kAttribute: return new (gc) XMLAttributeNode(parent, value);
        case XMLNodeKind::kText: return new (gc) XMLTextNode(parent, value);
        case XMLNodeKind::kCData: return new (gc) XMLCDataNode(parent, value);
        case XMLNodeKind::kComment: return new (gc) XMLCommentNode(parent, value);
        case XMLNodeKind::kProcessingInstruction: return new (gc) XMLProcessingInstructionNode(parent, value);
        case XMLNodeKind::kElement: break;
    }
    // Only the kinds that hold a value string are built; kElement ends up here and yields null.
    return nullptr;
}

uint64_t XMLLeafNode::bytesUsed() const {
    const String* text = value_;
    return ownBytesUsed() + (text != nullptr ? text->bytesUsed() : 0);
}

bool XMLLeafNode::trace(pelgc::GC* gc, std::size_t cursor) {
    XMLNode::trace(gc, cursor);
    value_.trace(gc);
    // The base's answer is dropped: one call traces everything.
    return false;
}

}  // namespace vexcore
