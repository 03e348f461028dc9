#include "services/filesystem/SharedLibraryCache.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

namespace lumio {

// The one cache object of a folder, the lock every handle takes to use it, and the limits of the use
// under way (each use sets its handle's; the cache reads them under the lock).
struct SharedLibraryCache::Folder {
    Folder(const std::string& storageRoot, std::string_view component)
        : cache(storageRoot, component, [this] { return limits; }) {}

    std::mutex lock;
    LibraryCacheLimits limits;
    SignedLibraryCache cache;
};

namespace {

// The folders some handle holds, by their path with links resolved (so that two spellings of one
// folder reach one object); a folder's object goes with its last handle.
std::mutex foldersLock;
std::map<std::string, std::weak_ptr<SharedLibraryCache::Folder>> openFolders;

}  // namespace

std::unique_ptr<SharedLibraryCache> SharedLibraryCache::open(const std::string& storageRoot, std::string_view component,
                                                             SignedLibraryCache::LimitsSource limits) {
    std::shared_ptr<Folder> folder;
    if (storageRoot.empty()) {
        // Without a storage root the cache finds and writes nothing: there is nothing to share.
        folder = std::make_shared<Folder>(storageRoot, component);
    } else {
        const std::filesystem::path base = std::filesystem::path(storageRoot) / component;
        std::error_code error;
        std::filesystem::path resolved = std::filesystem::weakly_canonical(base, error);
        if (error) resolved = std::filesystem::absolute(base, error).lexically_normal();
        const std::string key = resolved.string();
        // The folder's object is made under the registry's lock: two players opening a fresh folder at
        // once must not make a subdirectory each.
        const std::lock_guard<std::mutex> guard(foldersLock);
        std::erase_if(openFolders, [](const auto& open) { return open.second.expired(); });
        std::weak_ptr<Folder>& entry = openFolders[key];
        folder = entry.lock();
        if (folder == nullptr) {
            folder = std::make_shared<Folder>(storageRoot, component);
            entry = folder;
        }
    }
    std::unique_ptr<SharedLibraryCache> handle(new SharedLibraryCache(std::move(folder), std::move(limits)));
    static_cast<void>(handle->limit());
    return handle;
}

SharedLibraryCache::SharedLibraryCache(std::shared_ptr<Folder> folder, SignedLibraryCache::LimitsSource limits)
    : folder_(std::move(folder)), limits_(std::move(limits)) {}

template <typename Use>
auto SharedLibraryCache::locked(Use&& use) {
    // The source reads the owning player's settings, so it runs on that player's thread only, and
    // outside the folder's lock. Every use applies this handle's limits: another player's handle on the
    // folder has its own.
    std::optional<LibraryCacheLimits> read;
    if (limits_ && std::this_thread::get_id() == owner_) read = limits_();
    const std::lock_guard<std::mutex> guard(folder_->lock);
    if (read) limitsRead_ = *read;
    folder_->limits = limitsRead_;
    return use(folder_->cache);
}

std::optional<std::string> SharedLibraryCache::find(const Digest& digest, std::string_view url) {
    return locked([&](SignedLibraryCache& cache) { return cache.find(digest, url); });
}

bool SharedLibraryCache::addLibrary(const Digest& digest, std::string_view url, const std::vector<uint8_t>& bytes) {
    return locked([&](SignedLibraryCache& cache) { return cache.addLibrary(digest, url, bytes); });
}

void SharedLibraryCache::enforceLimit() {
    locked([](SignedLibraryCache& cache) { cache.enforceLimit(); });
}

int64_t SharedLibraryCache::currentSize() {
    return locked([](SignedLibraryCache& cache) { return cache.currentSize(); });
}

int64_t SharedLibraryCache::limit() {
    return locked([](const SignedLibraryCache& cache) { return cache.limit(); });
}

std::string SharedLibraryCache::directory() {
    return locked([](const SignedLibraryCache& cache) { return cache.directory(); });
}

}  // namespace lumio
