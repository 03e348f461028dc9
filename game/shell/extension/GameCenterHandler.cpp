/*
 * Answers a script's calls for player sign-in, achievements and cloud key-value storage through
 * the host's account and store. Some answers are returned as objects at once; the outcome of
 * signing in, reporting and loading goes out as a status event whose level names the result.
 * Reading the player and reporting or loading achievements need a signed-in player and otherwise
 * send NotAuthenticated. A loaded list is parked in returnObjects_ under a key sent as the event's
 * code, and the script hands that key to getStoredAchievements to collect it.
 */
#include "game/shell/extension/GameCenterHandler.h"

#include <charconv>
#include <cstdio>

#include "game/shell/extension/ExtensionValues.h"
#include "platform/host/CloudKeyValueStore.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/RunLoop.h"

namespace pondwick {

namespace {

host::GamePlayerAccount& account() { return host::GamePlayerAccount::standard(); }

void log(const char* line) { std::fprintf(stderr, "[game services] %s\n", line); }

// The next dotted number of a version text, 0 when it has no more.
long nextVersionPart(std::string_view& text) {
    long value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc()) value = 0;
    // "17.4" gives 17 and leaves "4"; "7b.2" gives 7 and drops "b.2", as no dot follows the
    // number. Each call shortens or empties a non-empty text, which is what ends the loop in
    // versionAtLeast.
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    if (!text.empty() && text.front() == '.') text.remove_prefix(1);
    else text = {};
    return value;
}

}  // namespace

// Compares number by number, a missing part counting as 0: "13" against "13.0" runs 13 = 13, then
// 0 = 0, and gives true, while "9.3" against "10" stops at 9 < 10 and gives false, where comparing
// the texts would say the opposite.
bool GameCenterHandler::versionAtLeast(std::string_view a, std::string_view b) {
    while (!a.empty() || !b.empty()) {
        const long left = nextVersionPart(a);
        const long right = nextVersionPart(b);
        if (left != right) return left > right;
    }
    return true;
}

void GameCenterHandler::sendStatus(std::string_view code, std::string_view level) const {
    // The views may lack an ending NUL and the event call takes bare pointers without lengths, so
    // both are copied into strings first.
    const std::string codeText(code);
    const std::string levelText(level);
    (void)LREPostStatusEvent(context_, reinterpret_cast<const uint8_t*>(codeText.c_str()),
                             reinterpret_cast<const uint8_t*>(levelText.c_str()));
}

LREObject GameCenterHandler::isSupported() {
    log("local player service found");
    const auto profile = host::deviceProfileFromEnvironment().profile;
    const bool supported = profile && versionAtLeast(profile->systemVersion, kOldestSystem);
    log(supported ? "osVersionSupported == true" : "osVersionSupported == false");
    return ExtensionValues::makeBool(supported);
}

void GameCenterHandler::authenticateLocalPlayer() {
    log("GC:authenticateLocalPlayer: start");
    log("GC:authenticateLocalPlayer: have local player");
    // A player already signed in is reported within this call, and neither the sign-in nor the
    // timeout is queued.
    if (account().authenticated()) {
        log("GC:authenticateLocalPlayer: local player authenticated");
        sendStatus("", "LocalPlayerAuthenticated");
        return;
    }
    host::RunLoop* loop = host::RunLoop::main();
    if (loop == nullptr) {
        log("GC:authenticateLocalPlayer: no local player");
        sendStatus("No local player", "LocalPlayerNotAuthenticated");
        return;
    }
    log("GC:authenticateLocalPlayer: initiate authentication and timeout");
    // The service answers on a later turn of the run loop; the timeout, never cancelled, fires on the
    // virtual clock whatever the answer was. Both keep the handler, which a later context replaces as
    // the current one, until they have run.
    const std::shared_ptr<GameCenterHandler> self = shared_from_this();
    loop->post([self] {
        std::string error;
        const bool authenticated = account().signIn(&error);
        self->authenticatePlayerHandler(authenticated, error);
    });
    loop->scheduleTimer(kSignInTimeoutNanos, 0, [self] { self->authenticateTimeout(); });
}

void GameCenterHandler::authenticatePlayerHandler(bool authenticated, const std::string& error) {
    log("GC:authenticatePlayerHandler: start");
    if (authenticated) {
        log("GC:authenticatePlayerHandler: local player authenticated");
        sendStatus("", "LocalPlayerAuthenticated");
    } else if (!error.empty()) {
        std::fprintf(stderr, "[game services] GC:authenticatePlayerHandler failed with error: %s\n", error.c_str());
        sendStatus(error, "LocalPlayerNotAuthenticated");
    } else {
        log("GC:authenticatePlayerHandler failed without error");
        sendStatus("", "LocalPlayerNotAuthenticated");
    }
}

void GameCenterHandler::authenticateTimeout() {
    // Asks the account again instead of remembering the answer, so one sign-in call can send two
    // events with the same level.
    if (account().authenticated()) {
        log("GC:authenticateTimeout: timed out but authenticated");
        sendStatus("", "LocalPlayerAuthenticated");
    } else {
        log("GC:authenticateTimeout: timed out and not authenticated");
        sendStatus("", "LocalPlayerNotAuthenticated");
    }
}

LREObject GameCenterHandler::getLocalPlayer() {
    if (!account().authenticated()) {
        sendStatus("", "NotAuthenticated");
        return nullptr;
    }
    LREObject player = ExtensionValues::construct(kLocalPlayerClass);
    if (player == nullptr) return nullptr;
    if (ExtensionValues::setString(player, "id", host::GamePlayerAccount::kPlayerId) != LREResultOk ||
        ExtensionValues::setString(player, "alias", host::GamePlayerAccount::kPlayerAlias) != LREResultOk)
        return nullptr;
    return player;
}

void GameCenterHandler::reportAchievement(LREObject category, LREObject value, LREObject banner) {
    const auto identifier = ExtensionValues::readString(category);
    const auto fraction = ExtensionValues::readDouble(value);
    // The completion banner is the service's to show; the host shows none.
    if (!identifier || !fraction || !ExtensionValues::readBool(banner)) return;
    if (!account().authenticated()) {
        sendStatus("", "NotAuthenticated");
        return;
    }
    // The script gives completion as a fraction and the account takes percent: 0.25 goes in as 25,
    // and getStoredAchievements divides by 100 on the way back.
    const bool reported = account().reportAchievement(*identifier, *fraction * 100);
    sendStatus("", reported ? "AchievementReported" : "AchievementNotReported");
}

void GameCenterHandler::getAchievements() {
    if (!account().authenticated()) {
        sendStatus("", "NotAuthenticated");
        return;
    }
    std::optional<Achievements> list = account().achievements();
    // Only a missing list is a failure; an empty one is parked and reported complete like any
    // other.
    if (!list) {
        sendStatus("", "LoadAchievementsFailed");
        return;
    }
    sendStatus(storeReturnObject(std::move(*list)), "LoadAchievementsComplete");
}

std::string GameCenterHandler::storeReturnObject(Achievements list) {
    std::string key;
    // Draws again while the key is taken, since emplace would leave the list already parked there
    // and drop the new one.
    do key = std::to_string(keys_());
    while (returnObjects_.count(key) != 0);
    returnObjects_.emplace(key, std::move(list));
    return key;
}

LREObject GameCenterHandler::getStoredAchievements(LREObject keyObject) {
    const auto key = ExtensionValues::readString(keyObject);
    if (!key) return nullptr;
    std::fprintf(stderr, "[game services] getReturnObject:%s\n", key->c_str());
    const auto parked = returnObjects_.find(*key);
    if (parked == returnObjects_.end()) return nullptr;
    const Achievements list = std::move(parked->second);
    // The list leaves the map before it is converted, so a key works once: a second call with it
    // finds nothing, even if this one fails below.
    returnObjects_.erase(parked);
    LREObject vector = ExtensionValues::construct(kAchievementVectorClass);
    if (vector == nullptr || LREWriteArrayLength(vector, static_cast<uint32_t>(list.size())) != LREResultOk) return nullptr;
    // An achievement that cannot be converted is skipped, leaving a null entry at the end.
    uint32_t index = 0;
    for (const host::GamePlayerAccount::Achievement& achievement : list) {
        LREObject object = ExtensionValues::construct(kAchievementClass);
        if (object == nullptr) continue;
        if (!achievement.identifier.empty() &&
            ExtensionValues::setString(object, "id", achievement.identifier) != LREResultOk)
            continue;
        if (ExtensionValues::setDouble(object, "value", achievement.percentComplete / 100) != LREResultOk) continue;
        // The index moves on only after a successful write, so entries stay packed: if the second
        // of three fails, the third lands at index 1.
        if (LREWriteArrayElement(vector, index, object) == LREResultOk) ++index;
    }
    return vector;
}

LREObject GameCenterHandler::isCloudSupported() { return ExtensionValues::makeBool(true); }

LREObject GameCenterHandler::iCloudStore(LREObject keyObject, LREObject valueObject) {
    const auto key = ExtensionValues::readString(keyObject);
    auto value = ExtensionValues::readString(valueObject);
    // Failure is reported as null, not as false, so callers have to test for null. The value is
    // moved only after both reads have succeeded.
    if (!key || !value || !host::CloudKeyValueStore::standard().setString(*key, std::move(*value))) return nullptr;
    return ExtensionValues::makeBool(true);
}

LREObject GameCenterHandler::iCloudGetValue(LREObject keyObject) {
    const auto key = ExtensionValues::readString(keyObject);
    if (!key) return nullptr;
    const auto text = host::CloudKeyValueStore::standard().stringForKey(*key);
    // A key with no stored text and an unreadable key both give null.
    return text ? ExtensionValues::makeString(*text) : nullptr;
}

LREObject GameCenterHandler::iCloudSync() { return ExtensionValues::makeBool(host::CloudKeyValueStore::standard().synchronize()); }

}  // namespace pondwick
