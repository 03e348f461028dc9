#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "player/core/PlayerLibraryCache.h"
#include "services/filesystem/SignedLibraryCache.h"

namespace lumio {

// A player's handle on the one signed library cache of a folder. Every handle opened on the same folder
// in this process reaches the same `SignedLibraryCache` under one lock, so players on several threads
// (a master and its workers, which use their master's handle) never interleave their reads and writes
// of the folder's files. The handle reads its limits source at each use on the thread that opened it
// (the owning player's) and keeps what it read; a use from another thread takes the limits this handle
// last read, so a worker never reads its master's settings from its own thread, and each use purges by
// its own handle's limits, not by those of another player on the folder.
class SharedLibraryCache final : public PlayerLibraryCache {
public:
    // The handle on the cache of storageRoot / component, making the folder's cache object when no
    // handle holds it; limits is read on the calling thread now and at each later use of this handle.
    [[nodiscard]] static std::unique_ptr<SharedLibraryCache> open(const std::string& storageRoot,
                                                                  std::string_view component,
                                                                  SignedLibraryCache::LimitsSource limits);

    [[nodiscard]] std::optional<std::string> find(const Digest& digest, std::string_view url) override;
    bool addLibrary(const Digest& digest, std::string_view url, const std::vector<uint8_t>& bytes) override;
    void enforceLimit() override;
    [[nodiscard]] int64_t currentSize() override;

    // The limit in bytes as this handle sees it now (0: disabled).
    [[nodiscard]] int64_t limit();
    // The cache's folder; empty while it has none.
    [[nodiscard]] std::string directory();

    struct Folder;

private:
    SharedLibraryCache(std::shared_ptr<Folder> folder, SignedLibraryCache::LimitsSource limits);
    // Runs use on the folder's cache under its lock, after reading this handle's limits when called on
    // the thread that opened it.
    template <typename Use>
    auto locked(Use&& use);

    std::shared_ptr<Folder> folder_;
    SignedLibraryCache::LimitsSource limits_;
    LibraryCacheLimits limitsRead_;  // under the folder's lock
    std::thread::id owner_ = std::this_thread::get_id();
};

class CorePlayer;

// The player's cache, made when it starts: in the component "AssetCache" of its storage root (the
// application's storage directory, the storage base outside an application), its limit read from the
// player's configuration and settings store on every use on the player's thread.
[[nodiscard]] std::unique_ptr<SharedLibraryCache> createPlayerLibraryCache(CorePlayer& player);

}  // namespace lumio
