#include "services/sql/service/SqlOperation.h"

#include <gtest/gtest.h>

namespace lumio::testing {
namespace {

// A player without a debugger object names an unopened database by its last part only, so that a
// released movie's messages do not show where the user's files live.
TEST(SqlOperationTest, AnUnopenedDatabaseIsNamedInFullOnlyWithADebugger) {
    struct Case {
        const char* path;
        bool debugger;
        const char* shown;
    };
    for (const Case& c : {Case{"/home/user/storage/saves/slot.db", true, "/home/user/storage/saves/slot.db"},
                          Case{"/home/user/storage/saves/slot.db", false, "slot.db"},
                          Case{"C:drive.db", false, "drive.db"},
                          Case{"plain.db", false, "plain.db"},
                          Case{"/home/user/missing/", false, ""}}) {
        EXPECT_EQ(sqlUnopenedDatabaseName(c.path, c.debugger), c.shown) << c.path << " " << c.debugger;
    }
}

}  // namespace
}  // namespace lumio::testing
