#include "platform/host/GamePlayerAccount.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/shell/ShellTestSupport.h"

namespace host {
namespace {

using SignIn = GamePlayerAccount::SignIn;

// Each setting's sign-in: whether it signs the player in and the error it reports.
TEST(GamePlayerAccountTest, SignInBySetting) {
    EXPECT_EQ(GamePlayerAccount::signInNamed("signed-in"), SignIn::SignedIn);
    EXPECT_EQ(GamePlayerAccount::signInNamed("failing"), SignIn::Failing);
    EXPECT_EQ(GamePlayerAccount::signInNamed("Signed-In"), std::nullopt);
    EXPECT_EQ(GamePlayerAccount::signInNamed(""), std::nullopt);
    const struct {
        SignIn signIn;
        bool authenticated;
        std::string error;
    } cases[] = {{SignIn::SignedIn, true, ""}, {SignIn::SignedOut, false, ""},
                 {SignIn::Failing, false, std::string(GamePlayerAccount::kSignInError)}};
    for (const auto& c : cases) {
        GamePlayerAccount account;
        account.open(c.signIn, {});
        EXPECT_FALSE(account.authenticated());
        std::string error;
        EXPECT_EQ(account.signIn(&error), c.authenticated);
        EXPECT_EQ(account.authenticated(), c.authenticated);
        EXPECT_EQ(error, c.error);
    }
}

// Reports add an achievement or change its percentage in the file (python3 reads its lines back);
// a line the file should not hold is skipped on reading, the last of two lines of one name holds, and an
// identifier a line cannot hold is refused.
TEST(GamePlayerAccountTest, AchievementsFile) {
    shelltest::ScratchDirectory scratch;
    const std::filesystem::path file = scratch.path() / "app" / std::string(GamePlayerAccount::kAchievementsFileName);
    GamePlayerAccount account;
    account.open(SignIn::SignedIn, file);
    ASSERT_TRUE(account.achievements().has_value());
    EXPECT_TRUE(account.achievements()->empty());
    EXPECT_TRUE(account.reportAchievement("ach1", 100));
    EXPECT_TRUE(account.reportAchievement("ach 2 ž", 50));
    EXPECT_TRUE(account.reportAchievement("ach1", 12.5));
    EXPECT_FALSE(account.reportAchievement("tab\there", 1));
    EXPECT_FALSE(account.reportAchievement("line\nbreak", 1));
    int status = 0;
    const std::string lines = shelltest::runPython(
        scratch.path(),
        "for line in open('" + file.string() + "', encoding='utf-8'):\n"
        "    percent, name = line.rstrip('\\n').split('\\t')\n"
        "    print(name, float(percent))\n",
        &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines, "ach1 12.5\nach 2 ž 50.0\n");
    { std::ofstream(file, std::ios::app) << "no tab\nx\tach3\n7\tach4\n90\tach1\n"; }
    const auto list = account.achievements();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].percentComplete, 90);  // the last line of a name named twice
    EXPECT_EQ((*list)[2].identifier, "ach4");
    EXPECT_EQ((*list)[2].percentComplete, 7);
}

}  // namespace
}  // namespace host
