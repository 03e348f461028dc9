// Store paths of local shared objects in a temporary store: the application's movie folder, the local
// path rule, escaping, the secure extension, the numbered files of hashed long names, and the store
// files (writes through a temporary file, removal of empty images, refused folders, usage counts).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "net/sharedobject/SharedObjectFile.h"
#include "net/sharedobject/SharedObjectPaths.h"
#include "net/sharedobject/SharedObjectStoreFiles.h"

namespace lumio {
namespace {

class SharedObjectPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("shared_object_paths_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    [[nodiscard]] SharedObjectSite site(const std::string& moviePath) const {
        SharedObjectSite result;
        result.root = root_.string();
        result.hostPiece = "#SharedObjects";
        result.identityHost = "#app";
        result.moviePath = moviePath;
        result.fullPath = "/Users/ann/" + moviePath;
        return result;
    }

    std::filesystem::path root_;
};

TEST_F(SharedObjectPathsTest, ApplicationMovieFolder) {
    const auto paths = deriveSharedObjectPaths(site("Game.lmv"), "save", std::nullopt, false);
    ASSERT_TRUE(paths.has_value());
    EXPECT_EQ(paths->storeFilePath, root_.string() + "/#SharedObjects/Game.lmv/save.sol");
    EXPECT_EQ(paths->storeHostDir, root_.string() + "/#SharedObjects");
    EXPECT_EQ(paths->identityKey, "/#app/save/Game.lmv");
    EXPECT_TRUE(paths->currentFilePath.empty());
    EXPECT_TRUE(paths->longName.empty());

    const auto secure = deriveSharedObjectPaths(site("Game.lmv"), "[2001:db8::1]/x", std::nullopt, true);
    ASSERT_TRUE(secure.has_value());
    EXPECT_EQ(secure->storeFilePath, root_.string() + "/#SharedObjects/Game.lmv/#[2001_db8__1]/x.ssl");
    const auto escaped = deriveSharedObjectPaths(site("caf\xC3\xA9.lmv"), "s", std::nullopt, false);
    ASSERT_TRUE(escaped.has_value());
    EXPECT_EQ(escaped->storeFilePath, root_.string() + "/#SharedObjects/cafC#3A#9.lmv/s.sol");
}

TEST_F(SharedObjectPathsTest, LocalPathRule) {
    struct Case {
        const char* localPath;
        const char* storedUnder;  // null: refused
    };
    const Case cases[] = {
        {"/", "/#SharedObjects/save.sol"},
        {"/games", "/#SharedObjects/games/save.sol"},
        {"/GAMES/level.lmv", "/#SharedObjects/GAMES/level.lmv/save.sol"},
        {"/games/lev", nullptr},
        {"/Users/ann", "/#SharedObjects/games/level.lmv/save.sol"},
        {"/elsewhere", nullptr},
    };
    for (const Case& c : cases) {
        const auto paths = deriveSharedObjectPaths(site("games/level.lmv"), "save", std::string(c.localPath), false);
        ASSERT_EQ(paths.has_value(), c.storedUnder != nullptr) << c.localPath;
        if (paths) {
            EXPECT_EQ(paths->storeFilePath, root_.string() + c.storedUnder) << c.localPath;
        }
    }
    EXPECT_FALSE(deriveSharedObjectPaths(site("Game.lmv"), "a:b", std::nullopt, false).has_value());
}

TEST_F(SharedObjectPathsTest, LongPathsGetNumberedFiles) {
    const std::string name = std::string(120, 'n') + "/" + std::string(120, 'm');
    const auto first = deriveSharedObjectPaths(site("Game.lmv"), name, std::nullopt, false);
    ASSERT_TRUE(first.has_value());
    ASSERT_FALSE(first->longName.empty());
    const std::string folder = first->storeHostDir + "/" + std::filesystem::path(first->storeFilePath).parent_path().filename().string();
    EXPECT_EQ(std::filesystem::path(first->storeFilePath).filename(), "00000001.sol");
    EXPECT_EQ(std::filesystem::path(folder).filename().string().substr(0, 2), "##");

    // A file of the folder that holds another long name only raises the next number.
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/0000000a.sol") << "not a shared object";
    const auto numbered = deriveSharedObjectPaths(site("Game.lmv"), name, std::nullopt, false);
    ASSERT_TRUE(numbered.has_value());
    EXPECT_EQ(numbered->storeFilePath, folder + "/0000000B.sol");
    EXPECT_TRUE(numbered->currentFilePath.empty());

    SharedObjectImage image;
    image.name = name;
    image.longName = first->longName;
    ASSERT_TRUE(writeSharedObjectStoreFile(numbered->storeFilePath, serializeSharedObjectFile(image)));
    // Found again by the long name its file holds (in any letter case of the path).
    const auto again = deriveSharedObjectPaths(site("Game.lmv"), name, std::nullopt, false);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->currentFilePath, numbered->storeFilePath);
    EXPECT_EQ(again->storeFilePath, numbered->storeFilePath);

    // Another long name that was given the same number before that file was written moves on to the
    // next free one when it writes; its own file, once there, is kept.
    const std::string other = first->longName + "x";
    EXPECT_EQ(claimLongNameFile(numbered->storeFilePath, first->longName), numbered->storeFilePath);
    const std::string moved = claimLongNameFile(numbered->storeFilePath, other);
    EXPECT_EQ(moved, folder + "/0000000C.sol");
    image.longName = other;
    ASSERT_TRUE(writeSharedObjectStoreFile(moved, serializeSharedObjectFile(image)));
    EXPECT_EQ(claimLongNameFile(numbered->storeFilePath, other), moved);
}

TEST_F(SharedObjectPathsTest, StoreFiles) {
    const std::string target = (root_ / "site" / "movie" / "save.sol").string();
    const std::vector<uint8_t> image(10, 7);
    // A file of the name a fixed temporary would take is left alone; no temporary stays behind.
    std::filesystem::create_directories(root_ / "site" / "movie");
    std::ofstream(root_ / "site" / "movie" / "save.sxx") << "other";
    ASSERT_TRUE(writeSharedObjectStoreFile(target, image));
    EXPECT_EQ(readSharedObjectStoreFile(target, 100), image);
    EXPECT_FALSE(readSharedObjectStoreFile(target, 9).has_value());
    EXPECT_EQ(readSharedObjectStoreFile((root_ / "site" / "movie" / "save.sxx").string(), 100),
              std::vector<uint8_t>({'o', 't', 'h', 'e', 'r'}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ / "site" / "movie"), std::filesystem::directory_iterator()), 2);
    std::filesystem::remove(root_ / "site" / "movie" / "save.sxx");
    // Each file counts at least 1,024 bytes; the excluded one (in any letter case) not at all.
    ASSERT_TRUE(writeSharedObjectStoreFile((root_ / "site" / "other.sol").string(), std::vector<uint8_t>(2000, 1)));
    EXPECT_EQ(sharedObjectFolderUsage((root_ / "site").string(), ""), 1024 + 2000);
    EXPECT_EQ(sharedObjectFolderUsage((root_ / "site").string(), (root_ / "site" / "another.sol").string()), 1024 + 2000);
    EXPECT_EQ(sharedObjectFolderUsage((root_ / "site").string(), (root_ / "site" / "OTHER.sol").string()), 1024);
    // An empty image removes the file.
    ASSERT_TRUE(writeSharedObjectStoreFile(target, {}));
    EXPECT_FALSE(std::filesystem::exists(target));
    // A folder that cannot be made (a file stands in its place) refuses the write.
    std::ofstream(root_ / "blocked") << "file";
    EXPECT_FALSE(writeSharedObjectStoreFile((root_ / "blocked" / "save.sol").string(), image));
    EXPECT_TRUE(deleteSharedObjectFolderTree((root_ / "site").string()));
    EXPECT_FALSE(std::filesystem::exists(root_ / "site"));
}

}  // namespace
}  // namespace lumio
