// Carrying points and rectangles from a node's space up to the stage or to device pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "base/geom/LocalToGlobal.h"

namespace lumio {
namespace {

struct Float8Content : ContentVersionQuery {
    [[nodiscard]] bool isLmv8OrLater() const override { return true; }
};

class FakeStage;

// A node with a matrix, a parent, optional 3D and cache data, and a box of 0..100 twips.
class FakeNode : public LocalToGlobalNode {
public:
    [[nodiscard]] const LocalToGlobalNode* parent() const override { return parentNode; }
    [[nodiscard]] MATRIX matrix() const override { return own; }
    [[nodiscard]] const LocalToGlobalStage* stage() const override { return onStage; }
    [[nodiscard]] const MATRIX* pendingCacheMatrix() const override { return hasCache ? &cache : nullptr; }
    [[nodiscard]] bool hasActive3DCache() const override { return threeD; }
    [[nodiscard]] const PerspectiveProjectionRecord* perspectiveRecord() const override { return record; }
    [[nodiscard]] bool concatenated3DMatrix(Matrix3DValues& out) const override {
        out = matrix3D;
        return threeD;
    }
    [[nodiscard]] int32_t renderScale() const override { return scale; }
    [[nodiscard]] SRECT deviceBounds() const override { return device; }
    [[nodiscard]] SRECT boundsUnder(const MATRIX& m) const override { return m.transformRect({0, 100, 0, 100}); }

    const LocalToGlobalNode* parentNode = nullptr;
    const LocalToGlobalStage* onStage = nullptr;
    MATRIX own;
    MATRIX cache;
    bool hasCache = false;
    bool threeD = false;
    const PerspectiveProjectionRecord* record = nullptr;
    Matrix3DValues matrix3D{};
    int32_t scale = 1;
    SRECT device;
};

class FakeStage : public LocalToGlobalStage {
public:
    [[nodiscard]] const LocalToGlobalNode* root() const override { return rootNode; }
    [[nodiscard]] MATRIX deviceMatrix() const override { return device; }
    const LocalToGlobalNode* rootNode = nullptr;
    MATRIX device;
};

MATRIX floatFormMatrix(float a, float b, float c, float d, int32_t tx, int32_t ty) {
    MATRIX m;
    m.real = {a, b, c, d};
    m.form = MATRIX::kFloatForm;
    m.tx = tx;
    m.ty = ty;
    return m;
}

// A chain child → ... → root on a stage, nodes[0] the deepest.
struct Chain {
    explicit Chain(const std::vector<MATRIX>& matrices) {
        for (size_t i = 0; i <= matrices.size(); ++i) nodes.push_back(std::make_unique<FakeNode>());
        for (size_t i = 0; i < matrices.size(); ++i) nodes[i]->own = matrices[i];
        for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->parentNode = nodes[i + 1].get();
        stage.rootNode = nodes.back().get();
        // The root's own matrix must never be applied.
        nodes.back()->own = floatFormMatrix(9, 0, 0, 9, 999, 999);
        for (auto& n : nodes) n->onStage = &stage;
        stage.device = floatFormMatrix(0.05f, 0, 0, 0.05f, 3, 4);
    }
    std::vector<std::unique_ptr<FakeNode>> nodes;
    FakeStage stage;
};

TEST(LocalToGlobalTest, TwoDimensionalChainsRoundOnlyOnce) {
    Float8Content modern;
    const LocalToGlobalContent content{&modern, 10};
    std::mt19937 random(3);
    // Elements in quarters and small offsets keep every float product and sum exact, so the result
    // must equal the double-precision reference exactly.
    std::uniform_int_distribution<int32_t> quarters(-4, 4);
    const auto element = [&](std::mt19937& r) { return static_cast<float>(quarters(r)) / 4.0f; };
    std::uniform_int_distribution<int32_t> offset(-100, 100);
    for (int round = 0; round < 200; ++round) {
        std::vector<MATRIX> matrices;
        for (int i = 0; i < 1 + round % 4; ++i) {
            matrices.push_back(floatFormMatrix(element(random), element(random), element(random), element(random),
                                           offset(random), offset(random)));
        }
        Chain chain(matrices);
        chain.stage.device = floatFormMatrix(0.25f, 0, 0, 0.5f, 3, 4);
        for (const bool toDevice : {false, true}) {
            // The reference: the chain concatenated in double precision (a matrix keeps an integer
            // translation, so each concatenation rounds it) and applied to the point once.
            const SPOINT start{offset(random), offset(random)};
            double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
            std::vector<MATRIX> applied = matrices;
            if (toDevice) applied.push_back(chain.stage.device);
            for (const MATRIX& m : applied) {
                const double q[4] = {m.real.a, m.real.b, m.real.c, m.real.d};
                const double na = a * q[0] + b * q[2], nb = a * q[1] + b * q[3];
                const double nc = c * q[0] + d * q[2], nd = c * q[1] + d * q[3];
                const double ntx = std::nearbyint(q[0] * tx + q[2] * ty) + m.tx;
                const double nty = std::nearbyint(q[1] * tx + q[3] * ty) + m.ty;
                a = na, b = nb, c = nc, d = nd, tx = ntx, ty = nty;
            }
            // The linear part rounds, ties to even, before the integer translation is added.
            const double x = std::nearbyint(a * start.x + c * start.y) + tx;
            const double y = std::nearbyint(b * start.x + d * start.y) + ty;
            SPOINT p = start;
            localToGlobalPoint(content, chain.nodes[0].get(), p, toDevice);
            EXPECT_EQ(p.x, x) << "round " << round;
            EXPECT_EQ(p.y, y) << "round " << round;
        }
    }
    // Scales whose per-level rounding would drift: 5 × 0.3 = 1.5 → 2, × 10/3 → 7; once: 5.
    Chain drift({floatFormMatrix(0.3f, 0, 0, 0.3f, 0, 0), floatFormMatrix(10.0f / 3, 0, 0, 10.0f / 3, 0, 0)});
    SPOINT p{5, 5};
    localToGlobalPoint(content, drift.nodes[0].get(), p, false);
    EXPECT_EQ(p, (SPOINT{5, 5}));
}

TEST(LocalToGlobalTest, OffStageNodesAndMissingNodes) {
    struct Case {
        int32_t version;
        SPOINT expected;
    };
    // A parentless node off stage with a translation of (10, 20).
    for (const Case& c : {Case{8, {1, 2}}, Case{9, {11, 22}}, Case{20, {11, 22}}}) {
        FakeNode lone;
        lone.own = floatFormMatrix(1, 0, 0, 1, 10, 20);
        SPOINT p{1, 2};
        localToGlobalPoint({nullptr, c.version}, &lone, p, false);
        EXPECT_EQ(p, c.expected) << "version " << c.version;
    }
    SPOINT p{7, 8};
    localToGlobalPoint({nullptr, 20}, nullptr, p, true);
    EXPECT_EQ(p, (SPOINT{7, 8}));
}

TEST(LocalToGlobalTest, PendingCachesAndThreeDimensionalAncestors) {
    Float8Content modern;
    const LocalToGlobalContent content{&modern, 20};
    // child (translate 10, 0) → cached parent (pending cache matrix ×2 applied before its own
    // translate 0, 100) → root.
    Chain chain({floatFormMatrix(1, 0, 0, 1, 10, 0), floatFormMatrix(1, 0, 0, 1, 0, 100)});
    chain.nodes[1]->hasCache = true;
    chain.nodes[1]->cache = floatFormMatrix(2, 0, 0, 2, 0, 0);
    SPOINT p{5, 5};
    localToGlobalPoint(content, chain.nodes[0].get(), p, false);
    EXPECT_EQ(p, (SPOINT{30, 110}));

    // A 3D-cached parent: the point so far is projected through its 3D matrix (scale 2) and the
    // record's projection (identity), then scaled by 1 / 4 and mapped through the inverse device
    // matrix (× 20, − offset).
    chain.nodes[1]->hasCache = false;
    chain.nodes[1]->threeD = true;
    chain.nodes[1]->matrix3D = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    PerspectiveProjectionRecord record;
    record.projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    record.scaleFactor = 4.0f;
    chain.nodes[1]->record = &record;
    SPOINT device{5, 5};
    localToGlobalPoint(content, chain.nodes[0].get(), device, true);
    EXPECT_EQ(device, (SPOINT{30, 10}));
    SPOINT stagePoint{5, 5};
    localToGlobalPoint(content, chain.nodes[0].get(), stagePoint, false);
    // (30, 10) / 4 = (7.5, 2.5) → (8, 2), then ((8 − 3) × 20, (2 − 4) × 20).
    EXPECT_EQ(stagePoint, (SPOINT{100, -40}));
    // Without a record the scale is 0.25 all the same.
    chain.nodes[1]->record = nullptr;
    chain.nodes[1]->matrix3D = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    SPOINT plain{8, 8};
    localToGlobalPoint(content, chain.nodes[0].get(), plain, false);
    EXPECT_EQ(plain, (SPOINT{(4 - 3) * 20, (2 - 4) * 20}));
}

TEST(LocalToGlobalTest, RectanglesFromDeviceBounds) {
    Float8Content modern;
    Chain chain({floatFormMatrix(1, 0, 0, 1, 0, 0)});
    FakeNode& node = *chain.nodes[0];
    node.scale = 4;
    node.device = {40, 80, 8, 16};
    SRECT r;
    localToGlobalRect({&modern, 10}, node, r, true);
    EXPECT_EQ(r, (SRECT{200, 400, 40, 80}));
    localToGlobalRect({&modern, 10}, node, r, false);
    // Divided by 4, then through the inverse device matrix: (v − offset) × 20.
    EXPECT_EQ(r, (SRECT{(10 - 3) * 20, (20 - 3) * 20, (2 - 4) * 20, (4 - 4) * 20}));
    node.device = SRECT{};
    localToGlobalRect({&modern, 10}, node, r, false);
    EXPECT_TRUE(r.isEmpty());
    node.scale = 0;
    node.device = {40, 80, 8, 16};
    localToGlobalRect({&modern, 10}, node, r, true);
    EXPECT_EQ(r, (SRECT{0, 0, 0, 0}));

    // Older content: the bounds under the chain's matrices (the root's excluded).
    Chain old({floatFormMatrix(2, 0, 0, 2, 0, 0), floatFormMatrix(1, 0, 0, 1, 50, 60)});
    localToGlobalRect({&modern, 7}, *old.nodes[0], r, false);
    EXPECT_EQ(r, (SRECT{50, 250, 60, 260}));
}

}  // namespace
}  // namespace lumio
