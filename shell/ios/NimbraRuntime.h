#pragma once

#include "shell/ios/ContentVersion.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace ios {

// The process-wide runtime that turns a bare player into an application runtime. This holds what needs
// no player: the content-version limits, the creator-realm trust flag and the application root; the
// player's start-up attaches the player, its VM and the runtime host object to it.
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

    // The runtime's start for the application (once, by the application delegate at launch): the content
    // version limit goes back to its default, the application directory is kept and the content
    // directory becomes the application root. The player, its VM and its sandbox are the platform
    // player's, made with the stage view.
    void start(const std::filesystem::path& applicationDirectory, const std::filesystem::path& contentDirectory,
               bool debuggerMode);
    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] bool debuggerLaunch() const { return debuggerLaunch_; }
    [[nodiscard]] const std::filesystem::path& applicationDirectory() const { return applicationDirectory_; }

    // The exit code the runtime asks the application to end with: it goes to the application delegate,
    // which ends the process with it (nothing happens while no delegate is installed).
    static void setExitCode(int32_t code);

private:
    NimbraRuntime() = default;
    ~NimbraRuntime();
    friend struct NimbraRuntimeDeleter;

    ContentVersionLimits limits_;
    bool trustCreatorRealm_ = false;
    bool started_ = false;
    bool debuggerLaunch_ = false;
    std::filesystem::path applicationDirectory_;
};

}  // namespace ios
