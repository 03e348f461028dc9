/*
 * Sends a player's measurements over a telemetry connection and answers the commands registered on
 * its session. Construction opens the session, starts the connection and announces the player with
 * its categories; after that, tick polls the transport, takes the samples and ends the session's
 * frame. Detailed metrics wait for enableDetailedMetrics, which also hooks the samplers into the
 * VM and the heap. Those samplers and the script's commands depend on the VM, so releaseVm has to
 * run while the VM still exists.
 */
#include "shell/ios/CTPlayerTelemetry.h"

#include <algorithm>
#include <atomic>

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/os/Clocks.h"
#include "platform/os/SystemInfo.h"
#include "player/core/ASyncManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerVm.h"
#include "player/core/ProcessGlobals.h"
#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/CurrentMemorySampler.h"
#include "services/misc/TelemetryWriter.h"

namespace ios {

namespace {

// Players of the process numbered in the order their telemetry started, from 0.
std::atomic<uint32_t> nextTelemetryInstance{0};

// The slots of the change-reported memory figures.
enum MemorySlot : size_t { kMemTotalSlot, kMemUsedSlot, kMemManagedUsedSlot };
// Ties the last slot to the array size: with slots 0 to 2, kMemorySlots has to be 3.
static_assert(kMemManagedUsedSlot + 1 == ios::CTPlayerTelemetry::kMemorySlots);

// The "sampler" category's place in kCategories.
constexpr size_t kSamplerSlot = 1;
// The slot indexes available_, which follows the order of kCategories, so a reordering that moves
// this name has to stop the build instead of switching on another capture.
static_assert(ios::CTPlayerTelemetry::kCategories[kSamplerSlot] == "sampler");
constexpr size_t kAllocTracesSlot = 3;
static_assert(ios::CTPlayerTelemetry::kCategories[kAllocTracesSlot] == "alloctraces");

// The heap's memory sampler while allocations are traced: the bitmap cache's items as named allocations.
class TelemetryHeapSampler final : public lumio::BitmapMemorySampler {
public:
    explicit TelemetryHeapSampler(lumio::TelemetryAllocationTracker& tracker) : tracker_(tracker) {}
    // The item's address identifies the allocation, and released passes the same address to end
    // it.
    void allocated(std::string_view name, uint32_t bytes, const lumio::BitmapCacheItem& item) override {
        tracker_.recordNamedAllocation(&item, name, bytes);
    }
    void released(std::string_view /*name*/, uint32_t bytes, const lumio::BitmapCacheItem& item) override {
        tracker_.recordDeallocation(&item, bytes);
    }

private:
    lumio::TelemetryAllocationTracker& tracker_;
};

// The order in which detailed metrics start the available categories.
constexpr std::string_view kCategoryStartOrder[] = {"sampler", "3D", "displayobjects", "alloctraces", "allalloctraces"};

// Writes a script's custom value.
lumio::Telemetry::ValueWriter customValueWriter(const lumio::CustomMetricValue& value) {
    // The writer holds only a reference, so the value has to stay alive until the writer has run.
    return [&value](lumio::TelemetryWriter& writer) {
        switch (value.kind) {
            case lumio::CustomMetricValue::Kind::kNull: return writer.writeNull();
            // Booleans and integers travel in the number field too: 0 is false, anything else
            // true, and an integer is converted back from it.
            case lumio::CustomMetricValue::Kind::kBool: return writer.writeBool(value.number != 0);
            case lumio::CustomMetricValue::Kind::kInt: return writer.writeInt64(static_cast<int64_t>(value.number));
            case lumio::CustomMetricValue::Kind::kNumber: return writer.writeDouble(value.number);
            case lumio::CustomMetricValue::Kind::kString: return writer.writeString(value.text);
        }
    };
}

// A request's parameters as script values: numbers, booleans and text keep their kinds; arrays and
// other values arrive as null. The texts stay in the request.
std::vector<lumio::CustomMetricValue> customValuesOf(const std::vector<lumio::TelemetryRequestReader::Value>& params) {
    using Kind = lumio::TelemetryRequestReader::Value::Kind;
    std::vector<lumio::CustomMetricValue> values(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const lumio::TelemetryRequestReader::Value& param = params[i];
        lumio::CustomMetricValue& value = values[i];
        // Copied whatever the kind, because a boolean is read from the number as well. Kinds
        // matched by no branch below keep the kind a new value starts with.
        value.number = param.number;
        if (param.kind == Kind::kBool) {
            value.kind = lumio::CustomMetricValue::Kind::kBool;
        } else if (param.kind == Kind::kNumber) {
            value.kind = param.integer ? lumio::CustomMetricValue::Kind::kInt : lumio::CustomMetricValue::Kind::kNumber;
        } else if (param.kind == Kind::kString) {
            value.kind = lumio::CustomMetricValue::Kind::kString;
            value.text = param.text;
        }
    }
    return values;
}

// Pages of 4 KiB as kibibytes.
constexpr uint64_t telemetryPagesInKiB(size_t pages) { return 4 * static_cast<uint64_t>(pages); }

}  // namespace

CTPlayerTelemetry::CTPlayerTelemetry(lumio::CorePlayer& player, const lumio::TelemetrySettings& settings)
    : player_(player),
      connectJob_(player),
      transport_(settings.address, settings.port),
      session_(transport_, lumio::Telemetry::Clock{[] { return platform::mediaMicros(); }, 1000000}) {
    // The session opens first: the processor meter takes its starting time from the session's
    // elapsed clock, and the announcements are recorded into it.
    session_.openSession(static_cast<double>(platform::epochMillis()));
    if (settings.cpuCapture) {
        cpuMeter_.emplace(session_.elapsedMicros(), platform::processCpuTimePerCore(), platform::cpuCount());
    }
    // Installed before connect, so that an attempt that finishes at once still finds its handler.
    transport_.setConnectEndHandler([this] { connectJob_.end(); });
    // A connect that cannot start leaves the session writing into nothing; the records are dropped.
    if (!transport_.connect()) connectJob_.end();
    // The announcement comes before any command is registered and does not wait for the connection
    // to be made.
    announcePlayer(settings);
    registerPlayerCommands();
}

CTPlayerTelemetry::ConnectJob::ConnectJob(lumio::CorePlayer& player) : player_(player) {
    // Counts the connection attempt as a background job of the player; end has to give it back.
    player_.globals().asyncManager().beginBackgroundJob(player_);
}

void CTPlayerTelemetry::ConnectJob::end() {
    // The exchange lets only the first call through, so the transport's handler and a failed start
    // may both call end while the manager sees one ending.
    if (open_.exchange(false)) player_.globals().asyncManager().endBackgroundJob(player_);
}

CTPlayerTelemetry::~CTPlayerTelemetry() {
    // Has to come before the session closes, since it unregisters commands from the session and
    // flushes the last allocations into it.
    releaseVm();
    session_.closeSession();
}

void CTPlayerTelemetry::announcePlayer(const lumio::TelemetrySettings& settings) {
    session_.recordString(".player.version", "33,1,1,86");
    session_.recordString(".player.nimbraversion", "33.1.1.86");
    session_.recordString(".player.type", "Nimbra");
    session_.recordBool(".player.debugger", false);
    session_.recordUInt(".player.instance", nextTelemetryInstance.fetch_add(1));
    session_.recordUInt(".platform.cpucount", static_cast<uint32_t>(platform::cpuCount()));
    sampleFrame();
    if (!settings.samplerEnabled) session_.recordString(".tlm.category.unavailable", "sampler");
    const std::string& password = settings.password;
    // The digest must be taken during construction, because createPlayerTelemetry wipes the
    // password text right afterwards.
    SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), passwordDigest_.data());
    if (settings.cpuCapture) session_.recordString(".tlm.category.start", "cpu");
    // These flags must stand in the order of kCategories: the loop below and enableDetailedMetrics
    // use one index for both, for example 1 for "sampler" and 3 for "alloctraces".
    available_ = {settings.stage3DCapture, settings.samplerEnabled, settings.displayObjectCapture, settings.scriptObjectAllocationTraces,
                  settings.allGCAllocationTraces};
    for (size_t i = 0; i < std::size(kCategories); ++i) {
        session_.recordString(available_[i] ? ".tlm.category.enable" : ".tlm.category.disable", kCategories[i].data());
    }
}

void CTPlayerTelemetry::enableDetailedMetrics(const uint8_t* digest) {
    // Detailed metrics start at most once per object; a repeated request, or one without an active
    // session, writes nothing.
    if (!session_.active() || customMetricsActive_) return;
    // A null digest skips the comparison; any other must point to as many bytes as passwordDigest_
    // holds. CRYPTO_memcmp takes the same time wherever the bytes differ, and its result tells
    // only equal from unequal. After a mismatch customMetricsActive_ stays false, so a later call
    // can still succeed.
    if (digest != nullptr && CRYPTO_memcmp(digest, passwordDigest_.data(), passwordDigest_.size()) != 0) {
        session_.recordString(".tlm.detailedMetrics.error", "Wrong password");
        return;
    }
    customMetricsActive_ = true;
    session_.recordString(".tlm.category.start", "customMetrics");
    for (const std::string_view category : kCategoryStartOrder) {
        // The start order differs from the order of kCategories, so the index is looked up:
        // "sampler" starts first but has slot 1. Each name in kCategoryStartOrder must also be in
        // kCategories, or the index would lie past the end of available_.
        const size_t slot = static_cast<size_t>(std::find(std::begin(kCategories), std::end(kCategories), category) -
                                                std::begin(kCategories));
        // The view's data can serve as a C string because each entry covers a whole literal, which
        // ends in a zero byte.
        if (available_[slot]) session_.recordString(".tlm.category.start", category.data());
    }
    session_.recordBool(".tlm.detailedMetrics.start", true);
    startVmCapture(available_[kSamplerSlot], available_[kAllocTracesSlot]);
}

void CTPlayerTelemetry::startVmCapture(bool sampleStacks, bool trackAllocations) {
    lumio::PlayerVm* vm = player_.vm();
    vexcore::VmCore* core = vm != nullptr ? vm->scriptCore() : nullptr;
    // Without a VM at this moment, or with neither capture wanted, nothing is attached and the
    // three sampler pointers stay as they are.
    if (core == nullptr || (!sampleStacks && !trackAllocations)) return;
    // Made even when only allocations are wanted, because the allocation tracker is built on it;
    // in that case it is attached without being started.
    vmSampler_ = std::make_unique<lumio::TelemetryVmSampler>(session_, *core);
    // A debugger or the VM's own profiler observing the core leaves the stacks to them (allocations
    // are then recorded without stacks).
    if (sampleStacks) {
        (void)vmSampler_->start();
    } else {
        (void)vmSampler_->attach();
    }
    if (!trackAllocations) return;
    // Each object here refers to the one made before it, so they are built in this order and
    // releaseVm destroys them in reverse.
    allocations_ = std::make_unique<lumio::TelemetryAllocationTracker>(session_, *vmSampler_);
    heapSampler_ = std::make_unique<TelemetryHeapSampler>(*allocations_);
    // The heap side gets a raw pointer, so the sampler must be detached before heapSampler_ is
    // reset.
    lumio::attachMemorySampler(&player_.heap().heap(), heapSampler_.get());
}

void CTPlayerTelemetry::releaseVm() {
    // The script's command handlers hold its functions and toplevel: they go with the VM, while it and
    // the collector's owner scope are still there (a reloaded movie registers its own).
    for (const auto& [name, command] : scriptCommands_) session_.unregisterCommand(name);
    scriptCommands_.clear();
    // Detaching comes first so that no further bitmap reports reach the tracker; then what it has
    // gathered is flushed while it and the session still exist. A second call finds the pointers
    // null and skips this.
    if (heapSampler_ != nullptr) {
        lumio::attachMemorySampler(nullptr, nullptr);
        allocations_->flushAllocations();
    }
    heapSampler_.reset();
    allocations_.reset();
    vmSampler_.reset();
}

double CTPlayerTelemetry::spanMarker() const {
    // Uses the same elapsed microseconds that beginSpan stores as a start, or 0 without an active
    // session. A double holds such counts exactly up to 2^53, about 285 years.
    return session_.active() ? static_cast<double>(session_.elapsedMicros()) : 0;
}

void CTPlayerTelemetry::sendCustomMetric(std::string_view name, const lumio::CustomMetricValue& value) {
    // One metric makes two records: the time under a fixed name, then the value under the script's
    // own name.
    session_.recordTime(".tlm.custom.metric.time");
    session_.recordValue(std::string(name).c_str(), customValueWriter(value));
}

void CTPlayerTelemetry::sendCustomSpan(std::string_view name, uint64_t start, const lumio::CustomMetricValue* value) {
    // A string_view need not end in a zero byte, so the name is copied before it is passed on as a
    // C string.
    const std::string text(name);
    if (value == nullptr) {
        session_.recordSpan(text.c_str(), start, false);
    } else {
        session_.recordSpanValue(text.c_str(), start, false, customValueWriter(*value));
    }
}

bool CTPlayerTelemetry::registerScriptCommand(const std::string& name,
                                              std::shared_ptr<lumio::TelemetryScriptCommand> command) {
    // emplace leaves an existing entry alone: a second registration under the same name is
    // refused, the first command stays, and the session is not called.
    if (!scriptCommands_.emplace(name, std::move(command)).second) return false;
    (void)session_.registerCommand(
        name, [this, name](lumio::Telemetry& session, const lumio::TelemetryRequestReader::Request& request) {
            // The command is looked up when the request arrives, not captured at registration, so
            // a removed one is answered as an invalid method. The same answer is given until
            // detailed metrics are active.
            const auto found = scriptCommands_.find(name);
            if (!customMetricsActive_ || found == scriptCommands_.end()) {
                return session.replyError(request, lumio::Telemetry::kInvalidMethodError, "Invalid method");
            }
            // Held while it runs: the handler may unregister itself.
            const std::shared_ptr<lumio::TelemetryScriptCommand> running = found->second;
            const lumio::TelemetryScriptCommand::Answer answer = running->run(customValuesOf(request.params));
            if (answer.threw) return session.replyError(request, answer.errorCode, answer.errorMessage.c_str());
            // A named local, because the writer made from it in the next statement only refers to
            // it.
            const lumio::CustomMetricValue result{answer.kind, answer.number, answer.text};
            session.replyValue(request, customValueWriter(result));
        });
    return true;
}

lumio::TelemetryScriptCommand* CTPlayerTelemetry::findScriptCommand(const std::string& name) {
    const auto found = scriptCommands_.find(name);
    // The pointer does not share ownership: it may dangle once the command is unregistered or
    // releaseVm clears the map.
    return found != scriptCommands_.end() ? found->second.get() : nullptr;
}

void CTPlayerTelemetry::unregisterScriptCommand(const std::string& name) {
    // A name that is not among the script's commands never reaches the session, so asking for
    // ".player.gc" leaves the player's own command in place unless a script command has that name
    // too.
    if (scriptCommands_.erase(name) != 0) session_.unregisterCommand(name);
}

void CTPlayerTelemetry::registerPlayerCommands() {
    // Answers nothing: the collection itself is what the companion asked for.
    (void)session_.registerCommand(
        ".player.gc", [this](lumio::Telemetry& /*session*/, const lumio::TelemetryRequestReader::Request& /*request*/) {
            player_.heap().requestCollection();
        });
}

void CTPlayerTelemetry::tick() {
    transport_.poll();
    sampleFrame();
    // Comes last so that the samples just written fall before the end of the frame.
    session_.onFrameEnd();
}

void CTPlayerTelemetry::sampleFrame() {
    if (!session_.active()) return;
    if (vmSampler_ != nullptr) vmSampler_->writeSamples();
    if (allocations_ != nullptr) allocations_->flushAllocations();
    reportMemory();
    // The meter exists only when the settings asked for processor capture; memory is reported
    // either way.
    if (!cpuMeter_) return;
    const uint64_t now = session_.elapsedMicros();
    // Processor times are read only when a sample is due, and the meter may still give no figure,
    // so many frames can pass without this record.
    if (!cpuMeter_->due(now)) return;
    if (const std::optional<double> cpu = cpuMeter_->sample(now, platform::processCpuTimePerCore())) {
        session_.recordDouble(".player.cpu", *cpu);
    }
}

void CTPlayerTelemetry::reportMemory() {
    pelgc::GC& collector = player_.heap();
    const pelgc::GCHeap& heap = collector.heap();
    // The process heap's pages, the externally reported ones included, and those handed out of it.
    reportIfChanged(kMemTotalSlot, ".mem.total", telemetryPagesInKiB(heap.pressurePages()));
    reportIfChanged(kMemUsedSlot, ".mem.used", telemetryPagesInKiB(heap.handedOutPages()));
    // Whole kibibytes, rounded down: 2047 bytes count as 1, so growth within the same kibibyte
    // writes no record.
    reportIfChanged(kMemManagedUsedSlot, ".mem.managed.used", collector.bytesInUse() / 1024);
}

void CTPlayerTelemetry::reportIfChanged(size_t slot, const char* name, uint64_t value) {
    // A figure is written only when it differs from the last one in its slot: 1024, 1024, 1028
    // writes nothing for the repeated 1024.
    if (lastValues_[slot] == value) return;
    lastValues_[slot] = value;
    session_.recordUInt64(name, value);
}

void CTPlayerTelemetry::beginSpan(std::string_view /*name*/) {
    // Open spans form a stack and the name is ignored here; endSpan supplies it. With begins at
    // 100 and 250, the first end records the span from 250 and the second the one from 100.
    spans_.push_back(session_.elapsedMicros());
    session_.spanOpened();
}

void CTPlayerTelemetry::endSpan(std::string_view name) {
    // An end without a begin is dropped, which also keeps spanOpened and spanClosed calls paired.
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

void CTPlayerTelemetry::writeFlag(std::string_view name, bool value) {
    session_.recordBool(std::string(name).c_str(), value);
}

std::unique_ptr<lumio::PlayerTelemetry> createPlayerTelemetry(lumio::CorePlayer& player,
                                                             const std::filesystem::path& applicationDirectory) {
    lumio::TelemetrySettings settings;
    lumio::loadTelemetryConfig(settings, applicationDirectory);
    // Null when the loaded settings do not enable telemetry, so callers have to check the result.
    std::unique_ptr<lumio::PlayerTelemetry> telemetry =
        settings.isEnabled() ? std::make_unique<CTPlayerTelemetry>(player, settings) : nullptr;
    // Only the password's digest, taken as the telemetry starts, is kept.
    OPENSSL_cleanse(settings.password.data(), settings.password.size());
    settings.password.clear();
    return telemetry;
}

}  // namespace ios
