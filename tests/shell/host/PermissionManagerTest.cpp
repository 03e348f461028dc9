#include "shell/host/PermissionManager.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace host
