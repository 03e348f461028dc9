#include "shell/ios/CTPlayerTelemetry.h"

#include <atomic>

#include "platform/os/Clocks.h"
#include "platform/os/SystemInfo.h"
#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"

namespace ios {

namespace {

// Players of the process numbered in the order their telemetry started, from 0.
std::atomic<uint32_t> nextTelemetryInstance{0};

}  // namespace

CTPlayerTelemetry::CTPlayerTelemetry(lumio::CorePlayer& player, const lumio::TelemetrySettings& settings)
    : transport_(settings.address, settings.port),
      session_(transport_, lumio::Telemetry::Clock{[] { return platform::mediaMicros(); }, 1000000}) {
    session_.openSession(static_cast<double>(platform::epochMillis()));
    if (settings.cpuCapture) {
        cpuMeter_.emplace(session_.elapsedMicros(), platform::processCpuTimePerCore(), platform::cpuCount());
    }
    lumio::ASyncManager& manager = player.globals().asyncManager();
    manager.beginBackgroundJob(player);
    transport_.setConnectEndHandler([&manager, &player] { manager.endBackgroundJob(player); });
    // A connect that cannot start leaves the session writing into nothing; the records are dropped.
    if (!transport_.connect()) manager.endBackgroundJob(player);
    announcePlayer(settings);
}

CTPlayerTelemetry::~CTPlayerTelemetry() { session_.closeSession(); }

void CTPlayerTelemetry::announcePlayer(const lumio::TelemetrySettings& settings) {
    session_.recordString(".player.version", "33,1,1,86");
    session_.recordString(".player.nimbraversion", "33.1.1.86");
    session_.recordString(".player.type", "Nimbra");
    session_.recordBool(".player.debugger", false);
    session_.recordUInt(".player.instance", nextTelemetryInstance.fetch_add(1));
    session_.recordUInt(".platform.cpucount", static_cast<uint32_t>(platform::cpuCount()));
    sampleFrame();
    // Stack sampling is not built here.
    session_.recordString(".tlm.category.unavailable", "sampler");
    if (settings.cpuCapture) session_.recordString(".tlm.category.start", "cpu");
    const bool available[] = {settings.stage3DCapture, false, settings.displayObjectCapture,
                              settings.scriptObjectAllocationTraces, settings.allGCAllocationTraces};
    for (size_t i = 0; i < std::size(kCategories); ++i) {
        session_.recordString(available[i] ? ".tlm.category.enable" : ".tlm.category.disable", kCategories[i].data());
    }
}

void CTPlayerTelemetry::tick() {
    transport_.poll();
    sampleFrame();
    session_.onFrameEnd();
}

void CTPlayerTelemetry::sampleFrame() {
    if (!session_.active() || !cpuMeter_) return;
    if (const std::optional<double> cpu = cpuMeter_->sample(session_.elapsedMicros(), platform::processCpuTimePerCore())) {
        session_.recordDouble(".player.cpu", *cpu);
    }
}

void CTPlayerTelemetry::beginSpan(std::string_view /*name*/) {
    spans_.push_back(session_.elapsedMicros());
    session_.spanOpened();
}

void CTPlayerTelemetry::endSpan(std::string_view name) {
    if (spans_.empty()) return;
    const uint64_t start = spans_.back();
    spans_.pop_back();
    session_.spanClosed();
    session_.recordSpan(std::string(name).c_str(), start, false);
}

void CTPlayerTelemetry::writeMarker(std::string_view name) { session_.recordTime(std::string(name).c_str()); }

void CTPlayerTelemetry::writeMetric(std::string_view name, int64_t value) {
    session_.recordInt64(std::string(name).c_str(), value);
}

void CTPlayerTelemetry::writeMetric(std::string_view name, std::string_view value) {
    session_.recordString(std::string(name).c_str(), std::string(value).c_str());
}

std::unique_ptr<lumio::PlayerTelemetry> createPlayerTelemetry(lumio::CorePlayer& player,
                                                             const std::filesystem::path& applicationDirectory) {
    lumio::TelemetrySettings settings;
    lumio::loadTelemetryConfig(settings, applicationDirectory);
    if (!settings.isEnabled()) return nullptr;
    return std::make_unique<CTPlayerTelemetry>(player, settings);
}

}  // namespace ios
