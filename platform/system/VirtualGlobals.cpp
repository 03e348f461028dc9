/*
 * Makes a process service on first use and keeps it in the slot of its kind, trying the platform's
 * factory before the built-in one.
 */
#include "platform/system/VirtualGlobals.h"

namespace platform {

ProcessService* VirtualGlobals::service(ProcessServiceKind kind) {
    const size_t slot = index(kind);
    if (services_[slot] == nullptr) {
        services_[slot] = makePlatformService(kind);
        if (services_[slot] == nullptr && fallbackAllowed_[slot]) services_[slot] = makeBuiltInService(kind);
    }
    // The slot keeps ownership: the pointer ends with releaseService.
    return services_[slot].get();
}

void VirtualGlobals::releaseService(ProcessServiceKind kind) {
    services_[index(kind)].reset();
}

std::unique_ptr<ProcessService> VirtualGlobals::makeBuiltInService(ProcessServiceKind kind) {
    if (kind == ProcessServiceKind::remoteNotifier) return std::make_unique<RemoteNotifier>(globals_);
    return nullptr;
}

}  // namespace platform
