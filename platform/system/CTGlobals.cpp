#include "platform/system/CTGlobals.h"

#include "platform/os/BundlePath.h"
#include "platform/os/Clocks.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<CTGlobals*> currentGlobals{nullptr};

}  // namespace

CTGlobals::CTGlobals() { initPlatform(); }

CTGlobals::~CTGlobals() {
    if (current() == this) stop();
}

CTGlobals* CTGlobals::current() { return currentGlobals.load(std::memory_order_acquire); }

void CTGlobals::initPlatform() {
    localSecurityEnforcement_ = {};
    resetStartSettings();
    globalModeLockNesting_.set(0);
    userModeLockNesting_.set(0);
}

void CTGlobals::resetStartSettings() {
    vmCoreInitialSettings_ = {};
    vmCoreInitialSettings_.bindingsCacheSize = 32;
    vmCoreInitialSettings_.metadataCacheSize = 1;
    vmCoreInitialSettings_.methodsCacheSize = 32;
    // The heap setting is the embedding's (the collectors of a heap the runtime made), not a
    // configuration value: it outlives the configuration's resets.
    const uint32_t heapSetting = gcInitialSettings_.heapSetting;
    gcInitialSettings_ = {};
    gcInitialSettings_.heapSetting = heapSetting;
}

void CTGlobals::start() {
    currentGlobals.store(this, std::memory_order_release);
    virtualGlobals_ = std::make_unique<VirtualGlobals>(*this);
    initTimerBase();
    if (std::optional<std::filesystem::path> bundle = mainBundlePath()) applicationDirectory_ = *bundle;
    lockA_.emplace();
    lockB_.emplace();
}

void CTGlobals::stop() {
    currentGlobals.store(nullptr, std::memory_order_release);
    lockA_.reset();
    lockB_.reset();
    virtualGlobals_.reset();
}

}  // namespace platform
