#include "platform/host/PermissionManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/host/RunLoop.h"
#include "platform/host/UserDefaults.h"
#include "platform/host/VirtualClock.h"
#include "tests/shell/ShellTestSupport.h"

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {
namespace {

// Answers from a table; a kind it does not hold is not known to the platform.
PermissionManager managerAnswering(std::map<int32_t, std::string> answers) {
    return PermissionManager([answers = std::move(answers)](int32_t kind) {
        const auto found = answers.find(kind);
        return found != answers.end() ? found->second : std::string("unknown");
    });
}

// Keeps every answer it gets, with the name it was given.
struct RecordingListener final : PermissionListener {
    RecordingListener(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void onPermissionResult(int32_t kind, std::string_view status) override {
        log_.push_back(name_ + " " + std::to_string(kind) + " " + std::string(status));
    }
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(PermissionManagerTest, StatusByKindAndApiVersion) {
    const PermissionManager manager = managerAnswering({{kLocationPermission, "onlyWhenInUse"},
                                                        {kMicrophonePermission, "denied"},
                                                        {kFilePermission, "denied"},
                                                        {kCameraPermission, "maybe"}});
    struct Case {
        int32_t kind;
        int32_t apiVersion;
        const char* status;
    };
    const Case cases[] = {
        {kLocationPermission, 21, "onlyWhenInUse"},
        {kMicrophonePermission, 78, "denied"},
        {kFilePermission, 78, "granted"},           // files are always granted
        {kCameraPermission, 78, "unknown"},         // an answer outside the four names
        {kCameraRollPermission, 78, "unknown"},     // no answer
        {7, 78, "unknown"},                         // a kind nobody names
        {kMicrophonePermission, 20, "granted"},     // older content is granted everything
        {7, 20, "granted"},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(manager.status(entry.kind, entry.apiVersion), entry.status) << entry.kind << " at " << entry.apiVersion;
    }
}

// A known answer comes at once; unknown ones wait, and one answer reaches every waiting listener of its
// kind in the order they asked, once; a listener removed or destroyed while waiting is never called.
TEST(PermissionManagerTest, WaitingListenersGetOneAnswerInOrder) {
    PermissionManager manager = managerAnswering({{kCameraPermission, "granted"}});
    std::vector<std::string> log;
    RecordingListener first(log, "first");
    RecordingListener second(log, "second");
    RecordingListener removed(log, "removed");
    RecordingListener camera(log, "camera");
    auto destroyed = std::make_unique<RecordingListener>(log, "destroyed");

    manager.requestPermission(camera, kCameraPermission, 78);
    EXPECT_EQ(log, std::vector<std::string>{"camera 4 granted"});
    EXPECT_FALSE(manager.waiting(camera));
    log.clear();

    manager.requestPermission(first, kMicrophonePermission, 78);
    manager.requestPermission(removed, kMicrophonePermission, 78);
    manager.requestPermission(*destroyed, kMicrophonePermission, 78);
    manager.requestPermission(second, kMicrophonePermission, 78);
    manager.requestPermission(camera, kLocationPermission, 78);
    manager.removeListener(removed);
    destroyed.reset();
    EXPECT_TRUE(log.empty());
    manager.notify(kMicrophonePermission, "denied");
    manager.notify(kMicrophonePermission, "granted");
    EXPECT_EQ(log, (std::vector<std::string>{"first 2 denied", "second 2 denied"}));
    EXPECT_TRUE(manager.waiting(camera));
    manager.notify(kLocationPermission, "granted");
    EXPECT_EQ(log.back(), "camera 1 granted");
    EXPECT_FALSE(manager.waiting(camera));
}

// The user is asked once per kind while listeners wait for it, and again once its answer came.
TEST(PermissionManagerTest, TheUserIsAskedOnceForTheListenersOfAKind) {
    std::vector<int32_t> asked;
    PermissionManager manager([](int32_t) { return std::string("unknown"); },
                              [&asked](PermissionManager&, int32_t kind) { asked.push_back(kind); });
    std::vector<std::string> log;
    RecordingListener first(log, "first");
    RecordingListener second(log, "second");
    RecordingListener camera(log, "camera");
    manager.requestPermission(first, kMicrophonePermission, 78);
    manager.requestPermission(second, kMicrophonePermission, 78);
    manager.requestPermission(camera, kCameraPermission, 78);
    EXPECT_EQ(asked, (std::vector<int32_t>{kMicrophonePermission, kCameraPermission}));
    manager.notify(kMicrophonePermission, "denied");
    manager.requestPermission(first, kMicrophonePermission, 78);
    EXPECT_EQ(asked, (std::vector<int32_t>{kMicrophonePermission, kCameraPermission, kMicrophonePermission}));
}

// The preferences list (here first written by python's plistlib) holds the switches and the answers: a
// kind it does not name is unknown, and a request for one is answered "denied" on the loop's next turn
// and kept, so that the next run answers it at once; without a loop the answer comes at once. The
// list's other keys are written back as read. A damaged list leaves nothing and is never replaced.
TEST(PermissionManagerTest, PreferenceAnswersLastAcrossARestart) {
    shelltest::ScratchDirectory scratch;
    const std::filesystem::path file = scratch.path() / "Local Store" / std::string(UserDefaults::kFileName);
    int status = 0;
    shelltest::runPython(scratch.path(),
                         "import os, plistlib\n"
                         "os.makedirs(os.path.dirname('" + file.string() + "'), exist_ok=True)\n"
                         "plistlib.dump({'LUIsAccelerometerMuted': True, 'LUPermission.camera': 'granted', 'Other': 1},\n"
                         "              open('" + file.string() + "', 'wb'))\n",
                         &status);
    ASSERT_EQ(status, 0);
    std::vector<std::string> log;
    {
        UserDefaults preferences;
        ASSERT_TRUE(preferences.open(file));
        EXPECT_TRUE(preferences.boolForKey("LUIsAccelerometerMuted"));
        EXPECT_FALSE(preferences.boolForKey("LUIsDeviceRotationMuted"));
        VirtualClock clock(24);
        RunLoop loop(clock);
        PermissionManager manager(PermissionManager::preferenceAnswers(preferences),
                                  PermissionManager::denyOnNextTurn(preferences, [&loop] { return &loop; }));
        EXPECT_EQ(manager.status(kCameraPermission, 78), "granted");
        EXPECT_EQ(manager.status(kMicrophonePermission, 78), "unknown");
        RecordingListener first(log, "first");
        RecordingListener second(log, "second");
        manager.requestPermission(first, kMicrophonePermission, 78);
        manager.requestPermission(second, kMicrophonePermission, 78);
        EXPECT_TRUE(log.empty());
        loop.runFrame(0, [](uint64_t) {});
        EXPECT_EQ(log, (std::vector<std::string>{"first 2 denied", "second 2 denied"}));
        preferences.setBool("LUIsDeviceRotationMuted", true);
    }
    EXPECT_EQ(shelltest::runPython(scratch.path(),
                                   "import plistlib\n"
                                   "print(sorted(plistlib.load(open('" + file.string() + "', 'rb')).items()))\n"),
              "[('LUIsAccelerometerMuted', True), ('LUIsDeviceRotationMuted', True), ('LUPermission.camera', 'granted'), "
              "('LUPermission.microphone', 'denied'), ('Other', 1)]\n");

    UserDefaults restarted;
    ASSERT_TRUE(restarted.open(file));
    EXPECT_TRUE(restarted.boolForKey("LUIsDeviceRotationMuted"));
    PermissionManager manager(PermissionManager::preferenceAnswers(restarted),
                              PermissionManager::denyOnNextTurn(restarted, [] { return nullptr; }));
    EXPECT_EQ(manager.status(kMicrophonePermission, 78), "denied");
    EXPECT_EQ(manager.status(kCameraRollPermission, 78), "unknown");
    log.clear();
    RecordingListener roll(log, "roll");
    manager.requestPermission(roll, kCameraRollPermission, 78);
    EXPECT_EQ(log, std::vector<std::string>{"roll 22 denied"});
    EXPECT_EQ(restarted.stringForKey(permissionAnswerKey(kCameraRollPermission)), "denied");

    std::ofstream(file, std::ios::trunc) << "not a list";
    UserDefaults damaged;
    EXPECT_FALSE(damaged.open(file));
    EXPECT_FALSE(damaged.boolForKey("LUIsAccelerometerMuted"));
    // A change after a damaged read stays in the process: the file is not replaced.
    damaged.setBool("LUIsAccelerometerMuted", true);
    EXPECT_TRUE(damaged.boolForKey("LUIsAccelerometerMuted"));
    std::ifstream kept(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a list");
}

}  // namespace
}  // namespace host
