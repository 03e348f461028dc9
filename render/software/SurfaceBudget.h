#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumio {

class SurfaceBudget;

// Kinds of budget items; a render target's cache surface is kind 12, its filter surface kind 5.
inline constexpr int32_t kSurfaceBudgetKindCount = 19;
inline constexpr int32_t kSurfaceBudgetKindFilterSurface = 5;
inline constexpr int32_t kSurfaceBudgetKindCacheSurface = 12;

// One purgeable surface in the player's budget. The budget keeps its items in a list, most recently
// used first; destroying an item unlinks it (the next item becomes the head when it was the head)
// and takes its bytes off the budget.
class SurfaceBudgetItem {
public:
    SurfaceBudgetItem(int32_t kind, size_t storedByteSize) : kind_(kind), storedByteSize_(storedByteSize) {}
    virtual ~SurfaceBudgetItem();
    SurfaceBudgetItem(const SurfaceBudgetItem&) = delete;
    SurfaceBudgetItem& operator=(const SurfaceBudgetItem&) = delete;

    [[nodiscard]] int32_t kind() const { return kind_; }
    // The surface's own size when it knows one, else the size stored at creation.
    [[nodiscard]] virtual size_t byteSize() const { return storedByteSize_; }
    // Whether the surface may be dropped now (not while it is drawn into or locked).
    [[nodiscard]] virtual bool canPurge() const = 0;
    // Drops the surface; the item is destroyed by its owner afterwards or stays without a surface.
    virtual void purge() = 0;

    // Adds the item to the front of the budget's list.
    void registerWith(SurfaceBudget& cache);
    // Moves the item to the front of the list.
    void touch();

    [[nodiscard]] SurfaceBudgetItem* next() const { return next_; }
    [[nodiscard]] SurfaceBudgetItem* previous() const { return previous_; }
    [[nodiscard]] SurfaceBudget* cache() const { return cache_; }
    [[nodiscard]] bool touched() const { return touched_; }

private:
    friend class SurfaceBudget;

    bool touched_ = false;
    SurfaceBudgetItem* previous_ = nullptr;
    SurfaceBudgetItem* next_ = nullptr;
    SurfaceBudget* cache_ = nullptr;
    int32_t kind_;
    size_t storedByteSize_;
    size_t registeredBytes_ = 0;
};

// The budget of cache and filter surfaces: total and per-kind byte counts and live item counts,
// and the list of items, most recently used first. Purging walks from the least recently used end.
class SurfaceBudget {
public:
    SurfaceBudget() = default;
    ~SurfaceBudget();
    SurfaceBudget(const SurfaceBudget&) = delete;
    SurfaceBudget& operator=(const SurfaceBudget&) = delete;

    [[nodiscard]] size_t totalBytes() const { return totalBytes_; }
    [[nodiscard]] size_t bytesOfKind(int32_t kind) const;
    [[nodiscard]] int32_t countOfKind(int32_t kind) const;
    [[nodiscard]] int32_t itemCount() const { return itemCount_; }
    [[nodiscard]] SurfaceBudgetItem* head() const { return head_; }
    // Set whenever an item moved to the front; cleared by the caller that reads it.
    bool reordered = false;

    // Purges items from the least recently used end until the total is at most `budget`; items
    // that refuse (canPurge false) are skipped. A purge may destroy other items of the same owner.
    // Returns how many purges ran.
    int32_t purgeDownTo(size_t budget);

private:
    friend class SurfaceBudgetItem;
    void link(SurfaceBudgetItem& item);
    void unlink(SurfaceBudgetItem& item);

    SurfaceBudgetItem* head_ = nullptr;
    size_t totalBytes_ = 0;
    int32_t itemCount_ = 0;
    std::array<size_t, kSurfaceBudgetKindCount> kindBytes_{};
    std::array<int32_t, kSurfaceBudgetKindCount> kindCounts_{};
};

// A counted object in a member slot (a render target's cached surface): clears the owner's size
// field, drops one reference, releasing the object when the count reaches 0, and clears the slot.
template <typename Counted, typename SizeField>
void releaseCachedSurfaceRef(SizeField& sizeField, Counted*& slot) {
    sizeField = SizeField{};
    if (slot && slot->dropReference() == 0) slot->release();
    slot = nullptr;
}

// Destroys a singly linked list through each node's deleting destructor, reading `next` first.
template <typename Node>
void destroyNodeList(Node*& first) {
    Node* node = first;
    first = nullptr;
    while (node) {
        Node* following = node->next;
        delete node;
        node = following;
    }
}

}  // namespace lumio
