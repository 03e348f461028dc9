#pragma once

#include <atomic>
#include <cstdint>

namespace ios {

class DependentList;

// A member of an owner's list of dependents (filters of a bitmap, surfaces of a view): the owner tells
// its dependents of changes, asks whether all are ready and sums their sizes.
class DependentNode {
public:
    // Links the node at the head of the owner's list when an owner is given.
    explicit DependentNode(DependentList* owner = nullptr);
    // Leaves the owner's list.
    virtual ~DependentNode();
    DependentNode(const DependentNode&) = delete;
    DependentNode& operator=(const DependentNode&) = delete;

    virtual void notify(int32_t value) = 0;
    [[nodiscard]] virtual bool isReady() const = 0;
    [[nodiscard]] virtual int32_t size(int32_t /*value*/) const { return 0; }

    [[nodiscard]] DependentList* owner() const { return owner_.load(std::memory_order_acquire); }

private:
    friend class DependentList;
    DependentNode* next_ = nullptr;
    DependentNode* previous_ = nullptr;
    std::atomic<DependentList*> owner_{nullptr};
};

class DependentList {
public:
    DependentList() = default;
    // Unlinks every node, head first, waiting for a node still being linked by another thread.
    virtual ~DependentList();
    DependentList(const DependentList&) = delete;
    DependentList& operator=(const DependentList&) = delete;

    // Links the node at the head unless it already belongs to this list.
    void add(DependentNode& node);
    // Unlinks the node when it belongs to this list.
    void remove(DependentNode& node);

    // Each node's notify, head to tail (a node may leave the list from its own notify).
    void notifyAll(int32_t value);
    [[nodiscard]] bool allReady() const;
    [[nodiscard]] int32_t total(int32_t value) const;

    [[nodiscard]] DependentNode* head() const { return head_; }
    [[nodiscard]] DependentNode* tail() const { return tail_; }

private:
    DependentNode* head_ = nullptr;
    DependentNode* tail_ = nullptr;
};

}  // namespace ios
