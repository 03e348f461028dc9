#include "shell/ios/CTAppController.h"

#include "platform/gc/GCHeap.h"
#include "platform/os/Clocks.h"
#include "platform/os/UserDirectories.h"
#include "player/core/ASyncManager.h"
#include "player/core/FrameContent.h"
#include "player/core/ProcessGlobals.h"
#include "player/core/PlayerEntry.h"
#include "player/view/PlayerStage.h"
#include "player/vm/PlayerVmCore.h"
#include "services/extensions/LinkedExtensions.h"
#include "services/filesystem/SharedLibraryCache.h"
#include "platform/host/ApplicationIconBadge.h"
#include "platform/host/NotificationCenter.h"
#include "platform/host/RunLoop.h"
#include "platform/host/SensorSource.h"
#include "shell/ios/ApplicationExtensions.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTApplication.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTStageView.h"
#include "shell/ios/CTWindow.h"
#include "shell/ios/DeviceCapabilities.h"
#include "shell/ios/DescriptorNamespaces.h"
#include "shell/ios/MovieFiles.h"
#include "shell/ios/NimbraRuntime.h"
#include "shell/ios/NativeApplicationEvents.h"
#include "shell/ios/PlayerActivityListener.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iostream>

namespace ios {

namespace {

constexpr std::string_view kHttpPrefix = "http://";

// The root URL of the descriptor's content: a web URL as it is, a bundle file as "app:/FILE".
std::string rootUrlOf(const std::string& content) {
    if (content.starts_with(kHttpPrefix)) return content;
    return "app:/" + content;
}

// The content-version check's view of a platform player: the descriptor's API version, the player's
// API version limit and the bundle's files.
class PlayerContentVersion final : public ContentVersionHost {
public:
    explicit PlayerContentVersion(CTPlayer& player) : player_(player) {}
    void setRequestedApiVersion(int32_t apiVersion) override { player_.namespaceApiVersion = apiVersion; }
    [[nodiscard]] int32_t apiVersionLimit() const override { return player_.apiVersion; }
    void setApiVersionLimit(int32_t apiVersion) override { player_.apiVersion = apiVersion; }
    [[nodiscard]] std::optional<std::array<uint8_t, 4>> applicationFileHeader(std::string_view url) override {
        const auto file = localFileOfUrl(url, CTAppDescriptor::activeDescriptor().bundlePath());
        std::array<uint8_t, 4> header{};
        std::ifstream in;
        if (file) in.open(*file, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
        return header;
    }

private:
    CTPlayer& player_;
};

}  // namespace

LaunchDirectories launchDirectories(const std::filesystem::path& current, const std::filesystem::path& home,
                                    std::string_view content) {
    const std::filesystem::path application = current == "/" ? home : current;
    const std::string_view contentPath =
        content.starts_with(kHttpPrefix) ? std::string_view("Nimbra.app/TestApps/URL/application.xml") : content;
    return {application, (application / contentPath).parent_path()};
}

CTAppController::CTAppController(CTStageView& view, host::RunLoop& loop, NativeApplicationEvents* application,
                                 std::vector<std::string> processArguments)
    : view_(view), loop_(loop), application_(application), processArguments_(std::move(processArguments)) {
    CTApplication::shared().setDelegate(this);
}

CTAppController::~CTAppController() {
    stopPlayerTimer();
    stopRedrawTimer();
    if (CTApplication::shared().delegate() == this) CTApplication::shared().setDelegate(nullptr);
    CTApplication::shared().setPlatformPlayer(nullptr);
}

void CTAppController::applicationDidFinishLaunching() {
    launchTime_ = platform::epochMillis();
    // The runtime starts with the launch's directories.
    std::error_code noDirectory;
    const LaunchDirectories directories =
        launchDirectories(std::filesystem::current_path(noDirectory), platform::homeDirectory(),
                          CTAppDescriptor::activeDescriptor().initialWindowContent());
    NimbraRuntime& runtime = NimbraRuntime::instance();
    runtime.start(directories.application, directories.content, CTAppDescriptor::activeDescriptor().debugMode());
    if (CTPlayer* player = runtime.player()) player->startupTime = launchTime_;
    // The player starts on the next turn of the run loop, after launching returns.
    loop_.post([this] { (void)enterVM(); });
}

bool CTAppController::enterVM() {
    CTPlayer* player = view_.player();
    CTApplication::shared().setPlatformPlayer(player);
    haveEnteredVm_ = true;
    if (player == nullptr) {
        rootLoadFailed_ = true;
        return false;
    }
    CTAppDescriptor& descriptor = CTAppDescriptor::activeDescriptor();
    // Who the application is, for its application object, before any script runs.
    lumio::ApplicationRecord& application = player->application();
    application.applicationId = descriptor.bundle().descriptor.applicationId;
    application.descriptorText = descriptor.bundle().descriptor.text;
    application.applicationDirectory = descriptor.bundlePath().string();
    application.initialContentSetting = descriptor.bundle().info.string("CTInitialWindowContent").value_or("");
    application.executableName = descriptor.bundle().executablePath.filename().string();
    // The signed library cache lives under the application's storage, so it is made once the player
    // knows the application.
    player->setLibraryCache(lumio::createPlayerLibraryCache(*player));
    auto launch = descriptor.launchParameters();
    launch.args = launchArguments(processArguments_, openQueue_);
    descriptor.setLaunchParameters(std::move(launch));
    openQueue_.clear();
    // The content's version against the runtime's limit, which also lowers the player's API version to
    // what the content and the descriptor's namespace allow; newer content is not loaded.
    const std::string rootUrl = rootUrlOf(descriptor.initialWindowContent());
    PlayerContentVersion version(*player);
    if (!NimbraRuntime::instance().checkContentVersion(rootUrl, apiVersionOfDescriptorNamespace(descriptor.namespaceURI()),
                                                       version)) {
        startRefusal_ = rootUrl + ": the content's version is newer than this runtime plays";
        rootLoadFailed_ = true;
        return false;
    }
    // The extensions linked into the program, then those the application lists, are registered before
    // its root movie loads.
    lumio::registerLinkedExtensions(player->globals());
    if (const auto extensions = descriptor.extensions()) loadApplicationExtensions(*player, descriptor.bundlePath(), *extensions);
    const bool loaded = view_.loadMovieWithUrl(rootUrl);
    rootLoadFailed_ = !loaded;
    player->setApplicationActive(true);
    return loaded;
}

void CTAppController::launchInvoke() {
    if (launchInvoked_ || application_ == nullptr) return;
    launchInvoked_ = true;
    // The application's window shows with the launch.
    if (CTPlayer* player = view_.existingPlayer(); player != nullptr && player->window() != nullptr) {
        player->window()->activate();
    }
    application_->dispatchPrimaryStatus();
    lastInvokeCancelled_ =
        application_->dispatchInvoke(launchInvokeFor(CTAppDescriptor::activeDescriptor().launchParameters(), playerApiVersion()));
}

int32_t CTAppController::playerApiVersion() const {
    const CTPlayer* player = view_.existingPlayer();
    return player != nullptr ? player->apiVersion : lumio::CorePlayer::kInitialApiVersion;
}

int32_t CTAppController::messageBudget() const {
    const CTPlayer* player = view_.existingPlayer();
    const double interval = player != nullptr ? player->content().frameInterval() : 1000.0 / lumio::EmptyFrameContent::kDefaultFrameRate;
    return static_cast<int32_t>(std::trunc(interval / 0.33));
}

void CTAppController::notifyASyncMessages() {
    if (asyncNotificationPending_.exchange(true)) return;
    loop_.post([this] { processASyncMessages(); });
}

void CTAppController::processASyncMessages() {
    CTPlayer* player = view_.existingPlayer();
    if (player != nullptr) {
        (void)pelgc::runInsideHeap([&] { player->processMessages(messageBudget()); });
    }
    asyncNotificationPending_.store(false);
}

void CTAppController::openUrl(const std::string& url, const std::optional<std::string>& sourceApp,
                              const std::optional<std::string>& annotation) {
    if (!haveEnteredVm_) {
        CTAppDescriptor& descriptor = CTAppDescriptor::activeDescriptor();
        auto launch = descriptor.launchParameters();
        launch.urlToOpen = url;
        launch.sourceApp = sourceApp;
        launch.annotation = annotation;
        descriptor.setLaunchParameters(std::move(launch));
        return;
    }
    if (application_ == nullptr) return;
    CTPlayer* player = view_.existingPlayer();
    lumio::PlayerEntry entry(player);
    (void)entry.run([&] { (void)application_->dispatchInvoke(urlInvokeFor(url, sourceApp, annotation, playerApiVersion())); });
}

void CTAppController::openFiles(const std::vector<std::string>& files) {
    if (!haveEnteredVm_) {
        openQueue_.insert(openQueue_.end(), files.begin(), files.end());
        return;
    }
    if (application_ == nullptr) return;
    LaunchInvoke invoke{"", {}, std::nullopt};
    invoke.arguments.assign(files.begin(), files.end());
    lumio::PlayerEntry entry(view_.existingPlayer());
    (void)entry.run([&] { lastInvokeCancelled_ = application_->dispatchInvoke(invoke); });
}

std::optional<std::string> CTAppController::stringFromDeviceToken(const std::vector<uint8_t>& deviceToken) {
    if (deviceToken.empty()) return std::nullopt;
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : deviceToken) {
        text.push_back(kHexDigits[byte >> 4]);
        text.push_back(kHexDigits[byte & 15]);
    }
    return text;
}

template <typename Deliver>
void CTAppController::deliverToRemoteNotifiers(const char* notification, Deliver deliver) {
    host::NotificationCenter::defaultCenter().post(notification);
    CTPlayer* player = view_.existingPlayer();
    if (player == nullptr || player->vmCore() == nullptr) return;
    lumio::PlayerVmCore& core = *player->vmCore();
    lumio::PlayerEntry entry(player);
    (void)entry.run([&] {
        if (core.remoteNotifiers().listenerCount() != 0) deliver(core.remoteNotifiers(), core);
    });
}

void CTAppController::didRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken) {
    const std::string token = stringFromDeviceToken(deviceToken).value_or("");
    deliverToRemoteNotifiers("application:didRegisterForRemoteNotificationsWithDeviceToken:",
                             [&](lumio::RemoteNotifierRegistry& registry, lumio::PlayerVmCore& core) {
                                 registry.deliverToken(core, token);
                             });
}

void CTAppController::didReceiveRemoteNotification(const std::vector<std::pair<std::string, std::string>>& payload) {
    deliverToRemoteNotifiers("application:didReceiveRemoteNotification:",
                             [&](lumio::RemoteNotifierRegistry& registry, lumio::PlayerVmCore& core) {
                                 registry.deliverNotification(core, payload);
                             });
}

void CTAppController::didFailToRegisterForRemoteNotifications(const std::string& error) {
    deliverToRemoteNotifiers("application:didFailToRegisterForRemoteNotificationsWithError:",
                             [&](lumio::RemoteNotifierRegistry& registry, lumio::PlayerVmCore& core) {
                                 registry.deliverFailure(core, error);
                             });
}

void CTAppController::applicationWillTerminate() {
    if (terminated_) return;
    terminated_ = true;
    if (!autoExited_) {
        autoExited_ = true;
        setInSystemInitiatedExitSequence(true);
        CTPlayer* player = view_.existingPlayer();
        if (player != nullptr) {
            lumio::PlayerEntry entry(player);
            // The system's exit closes the host window at once, then tells the application.
            const auto outcome = entry.run([&] {
                if (CTWindow* window = player->window()) window->close();
                if (application_ != nullptr) (void)application_->dispatchExiting(false);
            });
            // A refused or aborted entry, or a player shutting down, leaves the process running.
            if (outcome != lumio::PlayerEntry::Outcome::ran) return;
        }
    }
    stopPlayerTimer();
    stopRedrawTimer();
    loop_.stop();
}

void CTAppController::userClosedWindow() {
    CTPlayer* player = view_.existingPlayer();
    if (player == nullptr) return;
    lumio::PlayerEntry entry(player);
    (void)entry.run([&] {
        CTWindow* window = player->window();
        // A window already closed, or whose close waits for the next turn, is asked nothing again: a
        // second "closing" could only be cancelled without effect.
        if (window == nullptr || window->isClosed() || window->isClosing()) return;
        if (window->mayClose()) window->close();
    });
}

void CTAppController::windowClosed() {
    if (terminated_ || autoExited_ || application_ == nullptr) return;
    if (application_->dispatchExiting(true)) {
        NimbraRuntime::clearSystemExit();
        return;
    }
    NimbraRuntime::setExitCode(0);
    autoExited_ = true;
    loop_.stop();
}

void CTAppController::applicationDidReceiveMemoryWarning() {
    std::cerr << kMemoryWarningLine << "\n";
    lumio::PlayerEntry entry(view_.existingPlayer());
    (void)entry.run([] {
        if (pelgc::GCHeap* heap = pelgc::GCHeap::instance()) heap->requestFreeMemory(pelgc::GCHeap::kFreeAsMuchAsPossible);
    });
}

bool CTAppController::isLocationUpdateEnabled() {
    // Updates are on while a sensor listens to the location source; a muted source sends none, except
    // before system 7, which delivers them regardless.
    const host::LocationSource& source = host::locationSource();
    return source.running() && (CTAppDescriptor::activeDescriptor().device().systemVersionNumber() < 7 || !source.muted());
}

bool CTAppController::backgroundModeKeepsRunning(const CTPlayer& player) {
    const auto modes = CTAppDescriptor::activeDescriptor().info().stringArray("UIBackgroundModes");
    if (!modes) return false;
    return std::any_of(modes->begin(), modes->end(), [&](const std::string& mode) {
        return (mode == "audio" && player.timerCounterB() != 0) || (mode == "location" && isLocationUpdateEnabled());
    });
}

void CTAppController::applicationWillResignActive() {
    if (inResignation_) return;
    inResignation_ = true;
    CTPlayer* player = view_.existingPlayer();
    if (player == nullptr) return;
    lumio::PlayerEntry entry(player);
    (void)entry.run([&] {
        stopRedrawTimer();
        player->setApplicationActive(false);
        if (CTWindow* window = player->window()) window->didResignActive();
        // The frame's timing is sampled before the player goes off screen (the stages drawn once more).
        // A wait for the debugger blocks the player's thread, so no resignation arrives during one.
        player->sampleFrameTiming();
        PlayerActivityListener::onOffscreen(*player);
        player->setActiveFlag(false);
    });
}

void CTAppController::applicationDidBecomeActive() {
    // An application that takes push notifications has its icon's badge cleared on every activation.
    if (CTAppDescriptor::activeDescriptor().pushNotificationEnabled()) host::setApplicationIconBadgeNumber(0);
    if (!inResignation_) return;
    inResignation_ = false;
    CTPlayer* player = view_.existingPlayer();
    if (player == nullptr) return;
    lumio::PlayerEntry entry(player);
    (void)entry.run([&] {
        player->setActiveFlag(true);
        PlayerActivityListener::onOnscreen(*player);
        cancelBackgroundTask();
        if (playerWasPaused_) {
            player->resume();
            playerWasPaused_ = false;
        }
        player->setApplicationActive(true);
        if (CTWindow* window = player->window()) window->didBecomeActive();
        // The application hears a plain invoke after "activate".
        if (application_ != nullptr) (void)application_->dispatchInvoke(LaunchInvoke{"", {}, std::nullopt});
        if (redrawsInFullAfterActivation(CTAppDescriptor::activeDescriptor().device())) startRedrawTimer(250);
    });
}

void CTAppController::applicationDidEnterBackground() {
    applicationWillResignActive();
    // An application that exits on suspend ends here, as the system ends it.
    if (CTAppDescriptor::activeDescriptor().exitsOnSuspend()) {
        applicationWillTerminate();
        return;
    }
    CTPlayer* player = view_.existingPlayer();
    if (player == nullptr) return;
    lumio::PlayerEntry entry(player);
    (void)entry.run([&] {
        // Background audio while a sound plays, or location updates, keep the player running; its own
        // permission keeps it running as a background task.
        if (player->paused() || backgroundModeKeepsRunning(*player)) return;
        if (player->executeInBackground()) {
            beginBackgroundTask();
            return;
        }
        suspendPlayer(*player);
    });
}

void CTAppController::suspendPlayer(CTPlayer& player) {
    if (application_ != nullptr) application_->dispatchSuspend();
    playerWasPaused_ = true;
    player.pause();
}

void CTAppController::beginBackgroundTask() {
    cancelBackgroundTask();
    const double seconds = CTAppDescriptor::activeDescriptor().device().backgroundSeconds;
    backgroundTask_ = loop_.scheduleTimer(static_cast<uint64_t>(seconds * 1e9), 0, [this] { endBackgroundTask(); });
}

void CTAppController::cancelBackgroundTask() {
    if (backgroundTask_) loop_.cancelTimer(*backgroundTask_);
    backgroundTask_.reset();
}

void CTAppController::endBackgroundTask() {
    cancelBackgroundTask();
    CTPlayer* player = view_.existingPlayer();
    if (player == nullptr) return;
    // The pause reaches the player through its entry, as every call from the platform does.
    lumio::PlayerEntry entry(player);
    (void)entry.run([&] {
        if (!player->paused()) suspendPlayer(*player);
    });
}

void CTAppController::proximityStateChanged(bool covered) {
    if (covered && !lastProximityState_) {
        lastProximityState_ = true;
        applicationDidEnterBackground();
    } else if (!covered && lastProximityState_) {
        lastProximityState_ = false;
        applicationWillEnterForeground();
        view_.redrawStageInFull();
    }
}

void CTAppController::quitRequested() { loop_.stop(); }

void CTAppController::startPlayerTimer(int32_t ms) {
    stopPlayerTimer();
    const uint64_t interval = static_cast<uint64_t>(ms > 0 ? ms : 1) * 1'000'000;
    playerTimer_ = loop_.scheduleTimer(interval, interval, [this] { playerTimerAction(); });
}

void CTAppController::stopPlayerTimer() {
    if (playerTimer_) loop_.cancelTimer(*playerTimer_);
    playerTimer_.reset();
}

void CTAppController::startRedrawTimer(int32_t ms) {
    stopRedrawTimer();
    redrawTimer_ = loop_.scheduleTimer(static_cast<uint64_t>(ms > 0 ? ms : 0) * 1'000'000, 0, [this] {
        redrawTimer_.reset();
        view_.redrawStageInFull();
    });
}

void CTAppController::stopRedrawTimer() {
    if (redrawTimer_) loop_.cancelTimer(*redrawTimer_);
    redrawTimer_.reset();
}

void CTAppController::playerTimerAction() {
    CTPlayer* player = view_.existingPlayer();
    if (player == nullptr) return;
    lumio::PlayerEntry entry(player);
    (void)entry.run([&] {
        player->doPlay(true);
        player->globals().asyncManager().serve(player);
        player->processMessages(messageBudget());
    });
}

}  // namespace ios
