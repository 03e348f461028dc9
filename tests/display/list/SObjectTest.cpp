#include "display/list/SObject.h"

#include <gtest/gtest.h>

#include "display/list/ChildList.h"
#include "display/list/NodeRenderingState.h"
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

}  // namespace
}  // namespace lumio::testing
