/*
 * Answers permission requests and keeps the listeners whose answer is still open.
 * requestPermission calls the listener at once when status knows the answer; otherwise it puts the
 * listener on the waiting list and runs the asker, whose answer comes back through notify. Where
 * the answers come from and how the user is asked are functions given to the manager. The list
 * holds plain pointers, which listeners take off themselves when destroyed.
 */
#include "platform/host/PermissionManager.h"

#include <algorithm>

#include "platform/host/RunLoop.h"
#include "platform/host/SensorSource.h"
#include "platform/host/UserDefaults.h"

namespace host {

PermissionListener::~PermissionListener() {
    if (waitingOn_ != nullptr) waitingOn_->removeListener(*this);
}

// Kind 4 gives "LUPermission.camera"; a kind without a row, such as 3, gives "LUPermission.3".
std::string permissionAnswerKey(int32_t kind) {
    for (const PermissionKindName& row : kPermissionKindNames) {
        if (row.kind == kind) return std::string("LUPermission.") + row.name;
    }
    return "LUPermission." + std::to_string(kind);
}

PermissionManager& PermissionManager::instance() {
    static PermissionManager manager(
        [preferences = preferenceAnswers(UserDefaults::standard())](int32_t kind) -> std::string {
            if (kind == kLocationPermission) return std::string(locationSource().permissionStatus());
            return preferences(kind);
        },
        [deny = denyOnNextTurn(UserDefaults::standard(), &RunLoop::main)](PermissionManager& self, int32_t kind) {
            // Nothing is denied for location, so a listener waiting for it stays on the list until
            // notify is called for that kind.
            if (kind != kLocationPermission) deny(self, kind);
        });
    return manager;
}

PermissionManager::StatusQuery PermissionManager::preferenceAnswers(const UserDefaults& preferences) {
    return [&preferences](int32_t kind) { return preferences.stringForKey(permissionAnswerKey(kind)).value_or("unknown"); };
}

// The returned asker, and the answer it posts, hold the preferences and the manager by reference,
// so both must outlive the loop turn that runs the answer.
PermissionManager::Asker PermissionManager::denyOnNextTurn(UserDefaults& preferences, LoopSource loop) {
    return [&preferences, loop = std::move(loop)](PermissionManager& manager, int32_t kind) {
        auto answer = [&preferences, &manager, kind] {
            // Stored before the listeners are told, so one that asks again from its callback
            // already finds "denied" in the preferences.
            preferences.setString(permissionAnswerKey(kind), "denied");
            manager.notify(kind, "denied");
        };
        if (RunLoop* next = loop ? loop() : nullptr) {
            next->post(std::move(answer));
        } else {
            answer();
        }
    };
}

void PermissionManager::addListener(PermissionListener& listener, int32_t kind) {
    listener.kind_ = kind;
    listener.waitingOn_ = this;
    waiting_.push_back(&listener);
}

void PermissionManager::removeListener(PermissionListener& listener) {
    std::erase(waiting_, &listener);
    // A listener that waits on another manager keeps its link there.
    if (listener.waitingOn_ == this) listener.waitingOn_ = nullptr;
}

// A listener leaves the list before it is called, so it may ask again from its answer; one that
// leaves (or is destroyed) during another's answer is not called.
void PermissionManager::notify(int32_t kind, std::string_view status) {
    std::vector<PermissionListener*> answering;
    for (PermissionListener* listener : waiting_) {
        if (listener->kind_ == kind) answering.push_back(listener);
    }
    for (PermissionListener* listener : answering) {
        // Only the pointer's value is compared here, so a listener destroyed by an earlier
        // callback is not touched.
        if (std::find(waiting_.begin(), waiting_.end(), listener) == waiting_.end()) continue;
        removeListener(*listener);
        listener->onPermissionResult(kind, status);
    }
}

std::string PermissionManager::status(int32_t kind, int32_t apiVersion) const {
    if (apiVersion < kFirstAskingApiVersion || kind == kFilePermission) return "granted";
    const std::string answer = query_(kind);
    // Any other text, an empty one included, counts as "unknown" and so leads to asking.
    return answer == "granted" || answer == "onlyWhenInUse" || answer == "denied" ? answer : "unknown";
}

// An unknown answer waits for the user, whom the asker asks once for a kind: a listener that starts
// waiting beside another one for the same kind takes the answer already asked for.
void PermissionManager::requestPermission(PermissionListener& listener, int32_t kind, int32_t apiVersion) {
    const std::string known = status(kind, apiVersion);
    if (known != "unknown") {
        listener.onPermissionResult(kind, known);
        return;
    }
    if (waiting(listener)) return;
    // Looked up before addListener, or the new listener would find itself and the user would not
    // be asked.
    const bool asked =
        std::any_of(waiting_.begin(), waiting_.end(), [kind](const PermissionListener* other) { return other->kind_ == kind; });
    // The listener must be on the list before the asker runs, since the asker may call notify
    // before it returns.
    addListener(listener, kind);
    if (ask_ && !asked) ask_(*this, kind);
}

}  // namespace host
