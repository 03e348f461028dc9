#pragma once

#include "platform/host/RunLoop.h"
#include "shell/ios/LaunchInvoke.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <optional>
#include <string>
#include <utility>
#include <vector>


namespace ios {

class CTPlayer;
class CTStageView;
class NativeApplicationEvents;

// The directories of a launch: the application directory is the current directory, or the home
// directory when the current one is "/"; the content directory is the folder of the descriptor's content
// under it (of "Nimbra.app/TestApps/URL/application.xml" for web content).
struct LaunchDirectories {
    std::filesystem::path application;
    std::filesystem::path content;
    bool operator==(const LaunchDirectories&) const = default;
};
[[nodiscard]] LaunchDirectories launchDirectories(const std::filesystem::path& current, const std::filesystem::path& home,
                                                  std::string_view content);

// The application delegate: it launches (the launch time, the start of the player on the next run-loop
// turn), starts the player into the root content, turns URLs and files opened later into invoke events,
// serves cross-thread messages on the main thread, reacts to memory warnings and runs the exit sequence.
// It registers itself as the application's delegate for its lifetime.
class CTAppController {
public:
    static constexpr const char* kMemoryWarningLine = "Application received a memory warning from the system.";

    // view: the stage view; loop: the main run loop; application: the native application's events (null:
    // none yet); processArguments: the program's arguments, the program first.
    CTAppController(CTStageView& view, host::RunLoop& loop, NativeApplicationEvents* application,
                    std::vector<std::string> processArguments);
    ~CTAppController();
    CTAppController(const CTAppController&) = delete;
    CTAppController& operator=(const CTAppController&) = delete;

    // Notes the launch time and schedules enterVM for the next turn of the run loop.
    void applicationDidFinishLaunching();
    // Starts the player: the launch arguments into the descriptor, then the root content's load. Answers
    // whether the root content loaded.
    bool enterVM();
    [[nodiscard]] bool haveEnteredVm() const { return haveEnteredVm_; }
    // Whether the root content failed to load (enterVM answered false), and why when the start-up
    // refused it before its load.
    [[nodiscard]] bool rootLoadFailed() const { return rootLoadFailed_; }
    [[nodiscard]] const std::optional<std::string>& startRefusal() const { return startRefusal_; }

    // The launch invoke, once the root content's first frame exists (the platform player calls it).
    void launchInvoke();

    // Any thread: processes queued messages on the main thread, once per pending request.
    void notifyASyncMessages();
    void processASyncMessages();

    // A URL opened: before the start it is kept for the launch invoke, after it is an invoke event.
    void openUrl(const std::string& url, const std::optional<std::string>& sourceApp,
                 const std::optional<std::string>& annotation);
    // Files opened: queued before the start, an invoke event after it.
    void openFiles(const std::vector<std::string>& files);

    // The push service's answers. Each first posts a notification named by its selector text
    // ("application:didRegisterForRemoteNotificationsWithDeviceToken:", ...), then, inside a player entry,
    // reaches every remote notifier of the player that listens: "token" with the token's text,
    // "notification" with the payload, "status" with the error.
    void didRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken);
    void didReceiveRemoteNotification(const std::vector<std::pair<std::string, std::string>>& payload);
    void didFailToRegisterForRemoteNotifications(const std::string& error);
    // A device token as text: two lower-case hex digits per byte; none for an empty token.
    [[nodiscard]] static std::optional<std::string> stringFromDeviceToken(const std::vector<uint8_t>& deviceToken);

    // The exit sequence, once per process: an "exiting" event inside the player, then the run loop stops
    // with the exit code.
    void applicationWillTerminate();
    // The user asks to close the application's window: the window closes unless its script window
    // prevents the cancelable "closing". A window closed or closing already hears nothing.
    void userClosedWindow();
    // The application's window has closed (its closed callback): outside the system's exit sequence the
    // application hears a cancelable "exiting". A prevented one clears the exit sequence through the
    // runtime and the application goes on; otherwise the runtime records exit code 0 and the run ends.
    void windowClosed();
    void applicationDidReceiveMemoryWarning();
    // The application's activity. Resigning tells scripts "deactivate" and throttles the off-screen
    // player; becoming active again (once per resignation) brings it back, resumes a player the
    // background paused and tells scripts "activate". Entering the background resigns first, then
    // pauses the player unless it may run in the background.
    //
    // An application whose Info.plist says it exits on suspend terminates when it enters the background.
    // In the background a player that may run there (Info.plist's "audio" background mode while a sound
    // plays, or its executeInBackground) keeps running; with executeInBackground it runs as a background
    // task, which expires after the device's background time (LUMIO_DEVICE_BACKGROUND_SECONDS, at once
    // by default) and then pauses the player as the plain background does: a "suspend" event first.
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground() { applicationDidBecomeActive(); }
    // The background task expired, or the player stopped running in the background while one ran: inside
    // a player entry, "suspend", then the player is paused until the application is active again.
    void endBackgroundTask();
    [[nodiscard]] bool isBackgroundTaskRunning() const { return backgroundTask_.has_value(); }
    // Whether the process's location source delivers updates: a sensor listens to it and, from system 7
    // on, the user has not muted it.
    [[nodiscard]] static bool isLocationUpdateEnabled();
    // The proximity sensor: covering it is entering the background, uncovering it is entering the
    // foreground with the stage drawn again in full.
    void proximityStateChanged(bool covered);
    // The player core asked to quit: the run ends.
    void quitRequested();

    // A repeating timer of ms milliseconds, replacing a running one, that runs the player's frame, serves
    // its message receivers and delivers its queued messages (the display link drives frames otherwise);
    // stopPlayerTimer stops it.
    void startPlayerTimer(int32_t ms);
    void stopPlayerTimer();
    [[nodiscard]] bool playerTimerRunning() const { return playerTimer_.has_value(); }
    // A one-shot timer of ms milliseconds, replacing a pending one, that has the player's stage drawn again
    // in full; stopRedrawTimer drops it.
    void startRedrawTimer(int32_t ms);
    void stopRedrawTimer();

    void setExitCode(int32_t code) { exitCode_ = code; }
    [[nodiscard]] int32_t exitCode() const { return exitCode_; }
    // Set while the system ends the application (the exit sequence), so that the host window closes at
    // once rather than on the next turn; the runtime clears it when the application's exit is settled.
    [[nodiscard]] bool inSystemInitiatedExitSequence() const { return inSystemInitiatedExitSequence_; }
    void setInSystemInitiatedExitSequence(bool inSequence) { inSystemInitiatedExitSequence_ = inSequence; }
    [[nodiscard]] uint64_t launchTime() const { return launchTime_; }
    [[nodiscard]] bool lastInvokeCancelled() const { return lastInvokeCancelled_; }

private:
    // Posts the notification, then runs deliver(registry, core) in a player entry when notifiers listen.
    template <typename Deliver>
    void deliverToRemoteNotifiers(const char* notification, Deliver deliver);
    void playerTimerAction();
    void beginBackgroundTask();
    // Ends the background task, if one runs, without pausing.
    void cancelBackgroundTask();
    // "suspend" and the pause of the background (inside a player entry).
    void suspendPlayer(CTPlayer& player);
    // Info.plist's background modes, in their order, let the player run in the background: "audio" while
    // a sound of the player plays, "location" while location updates are on.
    [[nodiscard]] static bool backgroundModeKeepsRunning(const CTPlayer& player);
    [[nodiscard]] int32_t playerApiVersion() const;
    // The time budget of one message service: a third of a frame, in whole milliseconds.
    [[nodiscard]] int32_t messageBudget() const;

    CTStageView& view_;
    host::RunLoop& loop_;
    NativeApplicationEvents* application_;
    std::vector<std::string> processArguments_;
    std::vector<std::string> openQueue_;
    uint64_t launchTime_ = 0;
    bool haveEnteredVm_ = false;
    bool rootLoadFailed_ = false;
    std::optional<std::string> startRefusal_;
    bool launchInvoked_ = false;
    bool lastInvokeCancelled_ = false;
    bool autoExited_ = false;
    bool terminated_ = false;
    bool inSystemInitiatedExitSequence_ = false;
    // The application resigned and has not become active again; the background paused the player.
    bool inResignation_ = false;
    bool playerWasPaused_ = false;
    bool lastProximityState_ = false;
    // The expiry timer of the running background task.
    std::optional<host::RunLoop::TimerId> backgroundTask_;
    int32_t exitCode_ = 0;
    std::optional<host::RunLoop::TimerId> playerTimer_;
    std::optional<host::RunLoop::TimerId> redrawTimer_;
    // Written by any thread that asks for message service, cleared on the main thread.
    std::atomic<bool> asyncNotificationPending_{false};
};

}  // namespace ios
