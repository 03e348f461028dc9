#pragma once

#include "platform/os/GCThreadLocal.h"
#include "platform/system/PlatformCriticalSection.h"
#include "platform/system/VirtualGlobals.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace platform {

// The process-wide runtime globals: their platform part. start runs when the first player instance is set
// up (it records the application bundle's directory); stop runs when the last one is released.
class CTGlobals {
public:
    struct LocalSecurityEnforcement {
        bool enforcementOn = false;
        bool initialised = false;
        bool fixed = false;
    };

    // The start settings handed to every VM core the players create.
    struct VmCoreInitialSettings {
        uint32_t verboseFlags = 0;
        int32_t trace = 0;
        bool allocationTracking = false;
        uint16_t bindingsCacheSize = 0;
        uint16_t metadataCacheSize = 0;
        uint16_t methodsCacheSize = 0;
        int32_t compilationMode = 2;
    };

    // The collector settings a player builds its collector from.
    struct GCInitialSettings {
        uint32_t heapSetting = 0;
        bool incremental = true;
        bool validation = false;
        bool further = false;
        bool referenceCounting = true;
    };

    CTGlobals();
    ~CTGlobals();
    CTGlobals(const CTGlobals&) = delete;
    CTGlobals& operator=(const CTGlobals&) = delete;

    // The platform part of construction: security switches off, the VM and collector start settings, the
    // two thread-local nesting counts at 0 for the calling thread; the two locks are made only by start.
    void initPlatform();
    // The VM's and the collector's start settings back to their defaults, the collector's heap setting
    // kept.
    void resetStartSettings();

    // Makes these the current globals, creates the runtime host object, starts the interval clock, records
    // the application bundle's directory (when there is one) and creates the two locks.
    void start();
    // No current globals any more; the two locks and the runtime host object are released.
    void stop();

    // The globals between start and stop, else null.
    [[nodiscard]] static CTGlobals* current();

    [[nodiscard]] LocalSecurityEnforcement& localSecurityEnforcement() { return localSecurityEnforcement_; }
    [[nodiscard]] VmCoreInitialSettings& vmCoreInitialSettings() { return vmCoreInitialSettings_; }
    [[nodiscard]] GCInitialSettings& gcInitialSettings() { return gcInitialSettings_; }
    // Nesting counts of the local-connection locks of the calling thread: global mode and per-user mode.
    [[nodiscard]] GCThreadLocal<int32_t>& globalModeLockNesting() { return globalModeLockNesting_; }
    [[nodiscard]] GCThreadLocal<int32_t>& userModeLockNesting() { return userModeLockNesting_; }
    // The two platform locks; null outside start and stop.
    [[nodiscard]] PlatformCriticalSection* lockA() { return lockA_ ? &*lockA_ : nullptr; }
    [[nodiscard]] PlatformCriticalSection* lockB() { return lockB_ ? &*lockB_ : nullptr; }
    [[nodiscard]] VirtualGlobals* virtualGlobals() { return virtualGlobals_.get(); }
    // The application bundle's directory once start read it; empty when unset.
    [[nodiscard]] const std::filesystem::path& applicationDirectory() const { return applicationDirectory_; }

private:
    LocalSecurityEnforcement localSecurityEnforcement_;
    VmCoreInitialSettings vmCoreInitialSettings_;
    GCInitialSettings gcInitialSettings_;
    GCThreadLocal<int32_t> globalModeLockNesting_;
    std::optional<PlatformCriticalSection> lockA_;
    std::optional<PlatformCriticalSection> lockB_;
    GCThreadLocal<int32_t> userModeLockNesting_;
    std::unique_ptr<VirtualGlobals> virtualGlobals_;
    std::filesystem::path applicationDirectory_;
};

}  // namespace platform
