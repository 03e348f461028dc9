/*
 * Decides whether a metric is enabled from a tree of dotted name segments, where each node's flag
 * holds for everything below it that has no node of its own. Setting a pattern edits the tree,
 * drops nodes that no longer matter and raises a generation number. Queries go through a cache
 * keyed by the lower-cased name, whose entries count only while their generation is current.
 */
#include "services/misc/MetricFilter.h"

#include <algorithm>

namespace lumio {

namespace {

enum class SegmentMatch { kNone, kExact, kPrefix };

// A node's segment against the rest of a name: the whole rest, or its first segment.
SegmentMatch matchMetricSegment(std::string_view segment, std::string_view rest) {
    if (rest == segment) return SegmentMatch::kExact;
    // The dot must follow directly, so "net" matches "net.tcp" but not "network".
    if (rest.size() > segment.size() && rest.starts_with(segment) && rest[segment.size()] == '.') {
        return SegmentMatch::kPrefix;
    }
    return SegmentMatch::kNone;
}

// The pattern without an ending that means "and everything below"; empty for the whole tree.
std::string_view metricPatternStem(std::string_view pattern) {
    if (pattern == "*") return {};
    // The longest ending comes first; otherwise "net.*" would lose only its star and keep the dot.
    // A lone "." or ".*" leaves nothing and so means the whole tree.
    for (std::string_view ending : {".*", "*", "."}) {
        if (pattern.ends_with(ending)) return pattern.substr(0, pattern.size() - ending.size());
    }
    return pattern;
}

std::string lowerMetricName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

}  // namespace

// The root's segment is never compared, as searches look only at children.
MetricFilter::MetricFilter() { root_.segment = "*"; }

MetricFilter::~MetricFilter() = default;

bool MetricFilter::lookup(std::string_view name) const {
    const Node* node = &root_;
    std::string_view rest = name;
    while (true) {
        const Node* deeper = nullptr;
        for (const auto& child : node->children) {
            const SegmentMatch match = matchMetricSegment(child->segment, rest);
            if (match == SegmentMatch::kExact) return child->enabled;
            if (match == SegmentMatch::kPrefix) {
                deeper = child.get();
                rest.remove_prefix(child->segment.size() + 1);
                break;
            }
        }
        // No child fits, so the deepest node reached decides: with only "net" in the tree,
        // "net.tcp.rx" gets the flag of "net".
        if (deeper == nullptr) return node->enabled;
        node = deeper;
    }
}

bool MetricFilter::isEnabled(std::string_view name) {
    auto [entry, made] = cache_.try_emplace(lowerMetricName(name), false, generation_);
    // A new entry already carries the current generation but only a placeholder flag, so `made`
    // has to be tested as well.
    if (made || entry->second.second != generation_) entry->second = {lookup(name), generation_};
    return entry->second.first;
}

void MetricFilter::set(std::string_view pattern, bool enabled) {
    std::string_view rest = metricPatternStem(pattern);
    // Holds the nodes passed on the way down, root first, for the folding at the end.
    std::vector<Node*> path{&root_};
    bool changed = false;
    Node* target = nullptr;
    if (rest.empty()) target = &root_;
    while (target == nullptr) {
        Node* node = path.back();
        Node* deeper = nullptr;
        for (const auto& child : node->children) {
            const SegmentMatch match = matchMetricSegment(child->segment, rest);
            if (match == SegmentMatch::kExact) {
                target = child.get();
                break;
            }
            if (match == SegmentMatch::kPrefix) {
                deeper = child.get();
                rest.remove_prefix(child->segment.size() + 1);
                break;
            }
        }
        if (target != nullptr) break;
        if (deeper != nullptr) {
            path.push_back(deeper);
            continue;
        }
        // A new chain under the node: its segments take the node's flag, the last one the new value.
        const bool inherited = node->enabled;
        // For "net.tcp.rx" under an existing "net", this builds "tcp" with the flag of "net" and
        // "rx" with the new value. Only "tcp" joins the path, since "rx" has no children to fold.
        auto chain = std::make_unique<Node>();
        Node* link = chain.get();
        while (true) {
            const size_t dot = rest.find('.');
            link->segment = rest.substr(0, dot);
            if (dot == std::string_view::npos) break;
            link->enabled = inherited;
            rest.remove_prefix(dot + 1);
            link->children.push_back(std::make_unique<Node>());
            path.push_back(link);
            link = link->children.back().get();
        }
        link->enabled = enabled;
        // Siblings never share a segment, because a match would have been followed above, so their
        // order does not affect lookups.
        node->children.insert(node->children.begin(), std::move(chain));
        changed = true;
        break;
    }
    if (target != nullptr) {
        // Setting a node overrides all earlier settings below it. Repeating a setting changes
        // nothing and keeps the cache valid.
        changed = target->enabled != enabled || !target->children.empty();
        target->enabled = enabled;
        target->children.clear();
    }
    // Children that all agree with their parent and have none of their own say nothing: fold them.
    for (auto node = path.rbegin(); node != path.rend() && *node != target; ++node) {
        Node& parent = **node;
        const bool redundant = !parent.children.empty() &&
                               std::all_of(parent.children.begin(), parent.children.end(), [&](const auto& child) {
                                   return child->enabled == parent.enabled && child->children.empty();
                               });
        // The walk goes from the deepest node up, since a parent can fold only once its children
        // have none. A node that keeps its children also stops every node above it from folding.
        if (!redundant) break;
        parent.children.clear();
    }
    // One step makes all cached answers stale at once; each is worked out again when next asked
    // for.
    if (changed) ++generation_;
}

}  // namespace lumio
