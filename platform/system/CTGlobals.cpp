#include "platform/system/CTGlobals.h"

#include "platform/gc/GCHeap.h"
#include "platform/os/BundlePath.h"
#include "platform/os/Clocks.h"
#include "platform/system/RuntimeConfiguration.h"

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
    vmCoreInitialSettings_.bindingsCacheSize = 32;
    vmCoreInitialSettings_.metadataCacheSize = 1;
    vmCoreInitialSettings_.methodsCacheSize = 32;
    globalModeLockNesting_.set(0);
    userModeLockNesting_.set(0);
}

void CTGlobals::start() {
    currentGlobals.store(this, std::memory_order_release);
    virtualGlobals_ = std::make_unique<VirtualGlobals>(*this);
    initTimerBase();
    // The configuration is read from the bundle, and only when there is one.
    if (std::optional<std::filesystem::path> bundle = mainBundlePath()) {
        if (pelgc::GCHeap* heap = pelgc::GCHeap::instance()) {
            loadRuntimeConfiguration(*bundle, readDebugConfiguration_, heap->settings());
        }
        applicationDirectory_ = *bundle;
    }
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
