#include "player/core/PlayerErrorTable.h"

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
        EXPECT_EQ(&errorTableFor(number), &playerErrorTable()) << number;
    }
    EXPECT_STREQ(playerErrorTable().text(3738), "MessageChannel is closed.");
}

TEST(PlayerErrorTableTest, NoIdIsInBothTablesAndTheCoreAnswersItsOwn) {
    for (const vexcore::ErrorTable::Entry& entry : playerErrorTable().entries()) {
        EXPECT_EQ(vexcore::ErrorTable::core().find(entry.id), nullptr) << entry.id;
    }
    EXPECT_EQ(&errorTableFor(2007), &vexcore::ErrorTable::core());
    EXPECT_EQ(&errorTableFor(1014), &vexcore::ErrorTable::core());
}

}  // namespace
}  // namespace lumio
