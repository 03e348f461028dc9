#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The resources the application asks the user about; the numbers are fixed by the callers.
enum PermissionKind : int32_t {
    kLocationPermission = 1,
    kMicrophonePermission = 2,
    kCameraPermission = 4,
    kFilePermission = 8,
    kCameraRollPermission = 22,
    kCameraUIPermission = 50,
};

// The names of the kinds, as the preferences keep the user's answers.
struct PermissionKindName {
    int32_t kind;
    const char* name;
};
inline constexpr PermissionKindName kPermissionKindNames[] = {
    {kLocationPermission, "location"}, {kMicrophonePermission, "microphone"}, {kCameraPermission, "camera"},
    {kFilePermission, "file"},         {kCameraRollPermission, "cameraRoll"}, {kCameraUIPermission, "cameraUI"},
};
// The preferences key of the user's answer for a kind ("LUPermission." and the kind's name, or its number).
[[nodiscard]] std::string permissionAnswerKey(int32_t kind);

class PermissionManager;
class RunLoop;
class UserDefaults;

// An object waiting for the user's answer. Its owner embeds it; one destroyed while waiting leaves the
// waiting list and is never called.
class PermissionListener {
public:
    // status: "granted", "onlyWhenInUse" or "denied" (or what the platform answers at once).
    virtual void onPermissionResult(int32_t kind, std::string_view status) = 0;

protected:
    PermissionListener() = default;
    PermissionListener(const PermissionListener&) = delete;
    PermissionListener& operator=(const PermissionListener&) = delete;
    ~PermissionListener();

private:
    friend class PermissionManager;
    int32_t kind_ = 0;
    PermissionManager* waitingOn_ = nullptr;
};

// The one place that tells whether the application may use a resource, and that asks the user.
// Content of an API version below 21 is granted everything. A request whose answer is known is
// answered at once; otherwise the listener waits, in order of arrival, for the user's answer for its
// kind, which every waiting listener of that kind then receives.
class PermissionManager {
public:
    static constexpr int32_t kFirstAskingApiVersion = 21;

    // The platform's answer for a kind: "unknown", "granted", "onlyWhenInUse" or "denied".
    using StatusQuery = std::function<std::string(int32_t kind)>;
    // Asks the user about a kind a listener now waits for; the answer comes through notify.
    using Asker = std::function<void(PermissionManager& manager, int32_t kind)>;
    using LoopSource = std::function<RunLoop*()>;

    explicit PermissionManager(StatusQuery query, Asker ask = {}) : query_(std::move(query)), ask_(std::move(ask)) {}
    PermissionManager(const PermissionManager&) = delete;
    PermissionManager& operator=(const PermissionManager&) = delete;

    // The process's manager: location from the location source (its answer comes from the user's
    // location authorisation); the other kinds over the standard user defaults.
    [[nodiscard]] static PermissionManager& instance();

    // Answers kept in preferences: a kind they hold no answer for is "unknown".
    [[nodiscard]] static StatusQuery preferenceAnswers(const UserDefaults& preferences);
    // No user is asked here: a request the preferences hold no answer for is answered "denied" on the
    // next turn of the loop (at once without one), and that answer is kept for later runs.
    [[nodiscard]] static Asker denyOnNextTurn(UserDefaults& preferences, LoopSource loop);

    void addListener(PermissionListener& listener, int32_t kind);
    void removeListener(PermissionListener& listener);
    // The user answered for a kind: every listener waiting for it is called once, in order, and leaves.
    void notify(int32_t kind, std::string_view status);
    [[nodiscard]] std::string status(int32_t kind, int32_t apiVersion) const;
    void requestPermission(PermissionListener& listener, int32_t kind, int32_t apiVersion);
    [[nodiscard]] bool waiting(const PermissionListener& listener) const { return listener.waitingOn_ == this; }

private:
    StatusQuery query_;
    Asker ask_;
    std::vector<PermissionListener*> waiting_;
};

}  // namespace host
