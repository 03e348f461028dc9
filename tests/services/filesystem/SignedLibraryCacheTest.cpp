#include "services/filesystem/SignedLibraryCache.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "player/core/ProcessSettings.h"
#include "player/core/SettingsManager.h"
#include "services/filesystem/PlatformFileManager.h"
#include "services/filesystem/SharedLibraryCache.h"
#include "tests/services/filesystem/FileSandboxTestSupport.h"
#include "tests/services/filesystem/LibraryCacheTestSupport.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

namespace fs = std::filesystem;

std::string nameOf(const SignedLibraryCache::Digest& digest) {
    std::string name;
    char hex[3];
    for (size_t i = 0; i < 20; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", digest[i]);
        name += hex;
    }
    return name;
}

// A cache under a sandbox's "AssetCache" component, with the limits the test sets.
class SignedLibraryCacheTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(sandbox.root() / "AssetCache"); }
    SignedLibraryCache makeCache() {
        return SignedLibraryCache(sandbox.root().string(), "AssetCache", [this] { return limits; });
    }
    // A cached library of the given size whose record has the given flag and time.
    void addRecord(const SignedLibraryCache& cache, uint8_t first, size_t bytes, int flag, int time) {
        const std::string name = nameOf(digestOf(first));
        std::ofstream(fs::path(cache.directory()) / (name + ".lmz"), std::ios::binary) << std::string(bytes, 'x');
        const std::string record = std::to_string(flag) + '\0' + std::to_string(time) + '\0' + "1" + '\0';
        std::ofstream(fs::path(cache.directory()) / (name + ".heu"), std::ios::binary) << record;
    }
    bool cached(const SignedLibraryCache& cache, uint8_t first) const {
        return fs::exists(fs::path(cache.directory()) / (nameOf(digestOf(first)) + ".lmz"));
    }

    TemporaryFileSandbox sandbox;
    LibraryCacheLimits limits;
};

TEST_F(SignedLibraryCacheTest, TheDirectoryIsAnEightCharacterSubdirectoryKeptFromRunToRun) {
    const SignedLibraryCache first = makeCache();
    const std::string name = fs::path(first.directory()).filename().string();
    ASSERT_EQ(name.size(), 8u);
    EXPECT_EQ(name.find_first_not_of("ABCDEFGHJKLMNPQRSTUVWXYZ23456789"), std::string::npos) << name;
    EXPECT_EQ(makeCache().directory(), first.directory());
    // Without its component the cache has no directory and finds nothing.
    const SignedLibraryCache missing(sandbox.root().string(), "NoSuchComponent", [this] { return limits; });
    EXPECT_TRUE(missing.directory().empty());
}

TEST_F(SignedLibraryCacheTest, TheLimitFollowsTheSettings) {
    struct Case {
        LibraryCacheLimits limits;
        int64_t expected;
    };
    const Case cases[] = {
        {{}, 20971520},
        {{false, std::nullopt, 512}, 524288},
        {{false, 3, 512}, 3145728},
        {{false, 0, -1}, 0},
        {{true, 3, 512}, 0},
    };
    SignedLibraryCache cache = makeCache();
    const SignedLibraryCache::Digest digest = sha256sumDigest({1, 2, 3});
    ASSERT_TRUE(cache.addLibrary(digest, "https://example.test/lib.lmz", {1, 2, 3}));
    for (const Case& c : cases) {
        limits = c.limits;
        EXPECT_EQ(cache.limit(), c.expected);
        // A limit of 0 disables the cache: lookups find nothing.
        EXPECT_EQ(cache.find(digest, "https://example.test/lib.lmz").has_value(), c.expected != 0);
    }
}

// A hit counts the use and records the URL's SHA-256; a request from a second URL flags the library.
TEST_F(SignedLibraryCacheTest, LookupsUpdateTheUsageRecord) {
    SignedLibraryCache cache = makeCache();
    const std::vector<uint8_t> library(5000, 7);
    const SignedLibraryCache::Digest digest = sha256sumDigest(library);
    EXPECT_FALSE(cache.find(digest, "app:/one.lmz").has_value());
    ASSERT_TRUE(cache.addLibrary(digest, "app:/one.lmz", library));
    // The library's two blocks and its record's one.
    EXPECT_EQ(cache.currentSize(), 3 * 4096);
    const fs::path record = fs::path(cache.directory()) / (nameOf(digest) + ".heu");
    const std::optional<std::string> found = cache.find(digest, "app:/one.lmz");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (fs::path(cache.directory()) / (nameOf(digest) + ".lmz")).string());
    std::string text = fileText(record);
    std::vector<std::string> fields;
    for (size_t at = 0; at < text.size(); at = text.find('\0', at) + 1) fields.push_back(text.substr(at, text.find('\0', at) - at));
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], "0");
    EXPECT_EQ(fields[2], "2");
    EXPECT_EQ(fields[3].size(), 64u);
    EXPECT_EQ(fields[3].substr(0, 40), nameOf(digest));
    EXPECT_EQ(fields[4], sha256sumOf("app:/one.lmz"));
    ASSERT_TRUE(cache.find(digest, "app:/two.lmz").has_value());
    text = fileText(record);
    EXPECT_EQ(text.substr(0, 2), std::string("1\0", 2));
}

// Only bytes whose SHA-256 is the digest go in; the first library stored makes a missing cache folder.
TEST_F(SignedLibraryCacheTest, StoringChecksTheDigestAndMakesTheFolder) {
    fs::remove(sandbox.root() / "AssetCache");
    SignedLibraryCache cache = makeCache();
    ASSERT_TRUE(cache.directory().empty());
    const std::vector<uint8_t> library = {'l', 'i', 'b'};
    SignedLibraryCache::Digest wrong = sha256sumDigest(library);
    wrong[0] ^= 1;
    EXPECT_FALSE(cache.addLibrary(wrong, "app:/lib.lmz", library));
    EXPECT_FALSE(fs::exists(sandbox.root() / "AssetCache"));
    ASSERT_TRUE(cache.addLibrary(sha256sumDigest(library), "app:/lib.lmz", library));
    EXPECT_EQ(fs::path(cache.directory()).parent_path(), sandbox.root() / "AssetCache");
    EXPECT_EQ(fileText(cache.find(sha256sumDigest(library), "app:/lib.lmz").value()), "lib");
    EXPECT_FALSE(cache.find(wrong, "app:/lib.lmz").has_value());
    // A digest that shares the file name's 20 bytes but differs after them is another library.
    SignedLibraryCache::Digest sameName = sha256sumDigest(library);
    sameName[31] ^= 1;
    EXPECT_FALSE(cache.find(sameName, "app:/lib.lmz").has_value());
}

// Two loads that missed one library both store it: the second replaces the files and the recorded size
// counts them once.
TEST_F(SignedLibraryCacheTest, ALibraryStoredAgainIsCountedOnce) {
    SignedLibraryCache cache = makeCache();
    const std::vector<uint8_t> library(9000, 3);
    for (int store = 0; store < 3; ++store) {
        ASSERT_TRUE(cache.addLibrary(sha256sumDigest(library), "app:/lib.lmz", library));
        // Three blocks of the library and its record's one.
        EXPECT_EQ(cache.currentSize(), 4 * 4096) << store;
    }
}

// Two cache objects on one folder (two spellings of it a registry cannot join) store one library at
// once: each write goes whole into place, and every store succeeds.
TEST_F(SignedLibraryCacheTest, ConcurrentStoresOfOneLibraryEachWriteWhole) {
    const std::vector<uint8_t> library(1 << 20, 9);
    const SignedLibraryCache::Digest digest = sha256sumDigest(library);
    const std::string whole(library.begin(), library.end());
    SignedLibraryCache first = makeCache();
    SignedLibraryCache second = makeCache();
    std::atomic<int> failures{0};
    const auto store = [&](SignedLibraryCache& cache) {
        for (int round = 0; round < 40; ++round) {
            if (!cache.addLibrary(digest, "app:/lib.lmz", library)) ++failures;
            const std::optional<std::string> path = cache.find(digest, "app:/lib.lmz");
            if (!path || fileText(*path) != whole) ++failures;
        }
    };
    std::thread other([&] { store(second); });
    store(first);
    other.join();
    EXPECT_EQ(failures.load(), 0);
}

// A library whose usage record cannot be written is not stored: the store fails, the library does not
// stay without its record, and the recorded size counts what is there.
TEST_F(SignedLibraryCacheTest, AStoreWhoseRecordCannotBeWrittenFails) {
    SignedLibraryCache cache = makeCache();
    const std::vector<uint8_t> library(9000, 4);
    const std::string name = nameOf(sha256sumDigest(library));
    fs::create_directory(fs::path(cache.directory()) / (name + ".heu"));
    EXPECT_FALSE(cache.addLibrary(sha256sumDigest(library), "app:/lib.lmz", library));
    EXPECT_FALSE(fs::exists(fs::path(cache.directory()) / (name + ".lmz")));
    EXPECT_EQ(cache.currentSize(), 0);
}

// The stray-file step leaves the part of a write another live process has under way; a dead
// writer's part is a stray.
TEST_F(SignedLibraryCacheTest, TheStrayFileStepKeepsLiveWritesInProgress) {
    SignedLibraryCache cache = makeCache();
    // The shell's process has ended once its output is read.
    std::string deadPid = libraryCacheShell("echo $$");
    deadPid.erase(deadPid.find_last_not_of('\n') + 1);
    const fs::path live = fs::path(cache.directory()) / (nameOf(digestOf(1)) + ".lmz." + std::to_string(::getpid()) + "-0.part");
    const fs::path dead = fs::path(cache.directory()) / (nameOf(digestOf(2)) + ".lmz." + deadPid + "-0.part");
    const fs::path stray = fs::path(cache.directory()) / "notes.txt";
    for (const fs::path& file : {live, dead, stray}) std::ofstream(file) << "bytes";
    EXPECT_EQ(cache.removeStrayFiles(), 4096);
    EXPECT_TRUE(fs::exists(live));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_FALSE(fs::exists(stray));
}

// A library larger than the limit is refused; a store that passes the limit purges the earliest records.
TEST_F(SignedLibraryCacheTest, StoresStayWithinTheLimit) {
    limits.crossDomainCacheSizeKilobytes = 40;
    SignedLibraryCache cache = makeCache();
    const std::vector<uint8_t> tooLarge(40960, 1);
    EXPECT_FALSE(cache.addLibrary(sha256sumDigest(tooLarge), "app:/large.lmz", tooLarge));
    addRecord(cache, 0x20, 20000, 0, 1000);
    EXPECT_EQ(cache.currentSize(), 6 * 4096);
    const std::vector<uint8_t> library(20000, 2);
    ASSERT_TRUE(cache.addLibrary(sha256sumDigest(library), "app:/lib.lmz", library));
    EXPECT_FALSE(cached(cache, 0x20));
    EXPECT_TRUE(cache.find(sha256sumDigest(library), "app:/lib.lmz").has_value());
    EXPECT_LE(cache.currentSize(), cache.limit());
}

// With a 1 MB limit, ten libraries of 100000 bytes (25 blocks each, their records one) pass it; a purge
// frees from the earliest records until 0.6 of the limit is reached: 5 of them. A flagged record
// survives a purge of unflagged ones, and a stray file goes at the stray-file step.
TEST_F(SignedLibraryCacheTest, PurgesFreeTheEarliestRecordsFirst) {
    limits.assetCacheSizeMegabytes = 1;
    SignedLibraryCache cache = makeCache();
    for (int i = 0; i < 10; ++i) addRecord(cache, static_cast<uint8_t>(i * 20 + 1), 100000, i == 0 ? 1 : 0, 1000 + (i * 7) % 10);
    std::ofstream(fs::path(cache.directory()) / "notes.txt") << "stray";
    EXPECT_EQ(cache.currentSize(), 10 * 106496 + 4096);
    EXPECT_EQ(cache.listUsageRecords(false).size(), 10u);  // the empty entry and nine unflagged
    cache.enforceLimit();
    // Times 1000 + (7i mod 10): unflagged records by age are i = 3, 6, 9, 2, 5, 8, 1, 4, 7.
    for (int i : {3, 6, 9, 2, 5}) EXPECT_FALSE(cached(cache, static_cast<uint8_t>(i * 20 + 1))) << i;
    for (int i : {0, 8, 1, 4, 7}) EXPECT_TRUE(cached(cache, static_cast<uint8_t>(i * 20 + 1))) << i;
    EXPECT_TRUE(fs::exists(fs::path(cache.directory()) / "notes.txt"));  // under the limit after the purge
    EXPECT_EQ(cache.currentSize(), 5 * 106496 + 4096);
    EXPECT_EQ(cache.removeStrayFiles(), 5 * 106496);
    EXPECT_FALSE(fs::exists(fs::path(cache.directory()) / "notes.txt"));
    EXPECT_EQ(std::stoll(fileText(fs::path(cache.directory()) / "cacheSize.txt")), 5 * 106496);
    // Including flagged records, the flagged earliest one goes first (then i = 8 and 1).
    limits.assetCacheSizeMegabytes = std::nullopt;
    limits.crossDomainCacheSizeKilobytes = 400;
    EXPECT_EQ(cache.purge(true, cache.currentSize(), cache.limit()), 2 * 106496);
    EXPECT_FALSE(cached(cache, 1));
    // A 4096-byte library counts as two blocks when freed: freeing its three blocks is enough.
    limits.crossDomainCacheSizeKilobytes = 0;
    addRecord(cache, 0xF0, 4096, 0, 1);
    EXPECT_EQ(cache.purge(false, 8192 + 4096, cache.limit()), 2 * 106496);
    EXPECT_FALSE(cached(cache, 0xF0));
}

// A damaged record whose time is 0 or before it is the earliest: a purge frees its library first.
TEST_F(SignedLibraryCacheTest, ARecordWithoutAValidTimeIsPurgedFirst) {
    limits.crossDomainCacheSizeKilobytes = 0;
    SignedLibraryCache cache = makeCache();
    const int damagedTimes[] = {0, -1, -5000};
    for (const int time : damagedTimes) {
        SCOPED_TRACE(time);
        addRecord(cache, 0x10, 100000, 0, 1000);
        addRecord(cache, 0x40, 100000, 0, time);
        addRecord(cache, 0x70, 100000, 0, 2000);
        // One library and its record: the purge stops after the earliest.
        cache.purge(false, 26 * 4096, cache.limit());
        EXPECT_FALSE(cached(cache, 0x40));
        EXPECT_TRUE(cached(cache, 0x10));
        EXPECT_TRUE(cached(cache, 0x70));
        for (const uint8_t first : {0x10, 0x40, 0x70}) {
            const std::string name = nameOf(digestOf(first));
            for (const char* extension : {".lmz", ".heu"}) fs::remove(fs::path(cache.directory()) / (name + extension));
        }
    }
}

// The player's cache: under the application's storage, its limit from the process configuration and
// the player's settings store, and the settings functions 206 (trim) and 207 (size) for privileged
// callers only.
class PlayerLibraryCacheTest : public PlayerFixture {
protected:
    TemporaryFileSandbox sandbox;
};

TEST_F(PlayerLibraryCacheTest, ThePlayersCacheLivesInTheApplicationStorageAndReadsItsLimitFromThePlayer) {
    TestPlayer& player = makePlayer();
    player.application().applicationId = "com.example.cache";
    const fs::path component =
        fs::path(PlatformFileManager::applicationStorageDirectory("com.example.cache", "")) / "AssetCache";
    fs::create_directories(component);
    player.setLibraryCache(createPlayerLibraryCache(player));
    auto* cache = static_cast<SharedLibraryCache*>(player.libraryCache());
    EXPECT_EQ(fs::path(cache->directory()).parent_path(), component);

    struct Case {
        bool localFileReadDisabled;
        std::optional<int32_t> assetCacheSizeMegabytes;
        std::optional<double> crossDomainKilobytes;
        int64_t expected;
    };
    const Case cases[] = {
        {false, std::nullopt, std::nullopt, SignedLibraryCache::kDefaultLimit},
        {false, std::nullopt, 512, 524288},
        {false, 2, 512, 2097152},
        {false, 0, std::nullopt, 0},
        {true, std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        for (const bool announced : {false, true}) {
            globals_.settings().localFileReadDisabled = c.localFileReadDisabled;
            globals_.settings().assetCacheSizeSet = c.assetCacheSizeMegabytes.has_value();
            globals_.settings().assetCacheSize = c.assetCacheSizeMegabytes.value_or(0);
            player.settingsManager().releaseStore();
            if (c.crossDomainKilobytes) player.settingsManager().setNumber(SettingsKeys::secureCrossDomainCacheSize, *c.crossDomainKilobytes);
            player.setRootMovieStarted(announced);
            EXPECT_EQ(cache->limit(), c.expected) << c.expected;
            // The first-frame flag, set while the settings are read, is back as it was.
            EXPECT_EQ(player.rootMovieStarted(), announced);
        }
    }
}

TEST_F(PlayerLibraryCacheTest, TheSettingsFunctionsTrimTheCacheAndReportItsSize) {
    TestPlayer& player = makePlayer();
    EXPECT_FALSE(player.runLibraryCacheFunction(CorePlayer::kLibraryCacheSizeFunction, true).has_value());
    fs::create_directories(fs::path(PlatformFileManager::storageBaseDirectory()) / "AssetCache");
    player.setLibraryCache(createPlayerLibraryCache(player));
    auto* cache = static_cast<SharedLibraryCache*>(player.libraryCache());
    ASSERT_FALSE(cache->directory().empty());
    // Three libraries of 300000 bytes (74 blocks each, with their records 75) under the default limit.
    for (uint8_t first : {0x11, 0x22, 0x33}) {
        const std::vector<uint8_t> library(300000, first);
        ASSERT_TRUE(cache->addLibrary(sha256sumDigest(library), "app:/lib.lmz", library));
    }
    constexpr int64_t kLibraryBytes = 75 * 4096;
    struct Case {
        int32_t function;
        bool privileged;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {CorePlayer::kLibraryCacheSizeFunction, true, 3.0 * kLibraryBytes},
        {CorePlayer::kLibraryCacheSizeFunction, false, std::nullopt},
        {CorePlayer::kTrimLibraryCacheFunction, false, std::nullopt},
        {205, true, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(player.runLibraryCacheFunction(c.function, c.privileged), c.expected) << c.function;
    // With a limit of 800 KB the trim frees the earliest libraries down to 0.6 of it: two go.
    player.settingsManager().setNumber(SettingsKeys::secureCrossDomainCacheSize, 800);
    EXPECT_EQ(player.runLibraryCacheFunction(CorePlayer::kTrimLibraryCacheFunction, true), 0.0);
    EXPECT_EQ(player.runLibraryCacheFunction(CorePlayer::kLibraryCacheSizeFunction, true), double(kLibraryBytes));
}

}  // namespace
}  // namespace lumio::testing
