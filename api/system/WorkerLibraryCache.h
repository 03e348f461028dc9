#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "player/core/PlayerLibraryCache.h"

namespace lumio {

// A worker's player's way to its master's library cache: every use goes to the master's cache, which
// serialises the uses of the master's and its workers' threads and reads its limits on the master's
// thread only (the file services' shared cache does both). The worker shares the master's cache: the
// master replacing its cache, or closing, leaves the worker's in use.
class WorkerLibraryCache final : public PlayerLibraryCache {
public:
    explicit WorkerLibraryCache(std::shared_ptr<PlayerLibraryCache> master) : master_(std::move(master)) {}

    [[nodiscard]] std::optional<std::string> find(const Digest& digest, std::string_view url) override {
        return master_->find(digest, url);
    }
    bool addLibrary(const Digest& digest, std::string_view url, const std::vector<uint8_t>& bytes) override {
        return master_->addLibrary(digest, url, bytes);
    }
    void enforceLimit() override { master_->enforceLimit(); }
    [[nodiscard]] int64_t currentSize() override { return master_->currentSize(); }

private:
    const std::shared_ptr<PlayerLibraryCache> master_;
};

}  // namespace lumio
