#include "display/list/SObject.h"

#include <gtest/gtest.h>

#include "display/drawing/NodeTextContent.h"
#include "display/list/ChildList.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/Node3DChain.h"
#include "display/projection/Display3DRecord.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {
namespace {

TEST(SObjectTest, ChangesMarkThePathToTheRootOnce) {
    TreeTestHost host;
    SObject* root = host.node("root");
    SObject* mid = host.node("mid");
    SObject* leaf = host.node("leaf");
    ChildList::addChildAt(*mid, *root, 0, false);
    ChildList::addChildAt(*leaf, *mid, 0, false);
    for (SObject* n : {root, mid, leaf}) n->clear(SObjectFlag::ChildChanged);

    leaf->invalidate(bits(SObjectFlag::Moved));
    EXPECT_TRUE(leaf->has(SObjectFlag::Moved));
    EXPECT_FALSE(leaf->has(SObjectFlag::ChildChanged));
    EXPECT_TRUE(mid->has(SObjectFlag::ChildChanged));
    EXPECT_TRUE(root->has(SObjectFlag::ChildChanged));
    // The walk stops at the first marked ancestor: a root cleared above a marked node stays clear.
    root->clear(SObjectFlag::ChildChanged);
    leaf->invalidate(bits(SObjectFlag::Dirty));
    EXPECT_FALSE(root->has(SObjectFlag::ChildChanged));
}

TEST(SObjectTest, AnEditTextSelectionTakesItsModeFromTheFocusAndTheSetting) {
    // Text that records the selection shown; it draws the selection itself when drawsSelection.
    struct SelectionText final : NodeTextContent {
        SRECT localBounds() override { return {}; }
        bool buildTextEdges(const TextContentRequest&, DrawingData&) override { return false; }
        bool showSelection(int64_t b, int64_t e, int32_t m) override {
            begin = b, end = e, mode = m;
            return drawsSelection;
        }
        int64_t begin = -1, end = -1;
        int32_t mode = -1;
        bool drawsSelection = true;
    };
    struct Case {
        bool focused;
        int32_t setting;
        int32_t mode;
    };
    const Case cases[] = {{true, 0, 0}, {true, 1, 1}, {false, 0, 3}, {false, 1, 2}};
    TreeTestHost host;
    SObject* field = host.node("field");
    SelectionText text;
    field->setEditTextSelection(1, 2, true, 0);  // no text: nothing happens
    EXPECT_FALSE(field->has(SObjectFlag::Dirty));
    field->setTextContent(&text);
    for (const Case& c : cases) {
        field->clear(SObjectFlag::Dirty);
        field->setEditTextSelection(3, 1, c.focused, c.setting);
        EXPECT_EQ(text.mode, c.mode) << c.focused << " " << c.setting;
        EXPECT_EQ(text.begin, 3);
        EXPECT_EQ(text.end, 1);
        EXPECT_TRUE(field->has(SObjectFlag::Dirty));
    }
    // Text that does not draw its selection is not drawn again for it.
    text.drawsSelection = false;
    field->clear(SObjectFlag::Dirty);
    field->setEditTextSelection(0, 0, true, 0);
    EXPECT_FALSE(field->has(SObjectFlag::Dirty));
    field->setTextContent(nullptr);
}

TEST(SObjectTest, MaskChangeUnderCachedMaskedNodeRedrawsIt) {
    struct Case {
        bool maskedIsCached;
        bool masKedDirty;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        TreeTestHost host;
        SObject* root = host.node("root");
        SObject* mask = host.node("mask");
        SObject* inner = host.node("inner");
        SObject* masked = host.node("masked");
        ChildList::addChildAt(*mask, *root, 0, false);
        ChildList::addChildAt(*inner, *mask, 0, false);
        ChildList::addChildAt(*masked, *root, 1, false);
        mask->set(SObjectFlag::IsMask);
        mask->ensureOwnAuxiliaryData().maskPartner = masked;
        masked->cachesAsBitmap = c.maskedIsCached;
        for (SObject* n : {root, mask, inner, masked}) n->clear(SObjectFlag::ChildChanged);
        masked->clear(SObjectFlag::Dirty);

        inner->invalidate(bits(SObjectFlag::Dirty));
        EXPECT_EQ(masked->has(SObjectFlag::Dirty), c.masKedDirty);
    }
}

TEST(SObjectTest, AuxiliaryRecordIsSharedUntilTheFirstWrite) {
    TreeTestHost host;
    SObject* a = host.node("a");
    SObject* b = host.node("b");
    EXPECT_EQ(&a->auxiliary(), &host.sharedAuxiliaryData());
    EXPECT_FALSE(a->hasOwnAuxiliaryData());
    a->ensureOwnAuxiliaryData().tabIndex = 7;
    EXPECT_TRUE(a->hasOwnAuxiliaryData());
    EXPECT_EQ(a->auxiliary().tabIndex, 7);
    // The shared record and the other node keep the defaults.
    EXPECT_EQ(b->auxiliary().tabIndex, SObjectAuxiliaryData::kNoTabIndex);
    EXPECT_EQ(host.sharedAuxiliaryData().tabIndex, SObjectAuxiliaryData::kNoTabIndex);
    SObjectAuxiliaryData* own = &a->ensureOwnAuxiliaryData();
    EXPECT_EQ(own, &a->ensureOwnAuxiliaryData());
}

TEST(SObjectTest, TeardownRunsOnceAndBreaksTheMaskLink) {
    TreeTestHost host;
    SObject* mask = host.node("mask");
    SObject* masked = host.node("masked");
    mask->set(SObjectFlag::IsMask);
    mask->ensureOwnAuxiliaryData().maskPartner = masked;
    masked->ensureOwnAuxiliaryData().maskPartner = mask;

    masked->teardown();
    EXPECT_TRUE(masked->finalized());
    EXPECT_FALSE(mask->has(SObjectFlag::IsMask));
    EXPECT_EQ(mask->auxiliary().maskPartner.get(), nullptr);
    EXPECT_EQ(masked->scriptObject(), nullptr);
    EXPECT_FALSE(masked->hasOwnAuxiliaryData());
    EXPECT_TRUE(masked->has(SObjectFlag::Detached));
    masked->teardown();
    EXPECT_TRUE(masked->finalized());
}

TEST(SObjectTest, CharacterKindAndVersionWithoutTimeline) {
    TreeTestHost host;
    SObject* n = host.node("n");
    EXPECT_EQ(n->lmvVersion(), SObject::kVersionWithoutTimeline);
    n->setCharacter(nullptr, 6);
    EXPECT_EQ(n->kind(), SObject::kNoCharacter);
}

// Going 3D moves the 2D matrix (fixed or float) into the 3D record, translation in twips, and leaves
// the identity of the same form behind; going back to 2D keeps that identity and drops the record.
TEST(SObjectTest, Make3DMovesTheMatrixIntoTheRecord) {
    for (const bool floatForm : {false, true}) {
        SCOPED_TRACE(floatForm ? "float matrix" : "fixed matrix");
        TreeTestHost host;
        SObject* n = host.node("n");
        n->matrix.setA(2.0);
        n->matrix.setD(-0.5);
        n->matrix.tx = 400;
        n->matrix.ty = -60;
        if (floatForm) n->matrix.toFloat();
        ASSERT_FALSE(n->is3D());

        n->enable3DCache();
        ASSERT_TRUE(n->is3D());
        const Display3DRecord& record = *n->display3D();
        EXPECT_FLOAT_EQ(record.matrix[0], 2.0f);
        EXPECT_FLOAT_EQ(record.matrix[5], -0.5f);
        EXPECT_FLOAT_EQ(record.matrix[10], 1.0f);
        EXPECT_FLOAT_EQ(record.matrix[12], 400.0f);
        EXPECT_FLOAT_EQ(record.matrix[13], -60.0f);
        EXPECT_TRUE(n->matrix.isIdentity());
        EXPECT_EQ(n->matrix.isFloat(), floatForm);
        EXPECT_EQ(n->renderingState()->cacheReasons & kCacheReason3D, kCacheReason3D);
        // A second call keeps the record as it is.
        n->display3D()->matrix[12] = 7.0f;
        n->enable3DCache();
        EXPECT_FLOAT_EQ(n->display3D()->matrix[12], 7.0f);

        n->drop3D();
        EXPECT_FALSE(n->is3D());
        EXPECT_EQ(n->renderingState()->cacheReasons & kCacheReason3D, 0);
        EXPECT_TRUE(n->matrix.isIdentity());
    }
}

// A node turning 3D over a 3D descendant or under a 3D ancestor: the plain nodes between join the 3D
// chain with their placement, the siblings off the chain stay 2D, and the nearest 3D ancestor of a
// plain node is its 3D parent.
TEST(SObjectTest, Going3DJoinsThePlainNodesBetween3DNodes) {
    TreeTestHost host;
    SObject* top = host.node("top");
    SObject* upper = host.node("upper");
    SObject* node = host.node("node");
    SObject* lower = host.node("lower");
    SObject* deep = host.node("deep");
    SObject* aside = host.node("aside");
    ChildList::addChildAt(*upper, *top, 0, false);
    ChildList::addChildAt(*node, *upper, 0, false);
    ChildList::addChildAt(*lower, *node, 0, false);
    ChildList::addChildAt(*aside, *node, 1, false);
    ChildList::addChildAt(*deep, *lower, 0, false);
    upper->matrix.tx = 200;
    lower->matrix.ty = -100;
    // Below: top going 3D over deep joins upper, node and lower.
    deep->enable3DCache();
    EXPECT_FALSE(node->is3D());
    top->enable3DCache();
    for (const auto& [n, is3D] : {std::pair{upper, true}, {node, true}, {lower, true}, {aside, false}}) {
        EXPECT_EQ(n->is3D(), is3D) << n->name;
    }
    EXPECT_FLOAT_EQ(upper->display3D()->matrix[12], 200.0f);
    EXPECT_FLOAT_EQ(lower->display3D()->matrix[13], -100.0f);
    EXPECT_TRUE(upper->matrix.isIdentity());
    EXPECT_EQ(nearest3DAncestor(*aside), node);
    EXPECT_EQ(nearest3DAncestor(*top), top);
    // Above: a leaf going 3D under aside joins aside to node.
    SObject* late = host.node("late");
    ChildList::addChildAt(*late, *aside, 0, false);
    late->enable3DCache();
    EXPECT_TRUE(aside->is3D());
}

// The chain matrix of a 3D node is its 3D matrix, its 3D parent's, the first plain ancestor's 2D
// matrix to device units (z scaled like a 1:1 stage) and the projection's centre and focal length; a
// local point projected through it comes back onto the plane where it started.
TEST(SObjectTest, TheChainMatrixProjectsAndMapsBack) {
    TreeTestHost host;
    SObject* root = host.node("root");
    SObject* holder = host.node("holder");
    SObject* card = host.node("card");
    ChildList::addChildAt(*holder, *root, 0, false);
    ChildList::addChildAt(*card, *holder, 0, false);
    root->matrix.tx = 400;
    holder->enable3DCache();
    matrix3DRotationAboutAxis(holder->display3D()->matrix, kAxisY, false, 0.5);
    card->enable3DCache();
    matrix3DTranslation(card->display3D()->matrix, true, 100.0f, 60.0f, 300.0f);
    const StageProjectionSpace space{[] {
        MATRIX m;
        m.setScaleFloat(0.2f, 0.2f);
        return m;
    }(), 4, SRECT{0, 8000, 0, 6000}};
    const PerspectiveProjectionRecord projection = projectionFor(*card, space);
    EXPECT_FLOAT_EQ(projection.scaledCenterX, 800.0f);
    EXPECT_FLOAT_EQ(projection.scaledCenterY, 600.0f);
    Matrix3DValues chain{};
    ASSERT_TRUE(concatenated3DMatrix(*card, space, projection, chain));
    // The same product written out: card, holder, root's 2D matrix to device units, the centre.
    Matrix3DValues expected = card->display3D()->matrix;
    matrix3DMultiply(expected, expected, holder->display3D()->matrix);
    Matrix3DValues device{};
    MATRIX rootToDevice;
    MATRIX rootMatrix = root->matrix;
    MATRIX stage = space.stageMatrix;
    MATRIX::concat(rootMatrix, stage, rootToDevice);
    matrix3DFromMATRIX(device, rootToDevice, 0.2f);
    matrix3DMultiply(expected, expected, device);
    matrix3DTranslation(expected, false, -800.0f, -600.0f, projection.focalLength);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(chain[k], expected[k], 1e-3f) << k;
    Matrix3DValues flat{};
    EXPECT_FALSE(concatenated3DMatrix(*root, space, projection, flat));

    struct Case {
        float x, y;
    };
    for (const Case& c : {Case{0, 0}, Case{700, -300}, Case{-1500, 900}}) {
        const Float4 p = matrix3DTransformVector(chain, c.x, c.y, 0.0f);
        const Float4 d = matrix3DProjectPoint(projection.projection, p.x, p.y, p.z);
        double x = 0.0, y = 0.0;
        ASSERT_TRUE(planePointAtDevice(chain, projection, d.x, d.y, x, y)) << c.x << ", " << c.y;
        EXPECT_NEAR(x, c.x, 0.5) << c.x;
        EXPECT_NEAR(y, c.y, 0.5) << c.y;
    }
}

}  // namespace
}  // namespace lumio::testing
