#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/core/PlayerLibraryCache.h"
#include "services/filesystem/SignedLibraryCache.h"

namespace lumio {

// A player's handle on the one signed library cache of a folder. Every handle opened on the same folder
// in this process reaches the same `SignedLibraryCache` under one lock, so players on several threads
// (a master and its workers) never interleave their reads and writes of the folder's files. A handle
// opened with a limits source reads it on its own thread at each use and leaves what it read for the
// folder; a worker's handle has no source and uses the limits the master's handle last read, so a
// worker never reads its master's settings from its own thread.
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
    [[nodiscard]] std::unique_ptr<PlayerLibraryCache> shareWithWorker() const override;

    // The limit in bytes as this handle sees it now (0: disabled).
    [[nodiscard]] int64_t limit();
    // The cache's folder; empty while it has none.
    [[nodiscard]] std::string directory();

    struct Folder;

private:
    SharedLibraryCache(std::shared_ptr<Folder> folder, SignedLibraryCache::LimitsSource limits);
    // Runs use on the folder's cache under its lock, after taking this handle's limits when it reads any.
    template <typename Use>
    auto locked(Use&& use);

    std::shared_ptr<Folder> folder_;
    SignedLibraryCache::LimitsSource limits_;  // empty for a worker's handle
};

class CorePlayer;

// The player's cache, made when it starts: in the component "AssetCache" of its storage root (the
// application's storage directory, the storage base outside an application), its limit read from the
// player's configuration and settings store on every use by this player; its workers' players share it.
[[nodiscard]] std::unique_ptr<SharedLibraryCache> createPlayerLibraryCache(CorePlayer& player);

}  // namespace lumio
