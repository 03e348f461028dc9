#include "shell/host/PermissionManager.h"

#include <algorithm>

#include "shell/host/SensorSource.h"

namespace host {

PermissionListener::~PermissionListener() {
    if (waitingOn_ != nullptr) waitingOn_->removeListener(*this);
}

// Only the location is asked through the process's manager; the capture devices and the photo library
// answer from their own managers.
PermissionManager& PermissionManager::instance() {
    static PermissionManager manager([](int32_t kind) -> std::string {
        if (kind == kLocationPermission) return std::string(locationSource().permissionStatus());
        return "unknown";
    });
    return manager;
}

void PermissionManager::addListener(PermissionListener& listener, int32_t kind) {
    listener.kind_ = kind;
    listener.waitingOn_ = this;
    waiting_.push_back(&listener);
}

void PermissionManager::removeListener(PermissionListener& listener) {
    std::erase(waiting_, &listener);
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
        if (std::find(waiting_.begin(), waiting_.end(), listener) == waiting_.end()) continue;
        removeListener(*listener);
        listener->onPermissionResult(kind, status);
    }
}

std::string PermissionManager::status(int32_t kind, int32_t apiVersion) const {
    if (apiVersion < kFirstAskingApiVersion || kind == kFilePermission) return "granted";
    const std::string answer = query_(kind);
    return answer == "granted" || answer == "onlyWhenInUse" || answer == "denied" ? answer : "unknown";
}

// No device here asks its user: an unknown answer waits for the user's answer the input script gives
// (the location's authorisation).
void PermissionManager::requestPermission(PermissionListener& listener, int32_t kind, int32_t apiVersion) {
    const std::string known = status(kind, apiVersion);
    if (known != "unknown") {
        listener.onPermissionResult(kind, known);
        return;
    }
    if (!waiting(listener)) addListener(listener, kind);
}

}  // namespace host
