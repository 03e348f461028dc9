#include "display/paths/EdgePathReader.h"

#include <utility>

#include "display/paths/PathCommand.h"

namespace lumio {

namespace {

void reverse(CapturedEdge& edge) { std::swap(edge.start, edge.end); }

// The fill sits in fill0 afterwards when the edge bounds it (any fill when fill is null).
bool takeFill(CapturedEdge& edge, RColor* fill) {
    const bool inFill0 = fill == nullptr ? edge.fill0 != nullptr : edge.fill0 == fill;
    if (inFill0) return true;
    const bool inFill1 = fill == nullptr ? edge.fill1 != nullptr : edge.fill1 == fill;
    if (inFill1) std::swap(edge.fill0, edge.fill1);
    return inFill1;
}

}  // namespace

void EdgePathReader::collectEdges(std::span<const CapturedEdge> edges, std::span<const OrderedFill> fills) {
    nodes_.insert(nodes_.end(), edges.begin(), edges.end());
    for (const OrderedFill& fill : fills) {
        if (fill.fill != nullptr) pushFill(fill);
    }
}

uint64_t EdgePathReader::pointKey(const SPOINT& p) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) | static_cast<uint32_t>(p.y);
}

void EdgePathReader::buildIndex() {
    byPoint_.clear();
    byFill_.clear();
    const auto count = static_cast<uint32_t>(nodes_.size());
    for (uint32_t position = 0; position < count; ++position) {
        const uint32_t index = count - 1 - position;
        const Node& edge = nodes_[index];
        byPoint_[pointKey(edge.start)].push_back(index);
        if (edge.end != edge.start) byPoint_[pointKey(edge.end)].push_back(index);
        if (edge.fill0 != nullptr) byFill_[edge.fill0].nodes.push_back(index);
        if (edge.fill1 != nullptr && edge.fill1 != edge.fill0) byFill_[edge.fill1].nodes.push_back(index);
    }
}

void EdgePathReader::pushFill(const OrderedFill& fill) {
    // Sift up; an equal key rises above the entry already there.
    size_t at = fillHeap_.size();
    fillHeap_.push_back(fill);
    while (at > 0) {
        const size_t parent = (at - 1) / 2;
        if (fillHeap_[parent].order < fill.order) break;
        fillHeap_[at] = fillHeap_[parent];
        at = parent;
    }
    fillHeap_[at] = fill;
}

OrderedFill EdgePathReader::popFill() {
    const OrderedFill top = fillHeap_.front();
    const OrderedFill moving = fillHeap_.back();
    fillHeap_.pop_back();
    const size_t count = fillHeap_.size();
    if (count == 0) return top;
    // Sift the last entry down from the root; between equal children the left one is taken.
    size_t at = 0;
    for (;;) {
        size_t child = 2 * at + 1;
        if (child >= count) break;
        if (child + 1 < count && fillHeap_[child + 1].order < fillHeap_[child].order) ++child;
        if (fillHeap_[child].order >= moving.order) break;
        fillHeap_[at] = fillHeap_[child];
        at = child;
    }
    fillHeap_[at] = moving;
    return top;
}

EdgePathReader::Node* EdgePathReader::findEdge(RColor* fill, const SPOINT* point, bool backward) {
    if (point == nullptr) return findAnyEdge(fill);
    const auto bucket = byPoint_.find(pointKey(*point));
    if (bucket == byPoint_.end()) return nullptr;
    for (uint32_t index : bucket->second) {
        Node& edge = nodes_[index];
        const SPOINT& near = backward ? edge.end : edge.start;
        const SPOINT& far = backward ? edge.start : edge.end;
        // A fill's edge may be walked either way; a stroke's keeps its drawn direction. Only the
        // edge found is turned around, so a fill's search never turns another fill's or a
        // stroke's edges.
        const bool turned = near != *point && !strokeMode_ && far == *point;
        if ((near == *point || turned) && takeFill(edge, fill)) {
            if (turned) reverse(edge);
            return &edge;
        }
    }
    return nullptr;
}

EdgePathReader::Node* EdgePathReader::findAnyEdge(RColor* fill) {
    if (fill == nullptr) {
        for (auto index = nodes_.size(); index-- > 0;) {
            if (takeFill(nodes_[index], nullptr)) return &nodes_[index];
        }
        return nullptr;
    }
    const auto found = byFill_.find(fill);
    if (found == byFill_.end()) return nullptr;
    // An edge stops bounding a fill only for good, so the edges passed over stay passed.
    FillEdges& edges = found->second;
    for (; edges.consumed < edges.nodes.size(); ++edges.consumed) {
        Node& edge = nodes_[edges.nodes[edges.consumed]];
        if (takeFill(edge, fill)) return &edge;
    }
    return nullptr;
}

EdgePathReader::Node* EdgePathReader::chainStart(Node* node, RColor* fill) {
    // Each edge found is taken out of the search while the walk goes on, so a closed stroke ends
    // where it began; all get their fill back afterwards.
    std::vector<Node*> collected{node};
    node->fill0 = nullptr;
    Node* first = node;
    for (;;) {
        const SPOINT start = first->start;
        Node* before = findEdge(fill, &start, true);
        if (before == nullptr) break;
        before->fill0 = nullptr;
        collected.push_back(before);
        first = before;
    }
    for (Node* taken : collected) taken->fill0 = fill;
    return first;
}

void EdgePathReader::emitChains(Node* node, RColor* fill, RebuiltPaths& out) {
    while (node != nullptr) {
        out.commands.push_back(static_cast<int32_t>(PathCommand::MoveTo));
        out.points.push_back(node->start);
        while (node != nullptr) {
            const CapturedEdge& edge = *node;
            if (edge.isLine) {
                out.commands.push_back(static_cast<int32_t>(PathCommand::LineTo));
            } else {
                out.commands.push_back(static_cast<int32_t>(PathCommand::CurveTo));
                out.points.push_back(edge.control);
            }
            out.points.push_back(edge.end);
            // Consumed for this fill; the other side's fill still finds it. The search may turn
            // this very edge around, so it looks for a copy of the end.
            node->fill0 = nullptr;
            const SPOINT end = edge.end;
            node = findEdge(fill, &end, false);
        }
        node = findEdge(fill, nullptr, false);
    }
}

void EdgePathReader::readPaths(RebuiltPaths& out) {
    buildIndex();
    while (!fillHeap_.empty()) {
        RColor* fill = popFill().fill;
        Node* node = findEdge(fill, nullptr, false);
        if (node == nullptr) continue;
        out.fills.push_back(fill);
        out.matrices.push_back(matrix_);
        strokeMode_ = node->mode == kStrokeEdgeMode;
        out.points.push_back({RebuiltPaths::kMarker, RebuiltPaths::kMarker});
        out.points.push_back({strokeMode_ ? RebuiltPaths::kStrokeHeader : RebuiltPaths::kFillHeader, node->lineWidth});
        if (node->lineWidth != 0) node = chainStart(node, fill);
        emitChains(node, fill, out);
    }
    nodes_.clear();
    byPoint_.clear();
    byFill_.clear();
}

}  // namespace lumio
