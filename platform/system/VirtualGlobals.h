#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class CTGlobals;

// A process-wide service of the platform (a sensor source, the remote notifier); the areas that use one
// know its type.
class ProcessService {
public:
    virtual ~ProcessService() = default;
};

// The services the holder makes on first use, in the order of its fields.
enum class ProcessServiceKind : uint8_t { deviceRotation, remoteNotifier, accelerometer, geolocation };
inline constexpr size_t kProcessServiceKinds = 4;

// The remote notifier used when the platform gives none: it keeps the globals and a list of registrations.
class RemoteNotifier final : public ProcessService {
public:
    static constexpr size_t kReservedRegistrations = 128;
    explicit RemoteNotifier(CTGlobals& globals) : globals_(globals) { registrations_.reserve(kReservedRegistrations); }
    [[nodiscard]] CTGlobals& globals() const { return globals_; }
    [[nodiscard]] std::vector<const void*>& registrations() { return registrations_; }

private:
    CTGlobals& globals_;
    std::vector<const void*> registrations_;
};

// The runtime host object of the process globals: the holder of the platform's process-wide services.
// Each service is made on first use: the platform's factory first; when it gives none, the built-in
// implementation where the platform allows a fallback (the remote notifier always has one). A service made
// is kept until it is released; while there is none, every use asks again.
class VirtualGlobals {
public:
    explicit VirtualGlobals(CTGlobals& globals) : globals_(globals) {}
    virtual ~VirtualGlobals() = default;
    VirtualGlobals(const VirtualGlobals&) = delete;
    VirtualGlobals& operator=(const VirtualGlobals&) = delete;

    [[nodiscard]] CTGlobals& globals() const { return globals_; }

    [[nodiscard]] ProcessService* accelerometer() { return service(ProcessServiceKind::accelerometer); }
    [[nodiscard]] ProcessService* geolocation() { return service(ProcessServiceKind::geolocation); }
    [[nodiscard]] ProcessService* deviceRotation() { return service(ProcessServiceKind::deviceRotation); }
    [[nodiscard]] ProcessService* remoteNotifier() { return service(ProcessServiceKind::remoteNotifier); }
    // Clears the field holding the service and destroys it; the next use makes one again.
    void releaseService(ProcessServiceKind kind);

    // Whether a built-in sensor source may be made when the platform gives none.
    [[nodiscard]] bool fallbackAllowed(ProcessServiceKind kind) const { return fallbackAllowed_[index(kind)]; }
    void setFallbackAllowed(ProcessServiceKind kind, bool allowed) { fallbackAllowed_[index(kind)] = allowed; }

protected:
    // The platform's service of a kind; the base platform has none.
    [[nodiscard]] virtual std::unique_ptr<ProcessService> makePlatformService(ProcessServiceKind kind) {
        (void)kind;
        return nullptr;
    }
    // The built-in implementation of a kind: the remote notifier here; sensor sources come from the
    // platform that has them.
    [[nodiscard]] virtual std::unique_ptr<ProcessService> makeBuiltInService(ProcessServiceKind kind);

private:
    static size_t index(ProcessServiceKind kind) { return static_cast<size_t>(kind); }
    [[nodiscard]] ProcessService* service(ProcessServiceKind kind);

    CTGlobals& globals_;
    std::array<std::unique_ptr<ProcessService>, kProcessServiceKinds> services_{};
    // The remote notifier's built-in one is always allowed.
    std::array<bool, kProcessServiceKinds> fallbackAllowed_{false, true, false, false};
};

}  // namespace platform
