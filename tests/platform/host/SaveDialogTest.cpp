#include "platform/host/SaveDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "tests/support/ScopedEnvironment.h"

namespace host {
namespace {

// The headless dialog saves under the default name in the folder its setting names; without the
// setting, with a setting that names no folder, or with a name that is not a plain file name of it
// (one that would climb out or replace the folder), nothing is chosen. An installed
// dialog answers instead until it leaves.
TEST(SaveDialogTest, TheHeadlessDialogChoosesOnlyInTheSettingsFolder) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("save_dialog_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const lumio::testing::ScopedEnvironment setting("LUMIO_SAVE_DIALOG_FOLDER");

    HeadlessSaveDialog headless;
    setting.unset();
    EXPECT_EQ(headless.chooseSaveFile("a.txt"), std::nullopt);
    setting.set(folder / "none");
    EXPECT_EQ(headless.chooseSaveFile("a.txt"), std::nullopt);
    setting.set(folder);
    EXPECT_EQ(headless.chooseSaveFile("a.txt"), folder / "a.txt");
    for (const char* notPlain : {"", ".", "..", "../a.txt", "/etc/a.txt", "sub/a.txt"}) {
        EXPECT_EQ(headless.chooseSaveFile(notPlain), std::nullopt) << notPlain;
    }
    EXPECT_EQ(saveDialog().chooseSaveFile("b.txt"), folder / "b.txt");

    struct Elsewhere final : SaveDialog {
        std::optional<std::filesystem::path> chooseSaveFile(std::string_view name) override {
            return std::filesystem::path("/elsewhere") / std::string(name);
        }
    } elsewhere;
    setSaveDialog(&elsewhere);
    EXPECT_EQ(saveDialog().chooseSaveFile("c.txt"), std::filesystem::path("/elsewhere/c.txt"));
    setSaveDialog(nullptr);
    EXPECT_EQ(saveDialog().chooseSaveFile("c.txt"), folder / "c.txt");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace host
