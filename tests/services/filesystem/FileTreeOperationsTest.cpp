/*
 * Runs copy, move, rename, create and delete on real files and checks the result by other means:
 * diff, stat and plain stream reads. The calls under test take absolute strings made by at(),
 * while write(), read(), sameTrees() and statKind() take names relative to the sandbox root. A
 * refused call returns false and leaves its code in lastError(), which the tests compare as a
 * number.
 */
#include "services/filesystem/FileTreeOperations.h"
#include "FileSandboxTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace lumio {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh temporary tree, its sandbox.
class FileTreeOperationsTest : public ::testing::Test {
protected:
    // A sandbox that could not be made has an empty root, and root_ / "src" would then be a
    // relative path that the tests write to and remove in the working directory. A fatal failure
    // here keeps the test body from running.
    void SetUp() override { ASSERT_FALSE(sandbox_.root().empty()); }

    [[nodiscard]] std::string at(const std::string& relative) const { return (root_ / relative).string(); }
    // Parents are made first because ofstream creates no directories. The temporary stream closes
    // at the end of its statement, so the text is on disk before the next call, and an existing
    // file is replaced.
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    // A missing file reads as "", the same as an empty one, so the tests use statKind() to prove
    // absence.
    [[nodiscard]] std::string read(const std::string& relative) const {
        std::ifstream in(root_ / relative);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // coreutils as the oracle: whether two trees have the same names and contents.
    [[nodiscard]] bool sameTrees(const std::string& a, const std::string& b) const {
        // diff exits with 0 only when it finds no difference. A missing tree gives another status
        // and so counts as different.
        const std::string command = "diff -r '" + at(a) + "' '" + at(b) + "' > /dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    // What stat says the item is ("regular file", "directory", "symbolic link"), or "" when missing.
    [[nodiscard]] std::string statKind(const std::string& relative) const {
        // Without -L, stat describes a link itself and not its target, so a link that is still
        // there is seen whatever it points to.
        const std::string command = "stat -c %F '" + at(relative) + "' 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string text;
        char buffer[128];
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        if (pipe != nullptr) ::pclose(pipe);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    testing::TemporaryFileSandbox sandbox_;
    // Must stay below sandbox_: members are initialised in declaration order, and this reference
    // binds to the path held inside it.
    const fs::path& root_ = sandbox_.root();
    FileTreeOperations files_;
};

TEST_F(FileTreeOperationsTest, CopyAndMoveTable) {
    struct Case {
        const char* name;
        bool move;
        const char* source;
        const char* destination;
        bool overwrite;
        bool succeeds;
        int32_t error;  // lastError after a failure
    };
    // Rows that fail with overwrite set check that the refusal comes before anything is removed.
    // With a missing source, taken.txt must still hold "old"; moving src/sub over src must not
    // clear src first, as that would delete the source too.
    const Case cases[] = {
        {"copy into a missing parent", false, "src", "out/deep/copy", false, true, 0},
        {"copy onto an existing file", false, "src/a.txt", "taken.txt", false, false, 3012},
        {"copy onto an existing file, overwriting", false, "src/a.txt", "taken.txt", true, true, 0},
        {"copy of a missing source", false, "missing", "taken.txt", true, false, 3003},
        {"copy into itself", false, "src", "src/inner/again", false, false, 3014},
        {"move into its own subtree", true, "src", "src/sub", true, false, 3014},
        {"move over the directory holding it", true, "src/sub", "src", true, false, 3014},
        {"move to a missing parent", true, "src/sub", "moved/sub", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier rows may have moved src/sub away or filled out and moved, so each row starts
        // from the same tree. taken.txt needs no removal because write() replaces it.
        fs::remove_all(root_ / "src");
        fs::remove_all(root_ / "out");
        fs::remove_all(root_ / "moved");
        write("src/a.txt", "alpha");
        write("src/sub/b.txt", "beta");
        write("taken.txt", "old");
        // The snapshot is taken before the operation, so a refused call can be compared with the
        // state it started from.
        fs::copy(root_ / "src", root_ / "pristine", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const bool done = c.move ? files_.move(at(c.source), at(c.destination), c.overwrite)
                                 : files_.copy(at(c.source), at(c.destination), c.overwrite);
        EXPECT_EQ(done, c.succeeds);
        // The code is read only after a failure, since a success does not reset it.
        if (!c.succeeds) {
            EXPECT_EQ(files_.lastError(), c.error);
            // A refused operation loses nothing.
            EXPECT_TRUE(sameTrees("src", "pristine"));
            EXPECT_EQ(read("taken.txt"), "old");
        } else if (c.move) {
            // The one move that succeeds takes src/sub to moved/sub, so b.txt is expected directly
            // below the destination.
            EXPECT_EQ(statKind(c.source), "");
            EXPECT_EQ(read(std::string(c.destination) + "/b.txt"), "beta");
        } else if (std::string(c.source) == "src") {
            EXPECT_TRUE(sameTrees("src", c.destination));
        } else {
            EXPECT_EQ(read(c.destination), "alpha");
        }
        fs::remove_all(root_ / "pristine");
    }
}

TEST_F(FileTreeOperationsTest, OverwritingADirectoryRemovesTheWholeOldTree) {
    // The two trees share no names, so a copy that merged into old would leave old/stale behind
    // and fail both checks.
    write("new/x.txt", "x");
    write("old/stale/deep.txt", "stale");
    ASSERT_TRUE(files_.copy(at("new"), at("old"), true));
    EXPECT_TRUE(sameTrees("new", "old"));
    EXPECT_EQ(statKind("old/stale"), "");
}

TEST_F(FileTreeOperationsTest, RemovingATreeNeverFollowsASymbolicLinkOutOfIt) {
    write("outside/keep.txt", "keep");
    write("tree/inner/file.txt", "gone");
    fs::create_directory_symlink(root_ / "outside", root_ / "tree/inner/link");
    // deleteDirectory refuses a directory that still has entries, which leaves the tree whole for
    // removeItem below.
    EXPECT_FALSE(files_.deleteDirectory(at("tree")));
    EXPECT_EQ(files_.lastError(), 3010);
    ASSERT_TRUE(files_.removeItem(at("tree")));
    EXPECT_EQ(statKind("tree"), "");
    EXPECT_EQ(read("outside/keep.txt"), "keep");
    // deleteDirectory on a link removes the link only.
    fs::create_directory_symlink(root_ / "outside", root_ / "dirlink");
    ASSERT_TRUE(files_.deleteDirectory(at("dirlink")));
    EXPECT_EQ(statKind("dirlink"), "");
    EXPECT_EQ(statKind("outside"), "directory");
}

TEST_F(FileTreeOperationsTest, CreateDirectoryAndErrnoFailures) {
    ASSERT_TRUE(files_.createDirectory(at("a/b/c")));
    EXPECT_EQ(statKind("a/b/c"), "directory");
    EXPECT_TRUE(files_.createDirectory(at("a/b")));  // an existing directory is left alone
    write("a/file", "f");
    EXPECT_FALSE(files_.createDirectory(at("a/file")));
    EXPECT_EQ(files_.lastError(), 3007);
    // A regular file in the middle of the path gives the same code as one at its end.
    EXPECT_FALSE(files_.createDirectory(at("a/file/below")));
    EXPECT_EQ(files_.lastError(), 3007);
    EXPECT_FALSE(files_.deleteFile(at("a/none")));
    EXPECT_EQ(files_.lastError(), 3003);
    // Linux refuses to unlink a directory with EISDIR, which has no entry of its own.
    EXPECT_FALSE(files_.deleteFile(at("a")));
    EXPECT_EQ(files_.lastError(), 2038);
    // A success keeps the last error.
    EXPECT_TRUE(files_.deleteFile(at("a/file")));
    EXPECT_NE(files_.lastError(), 0);
}

TEST_F(FileTreeOperationsTest, RenameKeepsABareNameInItsDirectory) {
    write("dir/old.txt", "text");
    write("dir/other.txt", "other");
    // The new name comes first, then the existing item. A bare name is placed beside that item, so
    // "new.txt" with dir/old.txt gives dir/new.txt.
    ASSERT_TRUE(files_.rename("new.txt", at("dir/old.txt")));
    EXPECT_EQ(read("dir/new.txt"), "text");
    // A name already taken is refused and both files stay. The code differs from the 3012 that
    // copy gives for an existing destination.
    EXPECT_FALSE(files_.rename("other.txt", at("dir/new.txt")));
    EXPECT_EQ(files_.lastError(), 3011);
    EXPECT_EQ(read("dir/other.txt"), "other");
    // A full path as the new name is used as it stands, so the file leaves dir.
    ASSERT_TRUE(files_.rename(at("moved.txt"), at("dir/new.txt")));
    EXPECT_EQ(read("moved.txt"), "text");
}

}  // namespace
}  // namespace lumio
