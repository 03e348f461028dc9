#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/core/PlayerTelemetry.h"
#include "services/misc/SocketTransport.h"
#include "services/misc/Telemetry.h"
#include "services/misc/TelemetryCpuMeter.h"
#include "services/misc/TelemetrySettings.h"

namespace lumio {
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

    [[nodiscard]] lumio::Telemetry& session() { return session_; }
    [[nodiscard]] lumio::SocketTransport& transport() { return transport_; }

private:
    void announcePlayer(const lumio::TelemetrySettings& settings);
    // The frame's measurements: the CPU figure when the settings capture it.
    void sampleFrame();

    lumio::SocketTransport transport_;
    lumio::Telemetry session_;
    // The open spans' start times (microseconds of the session).
    std::vector<uint64_t> spans_;
    std::optional<lumio::TelemetryCpuMeter> cpuMeter_;
};

// The telemetry of a new player: from the application folder's configuration file or the companion
// settings; null when they name no client.
[[nodiscard]] std::unique_ptr<lumio::PlayerTelemetry> createPlayerTelemetry(lumio::CorePlayer& player,
                                                                            const std::filesystem::path& applicationDirectory);

}  // namespace ios
