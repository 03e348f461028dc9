#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/StackMemory.h"

namespace lumio {

// A stack of entries that hold tree nodes, scanned by the collector as a root while it lives. Walks
// that run script code between their steps (a value's conversion, a setter) keep the nodes they still
// have to visit, even when that code detaches them from every tree and collects.
template <typename Entry>
class RootedNodeStack {
public:
    explicit RootedNodeStack(pelgc::GC& gc) : root_(&gc, nullptr, 0) {}

    [[nodiscard]] bool empty() const { return entries_.empty(); }
    // The newest entry; a push may move it.
    [[nodiscard]] Entry& back() { return entries_.back(); }
    template <typename... Parts>
    void push(Parts&&... parts) {
        entries_.emplace_back(std::forward<Parts>(parts)...);
        cover();
    }
    void pop() {
        entries_.pop_back();
        cover();
    }

private:
    // The root follows the entries as they grow, move or shrink.
    void cover() { root_.set(entries_.data(), entries_.size() * sizeof(Entry)); }

    std::vector<Entry> entries_;
    pelgc::StackMemory root_;
};

}  // namespace lumio
