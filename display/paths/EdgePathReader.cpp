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
    for (const CapturedEdge& edge : edges) {
        nodes_.push_back({head_, edge});
        head_ = &nodes_.back();
    }
    for (const OrderedFill& fill : fills) {
        if (fill.fill != nullptr) pushFill(fill);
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
    Node* previous = nullptr;
    for (Node* node = head_; node != nullptr;) {
        CapturedEdge& edge = node->edge;
        bool qualifies = point == nullptr;
        if (!qualifies) {
            const SPOINT& near = backward ? edge.end : edge.start;
            const SPOINT& far = backward ? edge.start : edge.end;
            qualifies = near == *point;
            // A fill's edge may be walked either way; a stroke's keeps its drawn direction.
            if (!qualifies && !strokeMode_ && far == *point) {
                reverse(edge);
                qualifies = true;
            }
        }
        if (qualifies && takeFill(edge, fill)) return node;
        Node* next = node->next;
        // Edges consumed by every fill they bound leave the list on a forward search.
        if (!qualifies && !backward && edge.fill0 == nullptr && edge.fill1 == nullptr) {
            (previous == nullptr ? head_ : previous->next) = next;
        } else {
            previous = node;
        }
        node = next;
    }
    return nullptr;
}

EdgePathReader::Node* EdgePathReader::chainStart(Node* node, RColor* fill) {
    // Each edge found is taken out of the search while the walk goes on, so a closed stroke ends
    // where it began; all get their fill back afterwards.
    std::vector<Node*> collected{node};
    node->edge.fill0 = nullptr;
    Node* first = node;
    for (;;) {
        const SPOINT start = first->edge.start;
        Node* before = findEdge(fill, &start, true);
        if (before == nullptr) break;
        before->edge.fill0 = nullptr;
        collected.push_back(before);
        first = before;
    }
    for (Node* taken : collected) taken->edge.fill0 = fill;
    return first;
}

void EdgePathReader::emitChains(Node* node, RColor* fill, RebuiltPaths& out) {
    while (node != nullptr) {
        out.commands.push_back(static_cast<int32_t>(PathCommand::MoveTo));
        out.points.push_back(node->edge.start);
        while (node != nullptr) {
            const CapturedEdge& edge = node->edge;
            if (edge.isLine) {
                out.commands.push_back(static_cast<int32_t>(PathCommand::LineTo));
            } else {
                out.commands.push_back(static_cast<int32_t>(PathCommand::CurveTo));
                out.points.push_back(edge.control);
            }
            out.points.push_back(edge.end);
            // Consumed for this fill; the other side's fill still finds it. The search may turn
            // this very edge around, so it looks for a copy of the end.
            node->edge.fill0 = nullptr;
            const SPOINT end = edge.end;
            node = findEdge(fill, &end, false);
        }
        node = findEdge(fill, nullptr, false);
    }
}

void EdgePathReader::readPaths(RebuiltPaths& out) {
    while (!fillHeap_.empty()) {
        RColor* fill = popFill().fill;
        Node* node = findEdge(fill, nullptr, false);
        if (node == nullptr) continue;
        out.fills.push_back(fill);
        out.matrices.push_back(matrix_);
        strokeMode_ = node->edge.mode == kStrokeEdgeMode;
        out.points.push_back({RebuiltPaths::kMarker, RebuiltPaths::kMarker});
        out.points.push_back({strokeMode_ ? RebuiltPaths::kStrokeHeader : RebuiltPaths::kFillHeader, node->edge.lineWidth});
        if (node->edge.lineWidth != 0) node = chainStart(node, fill);
        emitChains(node, fill, out);
    }
    head_ = nullptr;
    nodes_.clear();
}

}  // namespace lumio
