/*
 * Checks how a display-tree walk carries its state: a context joins each node's matrix and colour
 * transform onto those of its ancestors, while its layer stack holds the blend levels opened so
 * far. The stack tests cover copying between stacks, with level records either owned by the copy
 * or placed in a scratch arena. The last test covers the arena alone, whose chunks survive a reset
 * and are handed out again.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "display/walk/BlendLayerStack.h"
#include "display/walk/ClipContext.h"
#include "display/walk/ScratchArena.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {
namespace {

TEST(ClipContextTest, ApplyingNodesConcatenatesMatricesAndColours) {
    TreeTestHost tree;
    SObject* outer = tree.node("outer");
    SObject* inner = tree.node("inner");
    // Scale is 16.16 fixed point, so 0x20000 is 2.
    outer->matrix.setScale(0x20000, 0x20000);
    outer->matrix.tx = 100;
    inner->matrix.tx = 50;
    ColorTransform half;
    // Multipliers count in 256ths: 128 is one half and 256 leaves the channel as it is.
    half.channels.alpha = {128, 0};
    half.flags = ColorTransform::kMultiplierBit;
    outer->setColorTransform(half);
    ColorTransform offset;
    offset.channels.alpha = {256, 64};
    offset.flags = ColorTransform::kOffsetBit;
    inner->setColorTransform(offset);

    ClipContext stage;
    // Gives the parent a layer, so that the zero count below shows it was dropped and not merely
    // absent.
    stage.layers.push(3, 7);
    const ClipContext outerContext = ClipContext::fromParent(stage, *outer);
    EXPECT_EQ(outerContext.layers.count, 0) << "a context from its parent starts without layers";
    ClipContext innerContext = outerContext;
    innerContext.layers.push(4, 1);
    innerContext.applyNode(*inner);
    // inner's 50 twips are scaled by outer's 2, then moved by outer's 100.
    EXPECT_EQ(innerContext.matrix.transformPoint({10, 0}), (SPOINT{100 + 2 * 60, 0}));
    EXPECT_EQ(innerContext.layers.count, 1) << "applying a node keeps the layers";
    // Outer after inner: alpha x 0.5, and the inner offset of 64 halved.
    EXPECT_EQ(innerContext.colorTransform.channels.alpha.multiply, 128);
    // The inner offset passes through the outer multiplier: 64 * 128 / 256 + 0 = 32.
    EXPECT_EQ(innerContext.colorTransform.channels.alpha.add, 32);
}

TEST(ClipContextTest, StackCopiesHoldAtMost24LevelsAndOwnTheirRecords) {
    BlendLayerStack source;
    // Each level's id equals its index, so a level copied to the wrong place would show in
    // layerIds.
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(source.push(static_cast<uint8_t>(2 + i % 10), static_cast<int16_t>(i)));
    EXPECT_FALSE(source.push(3, 99)) << "a 25th level is refused";
    ColorTransform red;
    red.channels.red = {512, 0};
    source.setLevelColorTransform(5, red);
    source.count = 30;  // a damaged count copies 24 levels
    BlendLayerStack copy;
    // Level 0 gets a record here but has none in the source, so the copy must drop it rather than
    // merge.
    copy.push(9, 9);
    copy.setLevelColorTransform(0, red);
    copy.copyFrom(source);
    EXPECT_EQ(copy.count, 24);
    EXPECT_EQ(copy.layerIds[23], 23);
    ASSERT_NE(copy.records[5], nullptr);
    EXPECT_NE(copy.records[5], source.records[5]) << "the copy has its own record";
    EXPECT_EQ(copy.records[5]->colorTransform.channels.red.multiply, 512);
    EXPECT_EQ(copy.records[0], nullptr) << "the destination's old record is gone";
    // A fresh level record is the identity.
    BlendLevelRecord& fresh = copy.ensureLevelRecord(7);
    EXPECT_EQ(fresh.colorTransform.flags, 0);
    EXPECT_EQ(fresh.colorTransform.channels.blue.multiply, 256);
    source.count = 24;
    // A shallower copy over it leaves nothing of the deeper levels: ids, modes and records.
    BlendLayerStack shallow;
    shallow.push(4, 40);
    shallow.push(5, 41);
    copy.copyFrom(shallow);
    EXPECT_EQ(copy.count, 2);
    EXPECT_EQ(copy.layerIds[1], 41);
    EXPECT_EQ(copy.layerIds[2], 0);
    // Level 23 held mode 2 + 23 % 10 = 5 before this copy, so zero means the slot was wiped, not
    // just left beyond the count.
    EXPECT_EQ(copy.blendModes[23], 0);
    EXPECT_EQ(copy.records[5], nullptr);
    EXPECT_EQ(copy.records[7], nullptr);
}

TEST(ClipContextTest, StackCopiesIntoAnArenaLeaveItsMemoryToTheArena) {
    // Declared before the stacks, so it is destroyed after the copy whose records live in its
    // memory.
    ScratchArena arena(64);
    BlendLayerStack source;
    for (int i = 0; i < 6; ++i) {
        source.push(2, static_cast<int16_t>(i));
        // Every level needs a record here, since the copy draws on the arena for records.
        source.ensureLevelRecord(i);
    }
    BlendLayerStack copy;
    copy.copyFrom(source, &arena);
    EXPECT_GE(arena.chunkCount(), 2u) << "six records do not fit one 64-byte chunk";
    copy.clear();  // forgets the arena's records without freeing them
    EXPECT_EQ(copy.records[0], nullptr);
}

TEST(ClipContextTest, ScratchArenaAlignsBumpsAndReusesChunks) {
    ScratchArena arena(64);
    auto* a = static_cast<unsigned char*>(arena.alloc(3));
    auto* b = static_cast<unsigned char*>(arena.alloc(8));
    EXPECT_EQ(b - a, 8) << "sizes round up to 8";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
    // The two small requests used 16 of the 64 bytes, so 200 cannot fit in the first chunk.
    auto* big = static_cast<unsigned char*>(arena.alloc(200, true));
    EXPECT_EQ(arena.chunkCount(), 2u) << "a large request gets a chunk of its own size";
    for (int i = 0; i < 200; ++i) ASSERT_EQ(big[i], 0);
    arena.reset();
    EXPECT_EQ(arena.alloc(3), a) << "after a reset the first chunk is used again";
    // The first chunk has 56 bytes left after the 3-byte request, so 100 moves on to the chunk
    // made for 200.
    EXPECT_EQ(arena.alloc(100), big) << "a kept chunk big enough is reused";
    EXPECT_EQ(arena.chunkCount(), 2u);
}

}  // namespace
}  // namespace lumio::testing
