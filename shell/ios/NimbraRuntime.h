#pragma once

#include "shell/ios/ContentVersion.h"
#include "shell/ios/LMVPlayer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ios {

class CTPlayer;

// The process-wide runtime that turns a bare player into an application runtime: it owns the process's
// player host (LMVPlayer), which makes the platform player, and holds the content-version limits, the
// creator-realm trust flag and the application root.
class NimbraRuntime {
public:
    // The singleton, made on first use; an exit handler (registered once per process) destroys it, and a
    // call after that makes a fresh one.
    [[nodiscard]] static NimbraRuntime& instance();
    // Destroys the singleton now: the exit-time clean-up list is emptied.
    static void destroyInstance();
    [[nodiscard]] static bool exists();

    [[nodiscard]] ContentVersionLimits& contentLimits() { return limits_; }
    [[nodiscard]] bool checkContentVersion(std::string_view url, int32_t requestedApiVersion, ContentVersionHost& host) {
        return ios::checkContentVersion(url, requestedApiVersion, limits_, host);
    }

    void setTrustCreatorRealm(bool trust) { trustCreatorRealm_ = trust; }
    [[nodiscard]] bool trustCreatorRealm() const { return trustCreatorRealm_; }

    // The application's root path: the first call keeps it for the process (freed with the clean-up
    // list); later calls change nothing.
    static void setApplicationRoot(const std::string& path);
    [[nodiscard]] static std::optional<std::string> applicationRoot();

    // How the player host makes the platform player (given by the launch before anything asks for a
    // player).
    void setPlayerFactory(LMVPlayer::PlayerFactory factory) { playerFactory_ = std::move(factory); }
    // The player host, made on first use (inside the heap) with the factory and the launch's debugger
    // mode; null when the heap refused the entry.
    LMVPlayer* playerHost();
    // The host's platform player, made on first use; null without one.
    CTPlayer* player();

    // The runtime's start for the application (once, by the application delegate at launch): the player
    // host and its player are made; inside a player entry the content version limit goes back to its
    // default, the player's VM is made, the application directory is kept, the content directory becomes
    // the application root, and a debugger launch takes the descriptor's debugging options into the
    // player's settings. Nothing past the host happens when there is no player to enter.
    void start(const std::filesystem::path& applicationDirectory, const std::filesystem::path& contentDirectory,
               bool debuggerMode);
    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] bool debuggerLaunch() const { return debuggerLaunch_; }
    [[nodiscard]] const std::filesystem::path& applicationDirectory() const { return applicationDirectory_; }

    // The exit code the runtime asks the application to end with: it goes to the application delegate,
    // which ends the process with it, and the system's exit sequence is over (nothing happens while no
    // delegate is installed).
    static void setExitCode(int32_t code);
    // The application chose to go on: the delegate's system exit sequence is over.
    static void clearSystemExit();

private:
    NimbraRuntime() = default;
    ~NimbraRuntime();
    friend struct NimbraRuntimeDeleter;

    LMVPlayer::PlayerFactory playerFactory_;
    std::unique_ptr<LMVPlayer> playerHost_;
    ContentVersionLimits limits_;
    bool trustCreatorRealm_ = false;
    bool started_ = false;
    bool debuggerLaunch_ = false;
    std::filesystem::path applicationDirectory_;
};

}  // namespace ios
