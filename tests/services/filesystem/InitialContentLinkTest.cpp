#include "services/filesystem/InitialContentLink.h"

#include "FileSandboxTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "net/sharedobject/SharedObjectPaths.h"

namespace lumio {
namespace {

namespace fs = std::filesystem;

// The content "Main.lmv" renamed from the program "Game": its objects were stored in the folder named
// after the program. Who makes the link: this call, another player between this call's first look and
// its link, or nobody (the folder was there from the start, or the content is not the renamed one).
TEST(InitialContentLinkTest, PathsDerivedBeforeTheFolderWasLinkedAreDerivedAgain) {
    enum class Linker { ThisCall, OtherPlayer, FolderThere, NotRenamed };
    struct Case {
        const char* name;
        Linker linker;
        bool found;
        int derivations;
    };
    const Case cases[] = {
        {"this call links", Linker::ThisCall, true, 2},
        {"another player links meanwhile", Linker::OtherPlayer, true, 2},
        {"the folder was there", Linker::FolderThere, true, 1},
        {"other content", Linker::NotRenamed, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TemporaryFileSandbox sandbox;
        const fs::path host = sandbox.root() / "store" / "localhost";
        fs::create_directories(host / "Game.lmv");
        std::ofstream(host / "Game.lmv" / "save.sol") << "kept";
        if (c.linker == Linker::FolderThere) fs::create_directory_symlink(host / "Game.lmv", host / "Main.lmv");
        const SharedObjectSite site{(sandbox.root() / "store").string(), "localhost", "localhost", "/Main.lmv",
                                    "/Main.lmv"};
        int derivations = 0;
        const auto derive = [&] {
            const std::optional<SharedObjectPaths> paths = deriveSharedObjectPaths(site, "save", std::nullopt, false);
            if (++derivations == 1 && c.linker == Linker::OtherPlayer) {
                fs::create_directory_symlink(host / "Game.lmv", host / "Main.lmv");
            }
            return paths;
        };
        const std::string setting = c.linker == Linker::NotRenamed ? "Game/Other.lmv" : "Game/Main.lmv";
        const std::optional<SharedObjectPaths> paths = sharedObjectPathsThroughInitialContentLink(derive, setting, "Game");
        ASSERT_TRUE(paths);
        EXPECT_EQ(paths->storeFilePath, (host / "Main.lmv" / "save.sol").string());
        EXPECT_EQ(paths->currentFilePath, c.found ? paths->storeFilePath : "");
        EXPECT_EQ(derivations, c.derivations);
    }
}

}  // namespace
}  // namespace lumio
