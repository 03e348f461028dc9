#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "player/core/PlayerTelemetry.h"
#include "services/misc/SocketTransport.h"
#include "services/misc/Telemetry.h"
#include "services/misc/TelemetryCpuMeter.h"
#include "services/misc/TelemetrySettings.h"
#include "services/misc/TelemetryAllocationTracker.h"
#include "services/misc/TelemetryVmSampler.h"

namespace lumio {
class BitmapMemorySampler;
class CorePlayer;
}

namespace ios {

// A player's telemetry over a session whose transport connects to the profiling client the settings
// name. The session opens at once, so the records written before the connection completes wait in the
// transport's queue. Each tick services the socket (the connect's result, the client's requests) and
// ends the session's frame, which flushes once a second or, with a small buffer, every frame.
class CTPlayerTelemetry final : public lumio::PlayerTelemetry {
public:
    // The capture categories announced at the start, in their order on the stream.
    static constexpr std::string_view kCategories[] = {"3D", "sampler", "displayobjects", "alloctraces",
                                                       "allalloctraces"};
    // The memory figures reported when they change.
    static constexpr size_t kMemorySlots = 3;

    // A host on a virtual clock waits for the connect (it is the player's background work until it ends),
    // so that the frames do not run past a connection about to complete; a client address that never
    // answers holds that host's frames, each up to its wait limit, until the system gives the connect up.
    CTPlayerTelemetry(lumio::CorePlayer& player, const lumio::TelemetrySettings& settings);
    ~CTPlayerTelemetry() override;

    [[nodiscard]] bool isActive() const override { return session_.active(); }
    [[nodiscard]] bool isSpanOpen() const override { return !spans_.empty(); }
    void tick() override;
    void beginSpan(std::string_view name) override;
    void endSpan(std::string_view name) override;
    void writeMarker(std::string_view name) override;
    void writeMetric(std::string_view name, int64_t value) override;
    void writeMetric(std::string_view name, std::string_view value) override;
    void writeFlag(std::string_view name, bool value) override;
    // Once accepted, later requests (a replayed tag) change nothing.
    void enableDetailedMetrics(const uint8_t* digest) override;
    [[nodiscard]] bool acceptsCustomMetrics() const override { return session_.active() && customMetricsActive_; }
    [[nodiscard]] double spanMarker() const override;
    [[nodiscard]] bool isConnected() const override { return transport_.isConnected(); }
    void sendCustomMetric(std::string_view name, const lumio::CustomMetricValue& value) override;
    void sendCustomSpan(std::string_view name, uint64_t start, const lumio::CustomMetricValue* value) override;
    bool registerScriptCommand(const std::string& name,
                               std::shared_ptr<lumio::TelemetryScriptCommand> command) override;
    [[nodiscard]] lumio::TelemetryScriptCommand* findScriptCommand(const std::string& name) override;
    void unregisterScriptCommand(const std::string& name) override;
    void releaseVm() override;

private:
    void announcePlayer(const lumio::TelemetrySettings& settings);
    // The companion's player commands: ".player.gc" asks the player's collector for a full collection.
    void registerPlayerCommands();
    // Detailed metrics started the "sampler" or the "alloctraces" category: the VM's stacks are sampled,
    // or the player heap's named allocations tracked, from now on.
    void startVmCapture(bool sampleStacks, bool trackAllocations);
    // The frame's measurements: the memory figures, and the CPU figure when the settings capture it.
    void sampleFrame();
    // The memory figures in kibibytes, each written only when it changed since its last report.
    void reportMemory();
    void reportIfChanged(size_t slot, const char* name, uint64_t value);

    lumio::CorePlayer& player_;

    // The connect counted as the player's background work, ended once: by the connect ending (on the
    // transport's I/O thread, which wakes a waiting host) or else by the telemetry going (a connect body
    // cancelled at the transport's teardown never reports its end).
    class ConnectJob {
    public:
        explicit ConnectJob(lumio::CorePlayer& player);
        ~ConnectJob() { end(); }
        ConnectJob(const ConnectJob&) = delete;
        ConnectJob& operator=(const ConnectJob&) = delete;
        void end();

    private:
        lumio::CorePlayer& player_;
        std::atomic<bool> open_{true};
    };

    // Declared before the transport so that it outlives the transport's I/O thread.
    ConnectJob connectJob_;
    lumio::SocketTransport transport_;
    lumio::Telemetry session_;
    // The open spans' start times (microseconds of the session).
    std::vector<uint64_t> spans_;
    std::optional<lumio::TelemetryCpuMeter> cpuMeter_;
    // Which of kCategories the settings make available, and the SHA-256 of the configured password.
    std::array<bool, std::size(kCategories)> available_{};
    std::array<uint8_t, 32> passwordDigest_{};
    bool customMetricsActive_ = false;
    std::unordered_map<std::string, std::shared_ptr<lumio::TelemetryScriptCommand>> scriptCommands_;
    // The last value written of each change-reported memory figure, by slot (0 before the first).
    std::array<uint64_t, kMemorySlots> lastValues_{};
    // The stack sampler of the player's VM while the "sampler" category runs; it writes to the session.
    std::unique_ptr<lumio::TelemetryVmSampler> vmSampler_;
    // The allocation records while "alloctraces" runs, fed by the heap's memory sampler.
    std::unique_ptr<lumio::TelemetryAllocationTracker> allocations_;
    std::unique_ptr<lumio::BitmapMemorySampler> heapSampler_;
};

// The telemetry of a new player: from the application folder's configuration file or the companion
// settings; null when they name no client.
[[nodiscard]] std::unique_ptr<lumio::PlayerTelemetry> createPlayerTelemetry(lumio::CorePlayer& player,
                                                                            const std::filesystem::path& applicationDirectory);

}  // namespace ios
