#include "tools/lsc/syntax/SyntaxTree.h"

namespace lsc {

Node* SyntaxTree::make(NodeKind kind, SourceLocation location) {
    if (usedInLastBlock_ == kBlockSize) {
        blocks_.push_back(std::make_unique<Node[]>(kBlockSize));
        usedInLastBlock_ = 0;
    }
    Node& node = blocks_.back()[usedInLastBlock_++];
    ++count_;
    node.kind = kind;
    node.location = location;
    return &node;
}

}  // namespace lsc
