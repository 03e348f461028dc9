#include <gtest/gtest.h>

#include <string>

#include "display/paths/PathWalker.h"
#include "tests/display/paths/PathStoreFixture.h"

namespace lumio {
namespace {

using testing::rawRange;

// The walk as text: one letter per handed command (M move, L line, Q curve, C cubic) with its
// point, and the way the walk ended.
std::string walkText(const PathData& store, const PathRange& range, PathWalkOptions options = {}) {
    std::string text;
    const PathWalkEnd end = walkPath(store, range, options, [&](const PathStep& step) {
        static const char kLetters[] = "-MLQMLC";
        text += kLetters[static_cast<int>(step.command)];
        text += std::to_string(static_cast<int>(step.point()[0])) + "," + std::to_string(static_cast<int>(step.point()[1]));
        text += step.nextDraws ? "+ " : " ";
    });
    return text + (end == PathWalkEnd::Completed ? "end" : "refused");
}

TEST(PathWalker, CommandTable) {
    struct Case {
        const char* name;
        std::initializer_list<int32_t> commands;
        std::initializer_list<float> twips;
        PathWalkOptions options;
        const char* expected;
    };
    const Case cases[] = {
        {"every command takes its pairs; wide forms use their second pair",
         {0, 1, 2, 3, 4, 5, 6},
         {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11},
         {},
         "M1,1+ L2,2+ Q4,4 M6,6+ L8,8+ C11,11 end"},
        {"an unknown code ends the walk there", {1, 2, 9, 2}, {0, 0, 5, 5, 7, 7}, {}, "M0,0+ L5,5 refused"},
        {"a negative code ends the walk", {1, -1, 2}, {0, 0, 5, 5}, {}, "M0,0 refused"},
        {"a curve with one pair left draws nothing", {1, 3}, {0, 0, 5, 5}, {}, "M0,0+ refused"},
        {"old content: a cubic consumes nothing, the next command takes its pairs",
         {1, 6, 2},
         {0, 0, 3, 3, 4, 4, 5, 5},
         {.cubicsAsNoOp = true},
         "M0,0+ L3,3 end"},
        {"stopping at the end of the coordinates", {1, 2, 2, 2}, {0, 0, 5, 5}, {.stopAtDataEnd = true}, "M0,0+ L5,5+ end"},
        {"without that stop the third command is refused", {1, 2, 2}, {0, 0, 5, 5}, {}, "M0,0+ L5,5+ refused"},
    };
    for (const Case& c : cases) {
        PathData store(nullptr);
        const PathRange range = rawRange(store, c.commands, c.twips);
        EXPECT_EQ(walkText(store, range, c.options), c.expected) << c.name;
    }
}

TEST(PathWalker, ReadsOnlyInsideItsRange) {
    PathData store(nullptr);
    const PathRange first = rawRange(store, {1, 2}, {0, 0, 10, 10});
    (void)rawRange(store, {2}, {99, 99});
    // The first range's line cannot borrow coordinates of the range after it.
    PathRange shortened = first;
    shortened.endData = 2;
    EXPECT_EQ(walkText(store, shortened), "M0,0+ refused");
    // A range that claims more than the arrays hold is cut to what they hold.
    PathRange oversized = first;
    oversized.endCommand = 1000;
    oversized.endData = 1000;
    EXPECT_EQ(walkText(store, oversized), "M0,0+ L10,10+ L99,99 end");
    // A range whose data start lies past its end reads nothing.
    PathRange inverted = first;
    inverted.firstData = 4;
    EXPECT_EQ(walkText(store, inverted), "refused");
}

}  // namespace
}  // namespace lumio
