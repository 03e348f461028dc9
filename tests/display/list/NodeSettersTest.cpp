/*
 * Checks the node setters on two points: which auxiliary values end up in the node's own record,
 * and which calls mark the node for redrawing. A node reads a shared default record until a setter
 * has something new to store, so a needless write shows up as an own record or a stray flag. The
 * tests also link and unlink masks from both sides and convert blend modes between names and
 * numbers. Each test builds its own TreeTestHost, so no node or flag carries over.
 */
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "display/list/BlendMode.h"
#include "display/list/ChildList.h"
#include "display/list/NodeTextSelection.h"
#include "display/list/SObject.h"
#include "display/list/TextSelection.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {
namespace {

TEST(NodeSettersTest, UnchangedValuesAllocateNothing) {
    TreeTestHost host;
    SObject* node = host.node("n");
    node->setColorTransform(ColorTransform{});
    node->setBlendMode(static_cast<uint8_t>(BlendMode::Normal));
    node->setClipDepth(0);
    node->setRatio(0);
    node->setScale9Grid(SRECT{});
    node->clearTabIndex();
    node->setFocusRect(-1);  // the default reads back -1 too, but is stored as 2: this writes 3
    EXPECT_TRUE(node->hasOwnAuxiliaryData());
    EXPECT_EQ(node->focusRect(), -1);

    SObject* plain = host.node("plain");
    plain->setColorTransform(ColorTransform{});
    // 1 is the number of "normal", as BlendModeNames below shows, so it equals the default and
    // nothing is stored.
    plain->setBlendMode(1);
    // -1 matches the default tab index and leaves the shared record in use; 4 differs and gives
    // the node its own.
    plain->setTabIndex(-1);
    EXPECT_FALSE(plain->hasOwnAuxiliaryData());
    plain->setTabIndex(4);
    EXPECT_TRUE(plain->hasOwnAuxiliaryData());
}

TEST(NodeSettersTest, TextSelectionRedrawsOnlyOnChange) {
    TreeTestHost host;
    SObject* parent = host.node("parent");
    SObject* text = host.node("text");
    ChildList::addChildAt(*text, *parent, 0, false);
    // Reads and clears both flags, so each call reports only what happened since the last one. A
    // flag left set would hide a later call that failed to mark.
    const auto redrawn = [&] {
        const bool marked = text->has(SObjectFlag::Dirty) && parent->has(SObjectFlag::ChildChanged);
        text->clear(SObjectFlag::Dirty);
        parent->clear(SObjectFlag::ChildChanged);
        return marked;
    };
    (void)redrawn();
    struct Step {
        int32_t first, last;
        bool select;
        bool redraws;
    };
    // The steps run on one node, each on the selection left by the one before, so their order
    // matters. Both ends of a range count: {1, 1, false} takes position 1 out of 1..2 and leaves
    // 2.
    const Step steps[] = {
        {1, 2, true, true},
        {1, 2, true, false},  // the same selection set twice: no redraw the second time
        {2, 2, true, false},  // already selected
        {2, 1, true, false},  // reversed range
        {1, 1, false, true},
        {1, 1, false, false},
    };
    for (const Step& s : steps) {
        setTextSelected(*text, 4, s.first, s.last, s.select);
        EXPECT_EQ(redrawn(), s.redraws) << s.first << ".." << s.last << " " << s.select;
    }
    // Only position 2 is still selected, so one selected position inside 0..3 is enough for true.
    EXPECT_TRUE(isTextSelected(*text, 0, 3));
    setTextSelectColor(*text, 4, 0x00FF00);
    EXPECT_TRUE(redrawn());
    EXPECT_EQ(text->auxiliary().textSelection->color, 0x00FF00);
    // Clearing a text that never had a selection makes no record and draws nothing anew.
    SObject* plain = host.node("plain");
    setTextSelected(*plain, 4, 0, 3, false);
    EXPECT_FALSE(plain->has(SObjectFlag::Dirty));
    EXPECT_EQ(plain->auxiliary().textSelection, nullptr);
}

TEST(NodeSettersTest, FocusRectReadsBack) {
    struct Case {
        int32_t set;
        int32_t reads;
    };
    TreeTestHost host;
    SObject* node = host.node("n");
    EXPECT_EQ(node->focusRect(), -1);
    // One node takes all the values in turn, and the closing 1 shows that -1 can be overwritten
    // again.
    for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{-1, -1}, Case{1, 1}}) {
        node->setFocusRect(c.set);
        EXPECT_EQ(node->focusRect(), c.reads) << "after " << c.set;
    }
}

TEST(NodeSettersTest, MaskLinksBothSidesAndMovesBetweenNodes) {
    TreeTestHost host;
    SObject* a = host.node("a");
    SObject* b = host.node("b");
    SObject* mask = host.node("mask");
    // A node cannot mask itself; the refusal comes before any record is made.
    EXPECT_FALSE(a->setMask(a));
    EXPECT_FALSE(a->hasOwnAuxiliaryData());

    mask->setClipDepth(5);  // a clip layer made a mask stops clipping
    EXPECT_TRUE(a->setMask(mask));
    EXPECT_EQ(a->maskPartner(), mask);
    EXPECT_EQ(mask->maskPartner(), a);
    EXPECT_TRUE(mask->has(SObjectFlag::IsMask));
    EXPECT_EQ(mask->auxiliary().clipDepth, 0);
    EXPECT_TRUE(a->has(SObjectFlag::UpdateSubtree));

    // A mask has one partner at a time, so the new link must also clear the old partner's side, or
    // a would go on naming a mask that now serves b.
    EXPECT_TRUE(b->setMask(mask));  // the mask moves: a is unmasked
    EXPECT_EQ(a->maskPartner(), nullptr);
    EXPECT_EQ(b->maskPartner(), mask);
    EXPECT_EQ(mask->maskPartner(), b);

    EXPECT_TRUE(b->setMask(nullptr));
    EXPECT_EQ(b->maskPartner(), nullptr);
    EXPECT_EQ(mask->maskPartner(), nullptr);
    EXPECT_FALSE(mask->has(SObjectFlag::IsMask));
}

TEST(NodeSettersTest, BlendModeNames) {
    struct Case {
        const char* name;
        std::optional<uint8_t> script;
        std::optional<uint8_t> legacy;
    };
    // Lookup is case-sensitive, so "Normal" finds nothing; "shader" is known to the script lookup
    // only.
    for (const Case& c : {Case{"opaque", 0, 0}, Case{"normal", 1, 1}, Case{"hardlight", 14, 14},
                          Case{"shader", 15, std::nullopt}, Case{"Normal", std::nullopt, std::nullopt}}) {
        EXPECT_EQ(blendModeFromName(c.name), c.script) << c.name;
        EXPECT_EQ(legacyBlendModeFromName(c.name), c.legacy) << c.name;
    }
    for (uint8_t mode = 0; mode < kBlendModeCount; ++mode) EXPECT_EQ(blendModeFromName(blendModeName(mode)), mode);
    EXPECT_EQ(blendModeName(16), "");
    // Numbers are cut to whole ones before the range 1 to 15 is applied: 15.9 gives 15, while 0.9
    // becomes 0 and is refused. Unlike the legacy names, numbers accept 15 and refuse 0.
    EXPECT_EQ(legacyBlendModeFromNumber(15), 15);
    EXPECT_EQ(legacyBlendModeFromNumber(15.9), 15);
    EXPECT_EQ(legacyBlendModeFromNumber(0.9), std::nullopt);
    EXPECT_EQ(legacyBlendModeFromNumber(0), std::nullopt);
    EXPECT_EQ(legacyBlendModeFromNumber(16), std::nullopt);
    EXPECT_EQ(legacyBlendModeFromNumber(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

}  // namespace
}  // namespace lumio::testing
