#include "platform/host/CloudKeyValueStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/shell/ShellTestSupport.h"

namespace host {
namespace {

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Key file names: plain bytes kept, every other byte (and a name of dots) written as codes, so no key
// names a folder or another key's file.
TEST(CloudKeyValueStoreTest, KeyFileNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"level", "level"},       {"a.b-c_d", "a.b-c_d"}, {".", "%2E"},    {"..", "%2E%2E"},
        {"a/b", "a%2Fb"},         {"%", "%25"},           {"ž", "%C5%BE"}, {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(CloudKeyValueStore::fileNameOf(key), name) << key;
}

// Stored strings are read back at once and reach their files at the next synchronisation only; a new
// store on the folder reads them; the empty text is a value like any other; the empty key is refused.
TEST(CloudKeyValueStoreTest, StoredUntilSynchronisedThenReadByTheNextRun) {
    shelltest::ScratchDirectory scratch;
    const std::filesystem::path folder = scratch.path() / std::string(CloudKeyValueStore::kFolderName);
    {
        CloudKeyValueStore store;
        EXPECT_FALSE(store.synchronize());  // no folder open
        store.open(folder);
        EXPECT_EQ(store.stringForKey("level"), std::nullopt);
        EXPECT_TRUE(store.setString("level", "highest_unlocked:2"));
        EXPECT_TRUE(store.setString("autosave", ""));
        EXPECT_FALSE(store.setString("", "x"));
        EXPECT_EQ(store.stringForKey("level"), "highest_unlocked:2");
        EXPECT_FALSE(std::filesystem::exists(folder / "level"));
        EXPECT_TRUE(store.synchronize());
        EXPECT_EQ(fileText(folder / "level"), "highest_unlocked:2");
        EXPECT_TRUE(std::filesystem::exists(folder / "autosave"));
        EXPECT_EQ(fileText(folder / "autosave"), "");
        // Only the staged files' renames leave the folder: nothing else is in it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
    }
    CloudKeyValueStore next;
    next.open(folder);
    EXPECT_EQ(next.stringForKey("level"), "highest_unlocked:2");
    EXPECT_EQ(next.stringForKey("autosave"), "");
    EXPECT_EQ(next.stringForKey("achi"), std::nullopt);
}

// A key whose file cannot be written stays changed: the synchronisation answers false, and the next
// one, once the place is free, writes it.
TEST(CloudKeyValueStoreTest, AFailedWriteIsTriedAgain) {
    shelltest::ScratchDirectory scratch;
    const std::filesystem::path folder = scratch.path() / "store";
    std::filesystem::create_directories(folder / "level" / "inner");
    CloudKeyValueStore store;
    store.open(folder);
    EXPECT_TRUE(store.setString("level", "a:1"));
    EXPECT_TRUE(store.setString("achi", "b:2"));
    EXPECT_FALSE(store.synchronize());
    EXPECT_EQ(fileText(folder / "achi"), "b:2");
    std::filesystem::remove_all(folder / "level");
    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(fileText(folder / "level"), "a:1");
}

}  // namespace
}  // namespace host
