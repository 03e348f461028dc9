#include "shell/Launcher.h"

#include "shell/host/Alerts.h"
#include "shell/host/AppBundleFiles.h"
#include "shell/host/CommandLine.h"
#include "shell/host/DeviceProfile.h"
#include "shell/host/HeadlessHost.h"
#include "shell/host/InputScript.h"
#include "shell/host/NotificationCenter.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTPlayerConfiguration.h"
#include "shell/ios/DescriptorNamespaces.h"

#include <GLES2/gl2.h>

#include <array>
#include <fstream>
#include <iostream>
#include <iterator>

namespace lumio {

namespace {

constexpr int kBadLaunch = 2;

// The frame rate of runs until the player reads the movie's own.
constexpr uint32_t kStandInFramesPerSecond = 24;

// The application lifecycle lines of an input script and the notifications they post.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kLifecycleNotifications{{
    {"resign", "UIApplicationWillResignActiveNotification"},
    {"active", "UIApplicationDidBecomeActiveNotification"},
    {"background", "UIApplicationDidEnterBackgroundNotification"},
    {"foreground", "UIApplicationWillEnterForegroundNotification"},
    {"memory-warning", "UIApplicationDidReceiveMemoryWarningNotification"},
    {"terminate", "UIApplicationWillTerminateNotification"},
}};

// Stands in for the player until it exists: it shows the stage's background, posts the lifecycle lines
// as notifications, records the URL or file the application is opened with, and ends the run on quit
// or terminate.
class StandInApplication final : public host::HeadlessApplication {
public:
    void applyInput(const host::InputEvent& event, host::RunLoop& loop) override {
        switch (event.verb) {
            case host::InputVerb::App:
                for (auto [state, notification] : kLifecycleNotifications) {
                    if (state == event.word) host::NotificationCenter::defaultCenter().post(notification);
                }
                if (event.word == "terminate") loop.stop();
                return;
            case host::InputVerb::OpenUrl:
            case host::InputVerb::OpenFile: {
                auto& descriptor = ios::CTAppDescriptor::activeDescriptor();
                auto parameters = descriptor.launchParameters();
                parameters.urlToOpen = event.verb == host::InputVerb::OpenUrl ? event.text : "file://" + event.text;
                descriptor.setLaunchParameters(std::move(parameters));
                return;
            }
            case host::InputVerb::Quit:
                loop.stop();
                return;
            default:
                return;  // touches, keys, text and sensors reach the player once it exists
        }
    }
    void drawFrame(uint64_t) override {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

int refuse(const std::string& message) {
    std::cerr << "lumio: " << message << "\n";
    return kBadLaunch;
}

}  // namespace

int launch(std::span<const std::string_view> arguments) {
    const host::CommandLineResult commandLine = host::parseCommandLine(arguments);
    if (!commandLine.options) return refuse(commandLine.error + "\n" + std::string(host::commandLineUsage()));
    const host::LaunchOptions& options = *commandLine.options;

    auto device = host::deviceProfileFromEnvironment();
    if (!device.profile) return refuse(device.error);

    std::vector<host::InputEvent> input;
    if (options.inputScript) {
        std::ifstream file(*options.inputScript, std::ios::binary);
        if (!file) return refuse("cannot read the input script " + options.inputScript->string());
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        auto script = host::parseInputScript(text);
        if (script.errorLine) return refuse(options.inputScript->string() + ": " + script.error);
        input = std::move(script.events);
    }

    auto bundle = host::readBundleFiles(options.movie, ios::newestDescriptorNamespaceURI());
    if (!bundle.files) return refuse(bundle.error);
    host::BundleFiles& files = *bundle.files;
    if (options.render) files.info.set("renderMode", std::string(host::renderChoiceName(*options.render)));
    ios::CTAppDescriptor::installBundle(
        ios::AppBundle{files.info, files.bundlePath, files.bundlePath / options.movie.stem(), *device.profile});
    auto& descriptor = ios::CTAppDescriptor::activeDescriptor();
    descriptor.setLaunchParameters({options.arguments, std::nullopt, std::nullopt, std::nullopt, std::nullopt});

    host::HeadlessSettings settings;
    settings.framesPerSecond = kStandInFramesPerSecond;
    settings.size = options.size.value_or(host::ScreenSize{device.profile->screenWidth, device.profile->screenHeight});
    if (options.frames) settings.frames = static_cast<uint64_t>(*options.frames);
    settings.pngDirectory = options.pngDirectory;
    settings.pngEvery = static_cast<uint64_t>(options.pngEvery);
    settings.wavFile = options.wavFile;
    settings.renderingEngineType = ios::CTPlayerConfiguration::renderingEngineType();
    settings.input = std::move(input);
    auto host = host::HeadlessHost::create(std::move(settings));
    if (!host.host) return refuse(host.error);
    StandInApplication application;
    host.host->run(application);
    if (auto error = host.host->pictureError()) std::cerr << "lumio: " << *error << "\n";
    return host::requestedExitStatus().value_or(0);
}

}  // namespace lumio
