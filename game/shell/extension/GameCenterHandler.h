#pragma once

#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/GamePlayerAccount.h"
#include "services/extensions/LumioExtension.h"

namespace pondwick {

// The work behind the game-services extension's functions, over the host's player account and cloud
// key-value store: sign-in with its timeout on the host's run loop (the virtual clock), the player,
// achievements reported and loaded, the cloud strings. Outcomes that arrive later are posted to the
// context as "status" events (code, level). Main thread only.
class GameCenterHandler : public std::enable_shared_from_this<GameCenterHandler> {
public:
    static constexpr const char* kLocalPlayerClass = "net.fernmossdesign.NNEFernmossIOS.GCLocalPlayer";
    static constexpr const char* kAchievementClass = "net.fernmossdesign.NNEFernmossIOS.GCAchievement";
    static constexpr const char* kAchievementVectorClass = "Vector.<net.fernmossdesign.NNEFernmossIOS.GCAchievement>";
    // How long a sign-in waits before it reports the player's state whatever the service answered.
    static constexpr uint64_t kSignInTimeoutNanos = 15'000'000'000;
    // The oldest system the services run on.
    static constexpr std::string_view kOldestSystem = "4.1";

    explicit GameCenterHandler(LREContext context) : context_(context) {}

    [[nodiscard]] LREObject isSupported();
    void authenticateLocalPlayer();
    [[nodiscard]] LREObject getLocalPlayer();
    void reportAchievement(LREObject category, LREObject value, LREObject banner);
    void getAchievements();
    [[nodiscard]] LREObject getStoredAchievements(LREObject key);
    [[nodiscard]] LREObject isCloudSupported();
    [[nodiscard]] LREObject iCloudStore(LREObject key, LREObject value);
    [[nodiscard]] LREObject iCloudGetValue(LREObject key);
    [[nodiscard]] LREObject iCloudSync();

    // Whether dotted version a is not below b, comparing the numbers part by part.
    [[nodiscard]] static bool versionAtLeast(std::string_view a, std::string_view b);

private:
    using Achievements = std::vector<host::GamePlayerAccount::Achievement>;

    void authenticatePlayerHandler(bool authenticated, const std::string& error);
    void authenticateTimeout();
    void sendStatus(std::string_view code, std::string_view level) const;
    // Parks a list under a new key until the script side fetches it (once).
    std::string storeReturnObject(Achievements list);

    LREContext context_;
    std::map<std::string, Achievements> returnObjects_;
    std::minstd_rand keys_;
};

}  // namespace pondwick
