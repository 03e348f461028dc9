/*
 * Checks the random number state by comparing its register and its drawn values with known ones.
 * One test replays sequences from a fixture table, and the others step chosen registers by hand,
 * check the ranges of the derived draws and clear and reseed the state. The register and the value
 * drawn are separate results of next(), so the tests read the register after the draw.
 */
#include "tests/support/TestPaths.h"
#include "vm/builtins/RandomState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vexcore {
namespace {

// The draws the table (fixtures/make_random_sequence.js) lists for each fixed register value:
// the register after each draw and the value drawn.
TEST(RandomStateTest, SequenceFromAFixedRegister) {
    std::ifstream table(lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / "random_sequence_table.txt");
    ASSERT_TRUE(table.good());
    int rows = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        SCOPED_TRACE(line);
        std::istringstream fields(line);
        std::string seed;
        fields >> seed;
        // The first field is the starting register in hexadecimal. A new state per row keeps the
        // rows independent.
        RandomState state(static_cast<uint32_t>(std::stoul(seed, nullptr, 16)));
        for (std::string draw; fields >> draw;) {
            const std::size_t colon = draw.find(':');
            // A field such as "48000000:17" would mean a hexadecimal register and a decimal value.
            // The draw must come first, because the table lists the register as it stands
            // afterwards.
            const uint32_t value = state.next();
            EXPECT_EQ(state.registerValue(), std::stoul(draw.substr(0, colon), nullptr, 16));
            EXPECT_EQ(value, std::stoul(draw.substr(colon + 1)));
        }
        ++rows;
    }
    // Guards against a table that opens but holds few or no usable rows, which would otherwise
    // pass without checking anything.
    EXPECT_GT(rows, 5);
}

TEST(RandomStateTest, RegisterSteps) {
    RandomState one(1);
    (void)one.next();
    // The steps in this test fit a right shift by one, followed by XOR with 0x48000000 when the
    // low bit was set: 2 becomes 1, and 0x90000001 shifts to 0x48000000, which cancels to 0.
    EXPECT_EQ(one.registerValue(), 0x48000000u);
    RandomState two(2);
    (void)two.next();
    EXPECT_EQ(two.registerValue(), 1u);
    // A register stepped into 0 is seeded from the clock at the next draw.
    RandomState zero(0x90000001);
    (void)zero.next();
    EXPECT_EQ(zero.registerValue(), 0u);
    (void)zero.next();
    // The clock makes the new register unpredictable, so the masks are checked instead.
    EXPECT_EQ(zero.tapMask(), RandomState::kTapMask);
    EXPECT_EQ(zero.valueMask(), RandomState::kValueMask);
}

TEST(RandomStateTest, NextIntAndNextDoubleStayInRange) {
    RandomState state(12345);
    for (int i = 0; i < 1000; ++i) {
        const double value = state.nextDouble();
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
        const int32_t index = state.nextInt(7);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 7);
    }
    // The largest draw still stays below 1.
    EXPECT_LT(static_cast<double>(RandomState::kValueMask) * 4.656612873077393e-10, 1.0);
}

// A bound below 1 leaves no index to choose, so the answer is 0 and the sequence does not advance.
TEST(RandomStateTest, NextIntBelowOneDoesNotStep) {
    RandomState state(0x1234);
    EXPECT_EQ(state.nextInt(0), 0);
    EXPECT_EQ(state.nextInt(-5), 0);
    EXPECT_EQ(state.registerValue(), 0x1234u);
}

TEST(RandomStateTest, EqualRegistersGiveEqualSequencesAndClearZeroesTheState) {
    RandomState first(0xCAFE);
    RandomState second(0xCAFE);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(first.next(), second.next());
    first.clear();
    EXPECT_EQ(first.registerValue(), 0u);
    EXPECT_EQ(first.tapMask(), 0u);
    EXPECT_EQ(first.valueMask(), 0u);
    // Seeding from the clock sets the masks again.
    first.seed();
    EXPECT_EQ(first.tapMask(), RandomState::kTapMask);
}

}  // namespace
}  // namespace vexcore
