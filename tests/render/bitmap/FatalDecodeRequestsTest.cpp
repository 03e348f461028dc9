// The requests that ended their decode process: one is known again by its kind and its exact bytes
// alone, the latest are kept within the byte budget, and an input too large to keep is not kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/bitmap/decode/FatalDecodeRequests.h"

namespace lumio {
namespace {

TEST(FatalDecodeRequests, ARequestIsKnownByItsKindAndExactBytes) {
    FatalDecodeRequests fatal;
    const std::vector<uint8_t> input = {1, 2, 3, 4, 5};
    fatal.noteEnded(7, input);
    EXPECT_TRUE(fatal.ended(7, input));
    EXPECT_FALSE(fatal.ended(8, input)) << "another kind";
    std::vector<uint8_t> changed = input;
    changed[4] = 6;
    EXPECT_FALSE(fatal.ended(7, changed)) << "one byte changed";
    EXPECT_FALSE(fatal.ended(7, std::vector<uint8_t>(input.begin(), input.end() - 1))) << "a prefix";
    EXPECT_FALSE(fatal.ended(7, std::vector<uint8_t>{})) << "no bytes";
}

TEST(FatalDecodeRequests, TheLatestAreKeptWithinTheBudget) {
    FatalDecodeRequests fatal;
    constexpr size_t side = FatalDecodeRequests::kLargestKeptInput;
    const auto inputOf = [](uint8_t fill) { return std::vector<uint8_t>(side, fill); };
    const size_t fitting = FatalDecodeRequests::kKeptBytes / side;
    for (size_t i = 0; i <= fitting; ++i) fatal.noteEnded(1, inputOf(static_cast<uint8_t>(i)));
    EXPECT_FALSE(fatal.ended(1, inputOf(0))) << "the oldest was let go";
    EXPECT_TRUE(fatal.ended(1, inputOf(1)));
    EXPECT_TRUE(fatal.ended(1, inputOf(static_cast<uint8_t>(fitting))));
    const std::vector<uint8_t> tooLarge(side + 1, 0xee);
    fatal.noteEnded(1, tooLarge);
    EXPECT_FALSE(fatal.ended(1, tooLarge));
    EXPECT_TRUE(fatal.ended(1, inputOf(1))) << "nothing was let go for it";
}

}  // namespace
}  // namespace lumio
