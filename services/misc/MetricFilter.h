#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumio {

// Which metrics a telemetry session writes: a tree of dot-separated name segments, each node enabled or
// not, under a root "*" that covers every name. A name takes the flag of the deepest node it matches
// (a node matches a segment exactly, never a longer segment it begins: "rend" does not cover "render").
// Patterns may end in ".*", "*" or ".", which mean the same as the pattern without them. Answers are
// cached per name (ASCII case ignored) until the tree changes.
class MetricFilter {
public:
    MetricFilter();
    ~MetricFilter();
    MetricFilter(const MetricFilter&) = delete;
    MetricFilter& operator=(const MetricFilter&) = delete;

    // The tree's answer for a name.
    [[nodiscard]] bool lookup(std::string_view name) const;
    // The same through the cache.
    [[nodiscard]] bool isEnabled(std::string_view name);
    // Sets the flag of the pattern's node (its descendants go), adding the nodes it needs; children that
    // end up agreeing with their parent are folded into it.
    void set(std::string_view pattern, bool enabled);
    // Counts the changes of the tree; 0 while nothing was ever set, so everything is enabled.
    [[nodiscard]] uint32_t generation() const { return generation_; }

private:
    struct Node {
        std::string segment;
        bool enabled = true;
        std::vector<std::unique_ptr<Node>> children;  // in matching order
    };

    Node root_;
    uint32_t generation_ = 0;
    std::unordered_map<std::string, std::pair<bool, uint32_t>> cache_;
};

}  // namespace lumio
