// A mark that stalls (the mutator stores into marked objects without allocating) asks its core for a
// safepoint poll; the next check of script code runs the mark's work there and finishes it.

#include <vector>

#include "platform/gc/GCRoot.h"
#include "tests/platform/gc/TestObjects.h"
#include "tests/vm/core/InterpreterTestSupport.h"

namespace vexcore::testing {
namespace {

constexpr uint8_t kReturnVoid = 0x47;

using pelgc::testing::Node;

void collectNodes(Node* node, std::vector<Node*>& nodes) {
    if (node == nullptr) return;
    nodes.push_back(node);
    collectNodes(node->left, nodes);
    collectNodes(node->right, nodes);
}

TEST_F(InterpreterTest, AStalledMarkFinishesAtTheNextCheckOfScriptCode) {
    if (gc().isStressed()) GTEST_SKIP() << "under stress every allocation runs collection work";
    Node* tree = nullptr;
    pelgc::GCRoot root(&gc(), &tree, sizeof tree);
    tree = pelgc::testing::buildTree(gc(), 8);
    std::vector<Node*> nodes;
    collectNodes(tree, nodes);
    gc().startIncrementalMark();
    for (int slice = 0; slice < 1000 && !gc().marker().markStackEmpty(); ++slice) gc().incrementalMarkSlice();
    ASSERT_TRUE(gc().isMarking());
    // Every child swapped through its barrier, no allocation in between: the marked containers turn
    // grey again, and the run of those traps asks for a poll. Entering script code checks the stack:
    // the poll runs a slice of the mark's work (and its finish once nothing is left) and throws nothing.
    const auto swapChildren = [&nodes] {
        for (Node* node : nodes) {
            Node* left = node->left;
            node->left = node->right;
            node->right = left;
        }
    };
    swapChildren();
    swapChildren();
    EXPECT_EQ(core_->pendingInterrupt(), VmCore::kSafepointPoll);
    for (int round = 0; round < 100 && gc().isMarking(); ++round) {
        ASSERT_TRUE(gc().markStallNoted());
        EXPECT_EQ(run(Script{{kReturnVoid}}).errorId, 0);
        EXPECT_FALSE(core_->interruptPending());
        swapChildren();
    }
    EXPECT_FALSE(gc().isMarking());
    EXPECT_EQ(pelgc::testing::countNodes(tree), 511);
}

}  // namespace
}  // namespace vexcore::testing
