#pragma once

#include <cstddef>

#include "platform/gc/GC.h"
#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/RCObject.h"
#include "tests/platform/gc/DeathCount.h"

namespace pelgc::testing {

// An exactly traced, finalizable node with two barriered children that counts its deaths.
struct Node : GCObject {
    explicit Node(int* deaths = nullptr, int value = 0) : deaths(deaths), value(value) {}
    ~Node() override { countDeath(deaths); }
    bool trace(GC* gc, std::size_t) override {
        left.trace(gc);
        right.trace(gc);
        return false;
    }

    GCMember<Node> left;
    GCMember<Node> right;
    int* deaths;
    int value;
};

// A reference-counted node: its child holds a count.
struct Counted : RCObject {
    explicit Counted(int* deaths = nullptr) : deaths(deaths) {}
    ~Counted() override { countDeath(deaths); }
    bool trace(GC* gc, std::size_t) override {
        child.trace(gc);
        return false;
    }

    GCMember<Counted> child;
    int* deaths;
};

// Builds a complete binary tree of the given depth; answers its root.
inline Node* buildTree(GC& gc, int depth, int* deaths = nullptr) {
    Node* node = new (&gc) Node(deaths, depth);
    if (depth > 0) {
        node->left = buildTree(gc, depth - 1, deaths);
        node->right = buildTree(gc, depth - 1, deaths);
    }
    return node;
}

// Still an allocated object of the collector (its block may have gone back to the heap).
inline bool isLive(GC& gc, const void* object) {
    return gc.findBeginning(object, false) == object &&
           (GC::objectBits(object) & ObjectBits::kFreeSlot) != ObjectBits::kFreeSlot;
}

inline int countNodes(const Node* node) {
    return node == nullptr ? 0 : 1 + countNodes(node->left) + countNodes(node->right);
}

}  // namespace pelgc::testing
