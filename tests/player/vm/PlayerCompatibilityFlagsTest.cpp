/*
 * Checks which player bits a version number turns on, through the plain lookup, the ready-made
 * record of a version and the filling of a caller's own record. It also checks that a ready-made
 * record carries the VM's flags for that level and is recognised by its address.
 */
#include "player/vm/PlayerCompatibilityFlags.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lumio {
namespace {

// Bits 0 to highest, all set.
constexpr uint64_t bitsUpTo(int32_t highest) { return (uint64_t{1} << (highest + 1)) - 1; }

TEST(PlayerCompatibilityFlagsTest, EachVersionSetsTheBitsOfTheHighestRowItReaches) {
    struct Case {
        int32_t version;
        uint64_t bits;
    };
    // Versions between two rows keep the lower row's bits: 16 still has bits 0 to 43 as 13 does,
    // and 17 adds bit 44. Below 2 nothing is set, and 90 gets no more than 29.
    const Case cases[] = {
        {-3, 0},            {0, 0},             {1, 0},             {2, bitsUpTo(5)},   {3, bitsUpTo(6)},
        {4, bitsUpTo(18)},  {5, bitsUpTo(26)},  {6, bitsUpTo(32)},  {7, bitsUpTo(36)},  {8, bitsUpTo(38)},
        {9, bitsUpTo(39)},  {10, bitsUpTo(41)}, {11, bitsUpTo(42)}, {12, bitsUpTo(42)}, {13, bitsUpTo(43)},
        {16, bitsUpTo(43)}, {17, bitsUpTo(44)}, {28, bitsUpTo(44)}, {29, bitsUpTo(45)}, {35, bitsUpTo(45)},
        {90, bitsUpTo(45)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(playerBitsForVersion(c.version), c.bits) << c.version;
        const PlayerCompatibilityFlags& record = PlayerCompatibilityFlags::forVersion(c.version);
        EXPECT_EQ(record.playerBits, c.bits) << c.version;
        // The VM's part is the VM's record of the same level.
        const vexcore::CompatibilityFlags vm = vexcore::CompatibilityFlags::forLevel(c.version > 35 ? 35 : c.version);
        EXPECT_EQ(record.flags, vm.flags) << c.version;
        EXPECT_EQ(record.flags2, vm.flags2) << c.version;
        EXPECT_EQ(PlayerCompatibilityFlags::of(&record), &record);
    }
    EXPECT_TRUE(PlayerCompatibilityFlags::forVersion(12).hasPlayerBit(42));
    EXPECT_FALSE(PlayerCompatibilityFlags::forVersion(12).hasPlayerBit(43));
}

TEST(PlayerCompatibilityFlagsTest, AMoviesOwnRecordKeepsItsBitsAndGainsTheVersions) {
    PlayerCompatibilityFlags flags;
    // Bit 60 lies above the highest bit a version sets (45), so finding it afterwards proves that
    // the old bits were kept.
    flags.playerBits = uint64_t{1} << 60;
    initPlayerCompatibilityFlags(flags, 3);
    EXPECT_EQ(flags.playerBits, (uint64_t{1} << 60) | bitsUpTo(6));
    // A record the player did not make is not taken for one of its own.
    EXPECT_EQ(PlayerCompatibilityFlags::of(&flags), nullptr);
}

}  // namespace
}  // namespace lumio
