/*
 * Checks how an error id finds its message when the player and the VM core have separate tables:
 * errorTableFor chooses the table, and find or text then looks the id up in it.
 */
#include "base/errors/PlayerErrorTable.h"

#include <gtest/gtest.h>

#include <string>

#include "vm/workers/PlayerErrorIds.h"

namespace lumio {
namespace {

TEST(PlayerErrorTableTest, WorkerIdsHaveTheirTextsInThePlayerTable) {
    for (const auto id : {vexcore::PlayerErrorId::WorkerTerminateOnlyBackground, vexcore::PlayerErrorId::ChannelNotSender,
                          vexcore::PlayerErrorId::ChannelNotReceiver, vexcore::PlayerErrorId::ChannelClosed}) {
        const int32_t number = static_cast<int32_t>(id);
        EXPECT_NE(playerErrorTable().find(number), nullptr) << number;
        // Comparing addresses proves that the chosen table is the shared one, not another with the
        // same text.
        EXPECT_EQ(&errorTableFor(number), &playerErrorTable()) << number;
    }
    EXPECT_STREQ(playerErrorTable().text(3738), "MessageChannel is closed.");
}

TEST(PlayerErrorTableTest, OnlySceneNotFoundIsInBothTablesAndThePlayerTextWins) {
    for (const vexcore::ErrorTable::Entry& entry : playerErrorTable().entries()) {
        // Both tables hold 2108, so it is left out here and its precedence is checked below.
        if (entry.id == 2108) continue;
        EXPECT_EQ(vexcore::ErrorTable::core().find(entry.id), nullptr) << entry.id;
    }
    ASSERT_NE(vexcore::ErrorTable::core().find(2108), nullptr);
    EXPECT_EQ(&errorTableFor(2108), &playerErrorTable());
    EXPECT_STREQ(errorTableFor(2108).text(2108), "Scene %1 was not found.");
    EXPECT_EQ(&errorTableFor(2007), &vexcore::ErrorTable::core());
    EXPECT_EQ(&errorTableFor(1014), &vexcore::ErrorTable::core());
}

TEST(PlayerErrorTableTest, PlayerTableSpansItsIdRangeWithTheLeftOutRowsAbsent) {
    const auto entries = playerErrorTable().entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().id, 2000);
    EXPECT_EQ(entries.back().id, 3805);
    // 3314 and 3317 are absent while 3315 and 3316 between them are present, so lying inside the
    // id range does not mean that an id has a text.
    for (const int32_t absent : {3300, 3314, 3317, 3370}) EXPECT_EQ(playerErrorTable().find(absent), nullptr) << absent;
    for (const int32_t present : {3230, 3315, 3316, 3400}) EXPECT_NE(playerErrorTable().find(present), nullptr) << present;
}

}  // namespace
}  // namespace lumio
