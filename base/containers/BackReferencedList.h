#pragma once

#include "base/containers/RefCountedBlock.h"

namespace lumio {

// A singly linked list of listeners, each entry with a back reference: a word of the listener's own
// that the list clears when the entry leaves, so the listener knows it is no longer listed. Entries
// are pushed at the head. Two forms share this: ValueList holds plain values, HandleList holds counted
// handles of timelines (a new count per entry, released when it leaves).
template <typename Entry, typename Traits>
class BackReferencedList {
public:
    BackReferencedList() = default;
    ~BackReferencedList() { clear(); }
    BackReferencedList(const BackReferencedList&) = delete;
    BackReferencedList& operator=(const BackReferencedList&) = delete;

    struct Node {
        Node* next;
        Entry entry;
        void** backReference;
    };

    // Lists the entry unless an entry for the same target is already listed; answers whether it added.
    bool add(Entry entry, void** backReference) {
        if (find(Traits::targetOf(entry)) != nullptr) return false;
        head_ = new Node{head_, Traits::adopt(entry), backReference};
        return true;
    }
    // Removes the first entry for target; answers whether there was one.
    bool remove(const void* target) {
        for (Node** link = &head_; *link != nullptr; link = &(*link)->next) {
            if (Traits::targetOf((*link)->entry) != target) continue;
            Node* node = *link;
            *link = node->next;
            drop(node);
            return true;
        }
        return false;
    }
    void clear() {
        while (Node* node = head_) {
            head_ = node->next;
            drop(node);
        }
    }

    [[nodiscard]] Node* head() const { return head_; }
    [[nodiscard]] static void* targetOf(const Node* node) { return Traits::targetOf(node->entry); }

private:
    [[nodiscard]] Node* find(const void* target) const {
        for (Node* node = head_; node != nullptr; node = node->next) {
            if (Traits::targetOf(node->entry) == target) return node;
        }
        return nullptr;
    }
    static void drop(Node* node) {
        if (node->backReference != nullptr) *node->backReference = nullptr;
        Traits::release(node->entry);
        delete node;
    }

    Node* head_ = nullptr;
};

struct ValueListTraits {
    static void* targetOf(void* value) { return value; }
    static void* adopt(void* value) { return value; }
    static void release(void*) {}
};

// Entries are a target's handle: the handle's target identifies them, and each entry holds a count.
struct HandleListTraits {
    static void* targetOf(RefCountedBlock* handle) { return handle != nullptr ? handle->target() : nullptr; }
    static RefCountedBlock* adopt(RefCountedBlock* handle) {
        handle->addRef();
        return handle;
    }
    static void release(RefCountedBlock* handle) { handle->release(); }
};

using ValueList = BackReferencedList<void*, ValueListTraits>;
using HandleList = BackReferencedList<RefCountedBlock*, HandleListTraits>;

}  // namespace lumio
