#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/core/PlayerLibraryCache.h"

namespace lumio {

// What the cache's size limit is made of: the administrator's switch that disables local file reading
// (it disables the cache too), the administrator's "AssetCacheSize" in megabytes when configured, and
// the "secureCrossDomainCacheSize" setting in kilobytes (-1: the default of 20 MB).
struct LibraryCacheLimits {
    bool localFileReadDisabled = false;
    std::optional<int64_t> assetCacheSizeMegabytes;
    int64_t crossDomainCacheSizeKilobytes = -1;
};

// The player's disk cache of signed runtime libraries, so that a library several movies load by digest
// is fetched once. The cache directory is an 8-character subdirectory of storage root / component;
// each library H.lmz (H: the first 20 digest bytes in upper-case hexadecimal) has a usage record H.heu
// (NUL-terminated texts: flag, time, use count, digest, the SHA-256 of the requesting URL), and
// "cacheSize.txt" keeps the running total. Sizes count whole 4096-byte blocks. A cache without its
// directory (no storage root, the component missing, the subdirectory not made) finds and writes
// nothing.
class SignedLibraryCache final : public PlayerLibraryCache {
public:
    using LimitsSource = std::function<LibraryCacheLimits()>;
    static constexpr int64_t kBlockSize = 4096;
    static constexpr int64_t kDefaultLimit = 20971520;

    // One usage record as a purge sees it.
    struct UsageEntry {
        double time = 0;
        int64_t useCount = 0;
        std::string name;
    };

    SignedLibraryCache(const std::string& storageRoot, std::string_view component, LimitsSource limits);

    [[nodiscard]] const std::string& directory() const { return directory_; }
    // The limit in bytes, computed anew on every use: 0 disables the cache.
    [[nodiscard]] int64_t limit() const;
    // The cached library of digest, its usage record updated for a request from url; none when the
    // cache is disabled or does not hold it.
    [[nodiscard]] std::optional<std::string> find(const Digest& digest, std::string_view url) override;
    // Stores a fetched library with a new usage record, making the cache's folder when it is the first, then
    // frees the cache below its limit; false when the cache is disabled, the library alone is over the
    // limit, the bytes' SHA-256 is not digest, or the library or its record cannot be written.
    bool addLibrary(const Digest& digest, std::string_view url, const std::vector<uint8_t>& bytes) override;

    // The number in "cacheSize.txt"; without it, the sum over the cache's files, then recorded.
    [[nodiscard]] int64_t currentSize() override;
    // Frees the cache below its limit: unflagged records first, then stray files, then flagged records.
    void enforceLimit() override;
    // Deletes the libraries of the earliest records (flagged ones only when includeFlagged) until size
    // is 0.6 of limit; answers the size recomputed.
    int64_t purge(bool includeFlagged, int64_t size, int64_t limit);
    // Deletes every file whose name is not a library's or a record's (44 characters), but for the parts
    // of writes of live processes; answers the size.
    int64_t removeStrayFiles();
    int64_t addToRecordedSize(int64_t bytes);
    // The usage records (flagged ones only when includeFlagged), after an empty entry 0.
    [[nodiscard]] std::vector<UsageEntry> listUsageRecords(bool includeFlagged) const;

private:
    [[nodiscard]] std::string pathOf(const std::string& name) const { return directory_ + "/" + name; }
    // Takes the first 8-character subdirectory of the base, or makes one; false when the base is not a
    // folder or the subdirectory cannot be made.
    bool openDirectory();
    // Counts one more request in the record whose fields were just read.
    void touchUsageRecord(const std::string& path, const std::vector<std::string>& fields, const Digest& digest,
                          const std::string& urlHash);
    // Writes a usage record; false when the file cannot be written.
    bool writeUsageRecord(const std::string& path, int64_t flag, int64_t count, const Digest& digest, bool isNew,
                          const std::string& urlHash, const std::string& oldUrlHash);
    // Deletes the file; its size in blocks, or none when it was not there or not deleted.
    std::optional<int64_t> deleteFile(const std::string& path);

    LimitsSource limits_;
    std::string base_;  // storage root / component; empty without a storage root
    std::string directory_;
    std::string sizeFile_;
};

}  // namespace lumio
