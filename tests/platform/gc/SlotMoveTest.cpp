#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gc/GC.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace pelgc {
namespace {

using SlotMoveTest = testing::CollectorFixture;

// The slots of a container holding 1, 2, 3, ... before a move, and what memmove and the clearing of
// the vacated slots make of them: the model of GC::moveSlots.
std::vector<uint64_t> movedModel(std::size_t slots, std::size_t to, std::size_t from, std::size_t count, bool zero) {
    std::vector<uint64_t> model(slots);
    for (std::size_t i = 0; i < slots; ++i) model[i] = i + 1;
    std::vector<uint64_t> moved(model.begin() + static_cast<std::ptrdiff_t>(from),
                                model.begin() + static_cast<std::ptrdiff_t>(from + count));
    if (zero) {
        for (std::size_t i = from; i < from + count; ++i) model[i] = 0;
    }
    for (std::size_t i = 0; i < count; ++i) model[to + i] = moved[i];
    return model;
}

// Moves down and up by one slot (a list's removal and insertion), by several, apart and overlapping,
// with and without clearing, in a small container and in a large one, outside marking and while it
// runs (where a large container is trapped): the slots end as memmove leaves them, and only the
// vacated slots the destination does not cover read zero.
TEST_F(SlotMoveTest, MovesLeaveTheSlotsAsMemmoveWithOnlyTheUncoveredVacatedSlotsCleared) {
    struct Move {
        std::size_t to;
        std::size_t from;
        std::size_t count;
    };
    const Move moves[] = {{0, 1, 5}, {1, 0, 5}, {0, 3, 2}, {4, 1, 2}, {2, 5, 3}, {0, 1, 1}, {6, 5, 1}};
    for (const std::size_t slots : {std::size_t{8}, std::size_t{1000}}) {
        for (const bool marking : {false, true}) {
            for (const bool zero : {false, true}) {
                for (const Move& move : moves) {
                    auto* words = static_cast<uint64_t*>(gc().alloc(slots * sizeof(uint64_t), GC::kContainsPointers));
                    for (std::size_t i = 0; i < slots; ++i) words[i] = i + 1;
                    if (marking) gc().startIncrementalMark();
                    gc().moveSlots(words, move.to * 8, move.from * 8, move.count, zero);
                    const std::vector<uint64_t> expected = movedModel(slots, move.to, move.from, move.count, zero);
                    EXPECT_EQ(std::vector<uint64_t>(words, words + slots), expected)
                        << slots << " slots, marking " << marking << ", zero " << zero << ", move " << move.from
                        << " -> " << move.to << " x" << move.count;
                    if (marking) gc().finishIncrementalMark(false, true);
                }
            }
        }
    }
}

}  // namespace
}  // namespace pelgc
