#include "player/core/ProcessGlobals.h"

#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/gc/EnterFrame.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/core/HostPatterns.h"
#include "player/core/CorePlayer.h"
#include "player/core/EngineHost.h"
#include "player/core/PlayerInstanceList.h"
#include "vm/core/VmCore.h"

namespace lumio {

namespace {

constexpr size_t kTraceLineBytes = 2048;

}  // namespace

namespace {

uint32_t jitterFor(int32_t setting, const std::vector<std::string>& exemptions, const char* host) {
    if (setting <= 0) return 0;
    if (host != nullptr) {
        for (const std::string& pattern : exemptions) {
            if (matchesJitterExemption(pattern, host)) return 0;
        }
    }
    return static_cast<uint32_t>(setting);
}

}  // namespace

void ProcessGlobals::initExtensionRegistry(HashTable** table, platform::PlatformCriticalSection** lock) {
    if (extensionRegistry_ != nullptr) return;
    extensionLock_ = std::make_unique<platform::PlatformCriticalSection>();
    extensionRegistry_ = std::make_unique<HashTable>(kExtensionTableBuckets);
    *lock = extensionLock_.get();
    *table = extensionRegistry_.get();
}

bool ProcessGlobals::isDomainEnabled(std::vector<std::string> ProcessSettings::*domains, const char* host) const {
    return host != nullptr && isListedHost(settings_.*domains, host);
}

int32_t ProcessGlobals::localTrust(std::string_view path) const {
    constexpr int32_t kTrusted = 3;
    if (isUnderTrustedPath(trustedPaths_, path)) return kTrusted;
    return settings_.allowUserLocalTrust && isUnderTrustedPath(userTrustedPaths_, path) ? kTrusted : 0;
}

void ProcessGlobals::addTrustedPath(std::string path, bool userPath) {
    (userPath ? userTrustedPaths_ : trustedPaths_).push_back(std::move(path));
}

uint32_t ProcessGlobals::eventJitterFor(const char* host) const {
    return jitterFor(settings_.eventJitterMicroseconds, settings_.jitterExemptDomains, host);
}

uint32_t ProcessGlobals::timerJitterFor(const char* host) const {
    return jitterFor(settings_.timerJitterMicroseconds, settings_.jitterExemptDomains, host);
}

void ProcessGlobals::onMemoryStatus(int32_t status) {
    constexpr int32_t kAbortStatus = 3;
    if (status == kAbortStatus) memoryAbortSeen_ = true;
}

BackgroundThreadManager& ProcessGlobals::workerPool() {
    std::call_once(workerPoolMade_, [&] {
        workerPool_ = std::make_unique<BackgroundThreadManager>(
            poolLock_, static_cast<int>(std::thread::hardware_concurrency()));
    });
    return *workerPool_;
}

void ProcessGlobals::updateTimerMode() {
    auto choose = [&] {
        if (PlayerInstanceList::anyActiveWithCounterA()) return 1;
        return PlayerInstanceList::anyActiveWithCounterB() ? 2 : 0;
    };
    if (platform::PlatformCriticalSection* lock = lockA()) {
        platform::CriticalSectionLock held(*lock);
        timerMode_ = choose();
    } else {
        timerMode_ = choose();
    }
}

const char* ProcessGlobals::traceFileName(TraceCategory category) {
    switch (category) {
        case TraceCategory::playerStats: return "playerstats.txt";
        case TraceCategory::externalVideo: return "extvideo.txt";
        case TraceCategory::playerLifeEvents: return "playerlifeevents.txt";
        case TraceCategory::playerInstances: return "playerinstancemanagement.txt";
        case TraceCategory::gpuStats: return "gpustats.txt";
        case TraceCategory::memoryStats: return "memorystats.txt";
        case TraceCategory::reserved6:
        case TraceCategory::reserved7: return "reserved";
        case TraceCategory::instantBack: return "instaback.txt";
    }
    return "reserved";
}

void ProcessGlobals::setLogDirectory(const std::filesystem::path& directory) {
    std::lock_guard<std::mutex> lock(logDirectoryMutex_);
    logDirectory_ = directory;
}

void ProcessGlobals::debugTrace(TraceCategory category, const char* format, ...) {
    if (!isTracing(category)) return;
    char line[kTraceLineBytes];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut at the buffer's end.
    (void)std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    appendToLogFile(traceFileName(category), line);
}

void ProcessGlobals::appendToLogFile(const char* fileName, std::string_view text) {
    std::filesystem::path file;
    {
        std::lock_guard<std::mutex> lock(logDirectoryMutex_);
        if (logDirectory_.empty()) return;
        file = logDirectory_ / fileName;
    }
    (void)pelgc::runInsideHeap([&] {
        std::ofstream out(file, std::ios::app | std::ios::binary);
        out << text;
    });
}

void ProcessGlobals::logError(const char* format, ...) {
    char line[kTraceLineBytes];
    va_list arguments;
    va_start(arguments, format);
    (void)std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    std::lock_guard<std::mutex> lock(errorLogMutex_);
    if (!errorEcho) return;
    std::fputs(line, stderr);
    std::fflush(stderr);
}

bool ProcessGlobals::isTraceSuppressed() const {
    if (traceSuppressed) return true;
    vexcore::VmCore* core = vexcore::VmCore::getActiveCore();
    if (core == nullptr || core->hostExtension() == nullptr) return false;
    const CorePlayer* player = EngineHost::of(*core).player();
    return player != nullptr && !player->isMaster();
}

}  // namespace lumio
