/*
 * Walks a display subtree depth first and reads each visible node's drawing back as paths: the
 * build callback fills an edge list and a record for one node, and the path reader is then handed
 * the collection shared by the whole walk.
 */
#include "display/walk/GraphicsCapture.h"

#include "display/list/SObject.h"

namespace lumio {

namespace {

// The edges of one build, kept whole with their styles.
struct CapturedEdgeList final : EdgeSink {
    std::vector<CapturedEdge> edges;
    void addEdge(const QuadCurve& c, const EdgeStyle& s) override {
        edges.push_back({c.anchor1, c.control, c.anchor2, c.isLine != 0, s.fill0, s.fill1, s.mode, s.lineWidth});
    }
};

}  // namespace

void GraphicsCapture::capture(SObject& node, const ClipContext& context, bool recurse, const ChildAccess& access) {
    if (!node.has(SObjectFlag::Visible)) return;
    captureOwn(node, context);
    if (!recurse) return;
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        // A refused child takes its whole subtree with it; the node the capture starts at is not
        // asked about.
        if (!access(*child)) continue;
        ClipContext inner(context);
        inner.applyNode(*child);
        capture(*child, inner, true, access);
    }
}

void GraphicsCapture::captureOwn(SObject& node, const ClipContext& context) {
    CapturedEdgeList sink;
    // Kept on the heap before the build: the fills handed on are raw pointers from its chain, so
    // the record must stay put when drawings_ grows.
    auto& data = *drawings_.emplace_back(std::make_unique<DrawingData>());
    build_(node, context, sink, data);
    if (sink.edges.empty()) return;
    std::vector<OrderedFill> fills;
    for (RColor* fill = data.fillHead(); fill != nullptr; fill = fill->chainNext) {
        fills.push_back({fill, static_cast<int32_t>(fill->order)});
    }
    EdgePathReader reader(context.matrix);
    reader.collectEdges(sink.edges, fills);
    reader.readPaths(paths_);
}

}  // namespace lumio
