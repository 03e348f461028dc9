// Players on several threads sharing one library cache folder: one cache object per folder, its files
// written whole, its limits read on the master's thread only.
#include "services/filesystem/SharedLibraryCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "api/system/WorkerLibraryCache.h"
#include "tests/services/filesystem/FileSandboxTestSupport.h"
#include "tests/services/filesystem/LibraryCacheTestSupport.h"

namespace lumio::testing {
namespace {

namespace fs = std::filesystem;

struct Library {
    std::vector<uint8_t> bytes;
    SignedLibraryCache::Digest digest;
};

// Libraries of different sizes, each filled with its own byte.
std::vector<Library> makeLibraries(size_t count, size_t firstSize, size_t step) {
    std::vector<Library> libraries;
    for (size_t i = 0; i < count; ++i) {
        std::vector<uint8_t> bytes(firstSize + i * step, static_cast<uint8_t>(0x41 + i));
        const SignedLibraryCache::Digest digest = sha256sumDigest(bytes);
        libraries.push_back({std::move(bytes), digest});
    }
    return libraries;
}

// The cache's subdirectories under the component.
std::vector<fs::path> cacheFolders(const fs::path& component) {
    std::vector<fs::path> folders;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(component, error)) {
        if (entry.is_directory()) folders.push_back(entry.path());
    }
    return folders;
}

// The size the cache should record for its folder, counted from the files themselves: whole
// 4096-byte blocks of every library and record.
int64_t blocksOnDisk(const fs::path& folder) {
    int64_t total = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".lmz" || extension == ".heu") total += 4096 * (int64_t(entry.file_size()) / 4096 + 1);
    }
    return total;
}

class SharedLibraryCacheTest : public ::testing::Test {
protected:
    [[nodiscard]] std::unique_ptr<SharedLibraryCache> openCache(SignedLibraryCache::LimitsSource limits) const {
        return SharedLibraryCache::open(sandbox.root().string(), "AssetCache", std::move(limits));
    }

    TemporaryFileSandbox sandbox;
};

// A master on one thread and a second player on another store and look up the same libraries at once,
// on a fresh install (no cache folder yet). The second player is a worker going through its master's
// cache or a player that opened the same folder itself. Each lookup reads back the whole library it was handed, the
// folder stays one, and the recorded size equals the files' blocks.
TEST_F(SharedLibraryCacheTest, TwoThreadsStoringAndFindingTheSameLibrariesKeepTheFolderWhole) {
    const std::vector<Library> libraries = makeLibraries(8, 3000, 1500);
    enum class Second { WorkerShare, OwnOpen };
    for (const Second second : {Second::WorkerShare, Second::OwnOpen}) {
        SCOPED_TRACE(second == Second::WorkerShare ? "worker share" : "own open");
        fs::remove_all(sandbox.root() / "AssetCache");
        const std::shared_ptr<SharedLibraryCache> master = openCache([] { return LibraryCacheLimits{}; });
        std::unique_ptr<PlayerLibraryCache> other;
        if (second == Second::WorkerShare) other = std::make_unique<WorkerLibraryCache>(master);
        else other = openCache([] { return LibraryCacheLimits{}; });
        ASSERT_NE(other, nullptr);

        std::atomic<int> wrongReads{0};
        std::atomic<int> failedStores{0};
        const auto play = [&](PlayerLibraryCache& cache, size_t offset) {
            for (size_t round = 0; round < 8; ++round) {
                for (size_t i = 0; i < libraries.size(); ++i) {
                    const Library& stored = libraries[(i + offset) % libraries.size()];
                    if (!cache.addLibrary(stored.digest, "app:/lib.lmz", stored.bytes)) ++failedStores;
                    const Library& wanted = libraries[(i * 5 + round) % libraries.size()];
                    if (const std::optional<std::string> path = cache.find(wanted.digest, "app:/lib.lmz")) {
                        const std::string text = fileText(*path);
                        if (text != std::string(wanted.bytes.begin(), wanted.bytes.end())) ++wrongReads;
                    }
                }
            }
        };
        std::thread worker([&] { play(*other, 5); });
        play(*master, 0);
        worker.join();

        EXPECT_EQ(wrongReads.load(), 0);
        EXPECT_EQ(failedStores.load(), 0);
        const std::vector<fs::path> folders = cacheFolders(sandbox.root() / "AssetCache");
        ASSERT_EQ(folders.size(), 1u);
        EXPECT_EQ(master->currentSize(), blocksOnDisk(folders[0]));
        for (const Library& library : libraries) {
            const std::optional<std::string> path = other->find(library.digest, "app:/lib.lmz");
            ASSERT_TRUE(path.has_value());
            EXPECT_EQ(fileText(*path), std::string(library.bytes.begin(), library.bytes.end()));
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(folders[0]))
            EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    }
}

// A worker's uses never read limits on its thread: its stores are purged by the limits its master's
// player last read (on the master's thread), and a master that finds the cache disabled disables the
// worker's uses too.
TEST_F(SharedLibraryCacheTest, AWorkersShareUsesTheLimitsItsMasterLastRead) {
    std::mutex readsLock;
    std::vector<std::thread::id> readers;
    LibraryCacheLimits masterLimits;
    masterLimits.crossDomainCacheSizeKilobytes = 64;
    const std::shared_ptr<SharedLibraryCache> master = openCache([&] {
        const std::lock_guard<std::mutex> guard(readsLock);
        readers.push_back(std::this_thread::get_id());
        return masterLimits;
    });
    const std::unique_ptr<PlayerLibraryCache> share = std::make_unique<WorkerLibraryCache>(master);
    // Six libraries of six blocks each with their records: 144 KB stored into a 64 KB cache.
    const std::vector<Library> libraries = makeLibraries(6, 20000, 0);
    std::thread worker([&] {
        for (const Library& library : libraries) EXPECT_TRUE(share->addLibrary(library.digest, "app:/lib.lmz", library.bytes));
        EXPECT_LE(share->currentSize(), 64 * 1024);
        EXPECT_TRUE(share->find(libraries.back().digest, "app:/lib.lmz").has_value());
    });
    worker.join();
    EXPECT_EQ(master->limit(), 64 * 1024);
    // The master's player turns local reads off; its next use passes that on.
    masterLimits.localFileReadDisabled = true;
    EXPECT_EQ(master->limit(), 0);
    std::thread disabled([&] {
        EXPECT_FALSE(share->find(libraries.back().digest, "app:/lib.lmz").has_value());
        EXPECT_FALSE(share->addLibrary(libraries.front().digest, "app:/lib.lmz", libraries.front().bytes));
    });
    disabled.join();
    const std::lock_guard<std::mutex> guard(readsLock);
    ASSERT_FALSE(readers.empty());
    for (const std::thread::id reader : readers) EXPECT_EQ(reader, std::this_thread::get_id());
}

// Handles opened on one folder, however its path is spelt, reach one cache, which stays while any
// handle holds it.
TEST_F(SharedLibraryCacheTest, HandlesOnOneFolderShareOneCache) {
    const std::vector<Library> libraries = makeLibraries(1, 100, 0);
    std::unique_ptr<SharedLibraryCache> first = openCache([] { return LibraryCacheLimits{}; });
    const std::unique_ptr<SharedLibraryCache> second = openCache([] { return LibraryCacheLimits{}; });
    ASSERT_TRUE(first->addLibrary(libraries[0].digest, "app:/lib.lmz", libraries[0].bytes));
    EXPECT_EQ(second->directory(), first->directory());
    fs::create_directory(sandbox.root() / "inner");
    fs::create_directory_symlink(sandbox.root(), sandbox.root() / "link");
    const fs::path spellings[] = {sandbox.root() / "link", sandbox.root() / "inner" / "..",
                                  fs::relative(sandbox.root())};
    for (const fs::path& spelling : spellings) {
        const std::unique_ptr<SharedLibraryCache> other =
            SharedLibraryCache::open(spelling.string(), "AssetCache", [] { return LibraryCacheLimits{}; });
        EXPECT_EQ(other->directory(), first->directory()) << spelling;
    }
    const int64_t size = first->currentSize();
    first.reset();
    EXPECT_TRUE(second->find(libraries[0].digest, "app:/lib.lmz").has_value());
    EXPECT_EQ(second->currentSize(), size);
    // Without a storage root there is no folder: nothing is found or stored.
    const std::unique_ptr<SharedLibraryCache> rootless = SharedLibraryCache::open("", "AssetCache", [] { return LibraryCacheLimits{}; });
    EXPECT_FALSE(rootless->addLibrary(libraries[0].digest, "app:/lib.lmz", libraries[0].bytes));
    EXPECT_TRUE(rootless->directory().empty());
}

// Two players on one folder, each with its own limits: a use purges by the limits of the handle it
// goes through (a worker's by its master's), whichever player read its settings last.
TEST_F(SharedLibraryCacheTest, TwoMastersOnOneFolderEachPurgeByTheirOwnLimits) {
    LibraryCacheLimits oneMegabyte;
    oneMegabyte.assetCacheSizeMegabytes = 1;
    const std::unique_ptr<SharedLibraryCache> small = openCache([&] { return oneMegabyte; });
    const std::shared_ptr<SharedLibraryCache> large = openCache([] { return LibraryCacheLimits{}; });
    const std::unique_ptr<PlayerLibraryCache> largeWorker = std::make_unique<WorkerLibraryCache>(large);
    // Six libraries of 75 blocks with their records: 1.8 MB, within the default 20 MB, over 1 MB.
    const std::vector<Library> libraries = makeLibraries(6, 300000, 0);
    EXPECT_FALSE(small->find(libraries[0].digest, "app:/lib.lmz").has_value());
    std::thread worker([&] {
        for (const Library& library : libraries) EXPECT_TRUE(largeWorker->addLibrary(library.digest, "app:/lib.lmz", library.bytes));
    });
    worker.join();
    EXPECT_EQ(large->currentSize(), 6 * 75 * 4096);
    small->enforceLimit();
    EXPECT_LE(small->currentSize(), 1048576);
}

// A worker's share keeps its master's cache: the master replacing its cache or closing leaves the
// worker storing and finding libraries in the same folder.
TEST_F(SharedLibraryCacheTest, AWorkersShareOutlivesItsMastersHandle) {
    const std::vector<Library> libraries = makeLibraries(2, 5000, 0);
    std::shared_ptr<SharedLibraryCache> master = openCache([] { return LibraryCacheLimits{}; });
    ASSERT_TRUE(master->addLibrary(libraries[0].digest, "app:/lib.lmz", libraries[0].bytes));
    const std::string directory = master->directory();
    const std::unique_ptr<PlayerLibraryCache> share = std::make_unique<WorkerLibraryCache>(master);
    master = openCache([] { return LibraryCacheLimits{}; });
    master.reset();
    std::thread worker([&] {
        EXPECT_TRUE(share->find(libraries[0].digest, "app:/lib.lmz").has_value());
        EXPECT_TRUE(share->addLibrary(libraries[1].digest, "app:/lib.lmz", libraries[1].bytes));
    });
    worker.join();
    const std::unique_ptr<SharedLibraryCache> reopened = openCache([] { return LibraryCacheLimits{}; });
    EXPECT_EQ(reopened->directory(), directory);
    EXPECT_TRUE(reopened->find(libraries[1].digest, "app:/lib.lmz").has_value());
}

}  // namespace
}  // namespace lumio::testing
