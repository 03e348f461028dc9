// Display trees from fuzzer bytes: nodes of any kind at any depth with clip depths, masks (also
// masks of their own ancestors), invisible nodes, mouse flags, scaling grids, scroll rectangles and
// matrices (huge ones too), drawing polygons with any coordinates; updated, rendered once into a
// small surface (edit-text nodes drawn straight into it where their clips let them) and hit-tested
// at fuzzer points by both walks and the pointer-target search. Button records from the same bytes
// go through the record reader, the state planning and the queueing of condition actions.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "display/drawing/NodeTextContent.h"
#include "base/geom/QuadCurve.h"
#include "base/geom/RectOps.h"
#include "display/hit/PointerHitTest.h"
#include "display/hit/PointerTargetSearch.h"
#include "display/list/ActionList.h"
#include "display/list/ChildList.h"
#include "display/list/Node3DChain.h"
#include "display/list/NodeCacheTarget.h"
#include "display/render/RenderContentSource.h"
#include "display/render/RenderWalk.h"
#include "display/render/UpdateWalk.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/buttons/ButtonActions.h"
#include "player/movie/buttons/ButtonStateChange.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"
#include "tests/display/list/TimelineDouble.h"
#include "tests/display/list/TreeTestHost.h"

namespace {

using namespace lumio;

class TreeFuzzInput {
public:
    TreeFuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int32_t int32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // Mostly within the stage, sometimes anything.
    int32_t coordinate() { return (byte() & 15) == 0 ? int32() : static_cast<int32_t>(byte()) * 40 - 1000; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Each node draws one closed polygon in one colour; its edges serve drawing, clips and hit tests.
class FuzzTreeContent final : public RenderContentSource, public HitTestHost {
public:
    std::map<SObject*, std::vector<SPOINT>> polygons;
    std::map<SObject*, uint32_t> colors;
    std::map<SObject*, uint32_t> flags;

    void buildHitEdges(SObject& node, const MATRIX& m, std::vector<HitEdge>& out) override {
        forEachEdge(node, m, [&](const QuadCurve& c) { out.push_back({c, 0, 1, HitEdgeRule::NonZero}); });
    }
    SRECT transformedBounds(SObject& node, const MATRIX& m) override {
        SRECT b;
        forEachEdge(node, m, [&](const QuadCurve& c) { b = rectUnion(b, controlBounds(c)); });
        return b;
    }
    SRECT textBounds(SObject& node) override { return transformedBounds(node, MATRIX{}); }
    std::optional<uint32_t> interactiveFlags(SObject& node) override {
        auto found = flags.find(&node);
        return found != flags.end() ? std::optional<uint32_t>(found->second) : std::nullopt;
    }
    bool fromScriptMovie(SObject& node) override { return flags.count(&node) != 0; }
    RColor* buildRenderCache(SObject& node, const ClipContext& context, Rasterizer& raster, REdgeList& edges) override {
        if (polygons.count(&node) == 0) return nullptr;
        fills_.push_back(std::make_unique<RColor>());
        RColor* fill = fills_.back().get();
        const uint32_t c = colors[&node];
        fill->setSolid(&context.colorTransform, static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                       static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24));
        fill->order = 1;
        fill->prepare(&raster);
        forEachEdge(node, context.matrix, [&](const QuadCurve& q) { edges.addCurve(q, fill, nullptr, EdgeRule::NonZero); });
        return fill;
    }
    void buildClipShapes(SObject& node, const MATRIX& m, RColor* clipFill, REdgeList& edges) override {
        forEachEdge(node, m, [&](const QuadCurve& q) { edges.addCurve(q, clipFill, nullptr, EdgeRule::NonZero); });
    }

private:
    template <typename Visit>
    void forEachEdge(SObject& node, const MATRIX& m, Visit visit) {
        auto found = polygons.find(&node);
        if (found == polygons.end() || found->second.size() < 2) return;
        const std::vector<SPOINT>& p = found->second;
        for (size_t i = 0; i < p.size(); ++i) {
            visit(curveFromLine(m.transformPoint(p[i]), m.transformPoint(p[(i + 1) % p.size()])));
        }
    }

    std::vector<std::unique_ptr<RColor>> fills_;
};

constexpr int32_t kFuzzKinds[] = {-1, 0, 2, 6, 9, 14, 97};

// The text content of edit-text nodes, in device fonts: their polygons stand for the field's drawing.
class FuzzText final : public NodeTextContent {
public:
    SRECT localBounds() override { return {}; }
    bool usesDeviceFonts() const override { return true; }
    bool buildTextEdges(const TextContentRequest&, DrawingData&) override { return false; }
};

void fuzzButtonRecords(TreeFuzzInput& in, lumio::testing::TreeTestHost& tree) {
    std::vector<uint8_t> bytes(in.byte());
    for (uint8_t& b : bytes) b = in.byte();
    CharacterRecord button;
    button.kind = CharacterKind::Button;
    button.id = 7;
    button.tagCode = static_cast<uint16_t>((in.byte() & 1) != 0 ? TagCode::DefineButton2 : TagCode::DefineButton);
    button.span = {bytes.data(), static_cast<uint32_t>(bytes.size()), 0};
    const int32_t version = in.byte() % 12;
    (void)planButtonStateChange(button, version, in.int32(), in.byte() % 6, in.byte() % 6,
                                [](uint16_t id) { return id % 3 != 0; });
    // The condition actions of the same bytes, for a transition from the input.
    auto& actions = *new (&tree.gc()) ActionList();
    (void)queueButtonActions(button, version, static_cast<ButtonTransition>(in.byte() % 9), nullptr, &button, actions);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TreeFuzzInput in(data, size);
    FuzzText text;
    lumio::testing::TreeTestHost tree;
    fuzzButtonRecords(in, tree);
    FuzzTreeContent content;
    std::vector<SObject*> nodes;
    SObject* root = tree.node("root", false);
    root->set(SObjectFlag::Visible);
    nodes.push_back(root);
    alignas(16) static const unsigned char characterStandIn[16] = {};
    const auto* character = reinterpret_cast<const CharacterRecord*>(characterStandIn);
    const int nodeCount = in.byte() % 24;
    for (int i = 0; i < nodeCount; ++i) {
        const uint8_t shape = in.byte();
        SObject* node = tree.node("n", (shape & 1) != 0);
        const int32_t kind = kFuzzKinds[in.byte() % std::size(kFuzzKinds)];
        node->setCharacter(kind >= 0 ? character : nullptr, kind);
        // Edit-text nodes carry text content: the render walk draws them straight into the surface
        // where their clips let it.
        if (kind == SObject::kEditTextKind) node->setTextContent(&text);
        if ((shape & 2) == 0) node->set(SObjectFlag::Visible);
        if ((shape & 4) != 0) {
            auto* timeline = new (&tree.gc()) lumio::testing::TimelineDouble(in.byte() % 12);
            timeline->scriptMovie = (shape & 1) != 0;
            node->setTimeline(timeline);
        }
        node->depth = in.byte() % 16 + 1;
        if ((shape & 8) != 0) node->setClipDepth(static_cast<uint16_t>(node->depth + in.byte() % 4));
        if ((shape & 16) != 0) {
            node->matrix.setScale(in.int32(), in.int32());
            node->matrix.tx = in.coordinate();
            node->matrix.ty = in.coordinate();
        }
        if ((shape & 32) != 0) content.flags[node] = in.byte() & 7;
        // A scaling grid, laid over the node's content by the walks where it fits.
        if ((shape & 64) != 0) node->setScale9Grid(SRECT{in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()});
        // A scroll rectangle of any origin and size: the walks move and cut the node by it (no caches here).
        if ((shape & 128) != 0) {
            NodeRenderingState& state = ensureNodeCacheTarget(*node);
            state.cacheReasons |= kCacheReasonScrollRect;
            state.scrollX = in.coordinate();
            state.scrollY = in.coordinate();
            state.scrollWidth = in.coordinate();
            state.scrollHeight = in.coordinate();
        }
        SObject* parent = nodes[in.byte() % nodes.size()];
        ChildList::insertByDepth(*parent, *node);
        std::vector<SPOINT> polygon(in.byte() % 6);
        for (SPOINT& p : polygon) p = {in.coordinate(), in.coordinate()};
        content.polygons[node] = std::move(polygon);
        content.colors[node] = static_cast<uint32_t>(in.int32());
        node->invalidate(bits(SObjectFlag::Dirty));
        nodes.push_back(node);
    }
    // Masks, some of them ancestors or descendants of what they mask.
    for (int i = in.byte() % 4; i > 0 && nodes.size() > 1; --i) {
        (void)nodes[in.byte() % nodes.size()]->setMask(nodes[in.byte() % nodes.size()]);
    }
    ClipContext base;
    base.matrix.setScale(0x10000 / 5, 0x10000 / 5);
    UpdateWalk update(content, [](const SRECT&) {});
    update.updateTree(*root, base.matrix);
    auto surface = MemoryBitmapSurface::create(32, 32, 2);
    {
        Rasterizer raster;
        raster.setTarget(surface.get(), nullptr, 4);
        raster.reset();
        RenderWalk walk(content, raster, SRECT{0, 128, 0, 128});
        walk.drawTextDirectly(true);
        walk.renderNode(*root, base, nullptr);
        raster.paintAll();
    }
    PointerHitTest hit(content, *root, base);
    PointerTargetSearch search(content);
    for (int i = 0; i < 4; ++i) {
        const SPOINT point{in.coordinate() / 5, in.coordinate() / 5};
        TouchProximity proximity;
        proximity.init(point, 40, 40, SRECT{-100000, 100000, -100000, 100000});
        SObject* slot = nullptr;
        hit.hitTest(*root, slot, base, point, &proximity, false);
        std::vector<SObject*> collected;
        hit.hitTestShapes(*root, slot, base, point, nullptr, (i & 1) != 0, false, &collected);
        PointerTargetSearch::Stage stage;
        stage.root = root;
        stage.base = base;
        stage.targetBounds = {-100000, 100000, -100000, 100000};
        (void)search.find(stage, point, i);
    }
    // Some nodes drawn in 3D: each 3D node's chain to the stage (through every scrolled ancestor, 2D
    // or 3D, of any origin) and its projection.
    for (int i = in.byte() % 3; i > 0 && nodes.size() > 1; --i) {
        SObject& lifted = *nodes[1 + in.byte() % (nodes.size() - 1)];
        lifted.enable3DCache();
        propagate3DCaches(lifted);
    }
    const StageProjectionSpace space{base.matrix, 4, SRECT{0, 640, 0, 640}};
    for (SObject* node : nodes) {
        PerspectiveProjectionRecord projection;
        Matrix3DValues chain{};
        (void)projectedChain(*node, space, projection, chain);
    }
    return 0;
}
