#include "shell/ios/NimbraRuntime.h"

#include "platform/gc/EnterFrame.h"
#include "player/core/DebuggerConnectSettings.h"
#include "player/core/PlayerEntry.h"
#include "shell/ios/CTAppController.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTApplication.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/Deleteable.h"

#include <cstdlib>
#include <memory>

namespace ios {

struct NimbraRuntimeDeleter {
    void operator()(NimbraRuntime* runtime) const { delete runtime; }
};

namespace {

std::unique_ptr<NimbraRuntime, NimbraRuntimeDeleter>& slot() {
    static std::unique_ptr<NimbraRuntime, NimbraRuntimeDeleter> runtime;
    return runtime;
}

// The application root, kept by a clean-up list entry that clears it when the list is emptied.
std::string* applicationRootPath = nullptr;

class ApplicationRootHolder final : public runtime::Deleteable {
public:
    explicit ApplicationRootHolder(const std::string& path) { applicationRootPath = new std::string(path); }
    ~ApplicationRootHolder() override {
        delete applicationRootPath;
        applicationRootPath = nullptr;
    }
};

// The descriptor's debugging options: a listening port (the player waits there for the tool), and a
// host to connect out to (without one, no host is asked for).
void applyDebuggerLaunchOptions(CTPlayer& player, const CTAppDescriptor& descriptor) {
    lumio::DebuggerConnectSettings settings = lumio::DebuggerConnectSettings::read(player.settingsManager());
    if (const int32_t port = descriptor.incomingDebugPort(); port != -1) {
        settings.listenForConnection = true;
        settings.port = port;
    }
    if (const std::optional<std::string> host = descriptor.debugHost()) {
        settings.localhost = false;
        settings.dontShow = false;
        settings.machine = *host;
    } else {
        settings.dontShow = true;
    }
    settings.write(player.settingsManager());
}

}  // namespace

NimbraRuntime& NimbraRuntime::instance() {
    static bool exitHandlerRegistered = false;
    auto& runtime = slot();
    if (!runtime) {
        runtime.reset(new NimbraRuntime);
        if (!exitHandlerRegistered) {
            exitHandlerRegistered = true;
            std::atexit(&NimbraRuntime::destroyInstance);
        }
    }
    return *runtime;
}

void NimbraRuntime::destroyInstance() { slot().reset(); }

bool NimbraRuntime::exists() { return slot() != nullptr; }

// The runtime's destruction closes the host's player, empties the exit-time clean-up list, then lets
// the host go.
NimbraRuntime::~NimbraRuntime() {
    if (playerHost_) playerHost_->closePlayer();
    runtime::deleteAllDeleteables();
    playerHost_.reset();
}

LMVPlayer* NimbraRuntime::playerHost() {
    if (!playerHost_) {
        (void)pelgc::runInsideHeap([&] { playerHost_ = std::make_unique<LMVPlayer>(playerFactory_, debuggerLaunch_); });
    }
    return playerHost_.get();
}

CTPlayer* NimbraRuntime::player() {
    LMVPlayer* host = playerHost();
    return host != nullptr ? host->player() : nullptr;
}

void NimbraRuntime::start(const std::filesystem::path& applicationDirectory, const std::filesystem::path& contentDirectory,
                          bool debuggerMode) {
    debuggerLaunch_ = debuggerMode;
    CTPlayer* started = player();
    if (started == nullptr) return;
    lumio::PlayerEntry entry(started);
    (void)entry.run([&] {
        limits_.maxLMVVersion = ContentVersionLimits{}.maxLMVVersion;
        // A VM that cannot start is reported by the root movie's load, which asks for it again.
        (void)started->startVm();
        applicationDirectory_ = applicationDirectory;
        setApplicationRoot(contentDirectory.string());
        // An application launched for debugging takes its descriptor's debugger options into the
        // player's settings before the movie can ask for a session.
        if (debuggerLaunch_) applyDebuggerLaunchOptions(*started, CTAppDescriptor::activeDescriptor());
        started_ = true;
    });
}

void NimbraRuntime::setExitCode(int32_t code) {
    CTAppController* delegate = CTApplication::shared().delegate();
    if (delegate == nullptr) return;
    delegate->setExitCode(code);
    delegate->setInSystemInitiatedExitSequence(false);
}

void NimbraRuntime::clearSystemExit() {
    CTAppController* delegate = CTApplication::shared().delegate();
    if (delegate != nullptr) delegate->setInSystemInitiatedExitSequence(false);
}

void NimbraRuntime::setApplicationRoot(const std::string& path) {
    if (applicationRootPath != nullptr) return;
    new ApplicationRootHolder(path);  // owned by the clean-up list
}

std::optional<std::string> NimbraRuntime::applicationRoot() {
    if (applicationRootPath == nullptr) return std::nullopt;
    return *applicationRootPath;
}

}  // namespace ios
