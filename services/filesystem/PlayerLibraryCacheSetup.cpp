// The player's signed library cache: where it lives and what its limit is read from.
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/core/ProcessSettings.h"
#include "player/core/SettingsManager.h"
#include "services/filesystem/PlatformFileManager.h"
#include "services/filesystem/SharedLibraryCache.h"

namespace lumio {

namespace {

constexpr std::string_view kLibraryCacheComponent = "AssetCache";

LibraryCacheLimits playerLibraryCacheLimits(CorePlayer& player) {
    // The settings are read as after the first frame: the player's first-frame flag is set for the
    // read and restored afterwards.
    const bool firstFrameAnnounced = player.rootMovieStarted();
    player.setRootMovieStarted(true);
    const ProcessSettings& settings = player.globals().settings();
    LibraryCacheLimits limits;
    limits.localFileReadDisabled = settings.localFileReadDisabled;
    if (settings.assetCacheSizeSet) limits.assetCacheSizeMegabytes = settings.assetCacheSize;
    limits.crossDomainCacheSizeKilobytes = player.settingsManager().getInt(SettingsKeys::secureCrossDomainCacheSize);
    player.setRootMovieStarted(firstFrameAnnounced);
    return limits;
}

}  // namespace

std::unique_ptr<SharedLibraryCache> createPlayerLibraryCache(CorePlayer& player) {
    const ApplicationRecord& application = player.masterPlayer().application();
    const std::string storageRoot =
        application.applicationId.empty()
            ? PlatformFileManager::storageBaseDirectory()
            : PlatformFileManager::applicationStorageDirectory(application.applicationId, application.publisherId);
    return SharedLibraryCache::open(storageRoot, kLibraryCacheComponent,
                                    [&player] { return playerLibraryCacheLimits(player); });
}

}  // namespace lumio
