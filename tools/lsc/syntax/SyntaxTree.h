#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "tools/lsc/syntax/Node.h"

namespace lsc {

// Owns the nodes of parsed files. Nodes never move once made, so Node* stay valid for the life of
// the tree, and freeing the tree is flat (no recursion however deep the nesting).
class SyntaxTree {
public:
    SyntaxTree() = default;
    SyntaxTree(const SyntaxTree&) = delete;
    SyntaxTree& operator=(const SyntaxTree&) = delete;

    [[nodiscard]] Node* make(NodeKind kind, SourceLocation location);
    [[nodiscard]] size_t nodeCount() const { return count_; }

private:
    // Nodes live in fixed-size blocks: one allocation per block, never moved.
    static constexpr size_t kBlockSize = 1024;
    std::vector<std::unique_ptr<Node[]>> blocks_;
    size_t usedInLastBlock_ = kBlockSize;
    size_t count_ = 0;
};

}  // namespace lsc
