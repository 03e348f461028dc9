/*
 * Checks how file names are matched against filter patterns, and how a dialog without a user picks
 * files by those patterns. The second test builds a real folder, points an environment variable at
 * it and compares the chosen paths, so its steps depend on the variable's value at each call.
 */
#include "platform/host/OpenDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/ScopedEnvironment.h"

namespace host {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(OpenDialogTest, PatternsMatchWholeNamesInEitherCase) {
    struct Case {
        const char* name;
        const char* patterns;
        bool matches;
    };
    // Semicolons and control characters separate patterns, and spaces around a pattern are
    // ignored. A list with no pattern in it matches nothing. "*abd" on "abcabd" needs the star to
    // retry: the first "ab" is followed by "c", so the match must start again at the second.
    const Case cases[] = {
        {"a.txt", "*.txt", true},       {"A.TXT", "*.txt", true},         {"a.txt.bak", "*.txt", false},
        {"a.png", "*.txt;*.png", true}, {"a.png", "*.txt; *.png ", true}, {"a.jpg", "*.txt;*.png", false},
        {"notes", "*", true},           {"notes", "*.*", false},          {"report.tar.gz", "*.tar.*", true},
        {"a.txt", "", false},           {"a.txt", ";;", false},           {"abcabd", "*abd", true},
        {"a.txt", "a.txt", true},       {"ab.txt", "a.txt", false},       {"a.txt", "\n", false},
        {"a.txt", "*.bin\n*.txt", true}, {"a.txt", "*.bin\t*.txt", true}, {"a.txt", "*.txt\x01", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesFilePattern(c.name, c.patterns), c.matches) << c.name << " " << c.patterns;
}

// The headless dialog chooses the regular files of the folder its setting names that a filter offers,
// in the order of their names, and only the first when one may be chosen; without the setting, or with
// one naming no folder, nothing is chosen.
TEST(OpenDialogTest, TheHeadlessDialogChoosesTheSettingsFolderFiles) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("open_dialog_" + std::to_string(::getpid()));
    // sub.txt is a folder whose name fits "*.txt"; it must stay out of every result below.
    std::filesystem::create_directories(folder / "sub.txt");
    for (const char* name : {"b.txt", "a.png", "c.TXT"}) std::ofstream(folder / name) << name;
    const lumio::testing::ScopedEnvironment setting("LUMIO_OPEN_DIALOG_FOLDER");

    HeadlessOpenDialog headless;
    setting.unset();
    EXPECT_EQ(headless.chooseOpenFiles(true, {}), Paths{});
    setting.set(folder / "none");
    EXPECT_EQ(headless.chooseOpenFiles(true, {}), Paths{});
    setting.set(folder);
    // The files were created as b, a, c, so this order shows that the result is sorted.
    EXPECT_EQ(headless.chooseOpenFiles(true, {}), (Paths{folder / "a.png", folder / "b.txt", folder / "c.TXT"}));
    EXPECT_EQ(headless.chooseOpenFiles(false, {}), Paths{folder / "a.png"});
    EXPECT_EQ(headless.chooseOpenFiles(true, {"*.txt"}), (Paths{folder / "b.txt", folder / "c.TXT"}));
    EXPECT_EQ(openDialog().chooseOpenFiles(true, {"*.gif", "*.png"}), Paths{folder / "a.png"});
    EXPECT_EQ(headless.chooseOpenFiles(true, {"*.gif"}), Paths{});

    // The checks above are EXPECTs, so a failed one still reaches this removal.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace host
