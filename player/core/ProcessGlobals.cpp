/*
 * Keeps the state and services that the players of one process share, and ties their life to a
 * reference count. The first addRef sets local security enforcement and, when a configuration
 * directory is set, reads the configuration files into settings_; the last release takes the
 * shared services down again. The policy, jitter and tracing queries then answer from settings_,
 * so they follow whatever the last reading left there. Log text passes through writeLogFile, which
 * gets its folder from logDirectory. startUp comes before the first player and shutdown at process
 * end, both outside the count. Separate mutexes guard the count, worker pool, timer mode, log
 * directory and error output.
 */
#include "player/core/ProcessGlobals.h"

#include <cstdio>
#include <thread>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/Clocks.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/core/HostPatterns.h"
#include "player/core/CorePlayer.h"
#include "player/core/EngineHost.h"
#include "player/core/PlayerInstanceList.h"
#include "player/core/RuntimeConfiguration.h"
#include "vm/core/VmCore.h"

namespace lumio {

namespace {

// Includes the terminating zero, so a formatted line keeps at most 2047 characters: a text of 3000
// loses its last 953.
constexpr size_t kTraceLineBytes = 2048;
constexpr const char* kDefaultTraceLogName = "lumiolog.txt";
constexpr const char* kPolicyFileLogName = "policyfiles.txt";
constexpr const char* kLeakReportName = "leaks.txt";

}  // namespace

void ProcessGlobals::startUp(const pelgc::GCHeapSettings& heapSettings) {
    // Threads that arrive during the first call wait until it has finished, so none goes on with a
    // half-made heap.
    std::call_once(startedUp_, [&] {
        pelgc::GCHeap::initInstanceLock();
        startTime_ = platform::dateNowMillis();
        createMemoryHeap(heapSettings);
    });
}

void ProcessGlobals::createMemoryHeap(const pelgc::GCHeapSettings& heapSettings) {
    if (!ownsMemoryHeap) return;
    // Set even when a process heap already exists, because it concerns the players' collectors,
    // which read it through collectorConfiguration.
    gcInitialSettings().heapSetting = kHeapStartPages;
    if (pelgc::GCHeap::instance() != nullptr) return;
    (void)pelgc::GCHeap::init(heapSettings);
}

void ProcessGlobals::addRef() {
    std::lock_guard<std::mutex> lock(referenceMutex_);
    // Runs under the lock and before the count rises: a second player's thread waits until the
    // configuration is read, and if initialise throws, the count stays 0 and the next addRef tries
    // again.
    if (referenceCount_ == 0) initialise();
    ++referenceCount_;
}

void ProcessGlobals::release() {
    std::lock_guard<std::mutex> lock(referenceMutex_);
    // The first test keeps a surplus release from taking the count below 0. With two players the
    // count goes 2, 1, 0, and only the step from 1 to 0 tears down.
    if (referenceCount_ > 0 && --referenceCount_ == 0) teardown();
}

int32_t ProcessGlobals::referenceCount() const {
    std::lock_guard<std::mutex> lock(referenceMutex_);
    return referenceCount_;
}

// Only stores the paths. They take effect at the next first reference, so a change made while
// players hold references waits until the count has returned to 0.
void ProcessGlobals::setConfigurationDirectories(std::filesystem::path application, std::filesystem::path user) {
    std::lock_guard<std::mutex> lock(referenceMutex_);
    applicationConfigurationDirectory_ = std::move(application);
    userConfigurationDirectory_ = std::move(user);
}

void ProcessGlobals::initialise() {
    LocalSecurityEnforcement& enforcement = localSecurityEnforcement();
    enforcement.initialised = true;
    if (!enforcement.fixed) enforcement.enforcementOn = true;
    // With both directories unset, settings_ is left alone and keeps the values the embedding put
    // there through settings().
    if (!applicationConfigurationDirectory_.empty() || !userConfigurationDirectory_.empty()) loadConfiguration();
}

void ProcessGlobals::teardown() {
    // The process services go with the last player, in the order they depend on each other: the
    // extensions, the message receivers still registered, the background workers (their threads
    // end) once no background job (a texture parse on a thread of its own) can still hand them work.
    // A later first reference finds them made anew on use.
    loadedExtensions_.reset();
    asyncManager_.closeAll();
    asyncManager_.serve(nullptr);
    // The wait comes before workerPoolMutex_ is taken: a job that still calls workerPool() needs
    // that mutex and could otherwise never end.
    asyncManager_.waitForAllBackgroundJobs();
    {
        std::lock_guard<std::mutex> lock(workerPoolMutex_);
        workerPool_.reset();
    }
    localSecurityEnforcement() = {};
}

void ProcessGlobals::loadConfiguration() {
    ++configurationReadings_;
    // Starts from the defaults so that no value of an earlier reading survives a line since
    // removed from the files. The paths given to addTrustedPath are kept outside settings_ and
    // stay.
    settings_ = ProcessSettings{};
    resetStartSettings();
    pelgc::GCHeap* heap = pelgc::GCHeap::instance();
    ConfigurationTarget target{settings_,           vmCoreInitialSettings(),
                               gcInitialSettings(), heap != nullptr ? &heap->settings() : nullptr,
                               traceOverride != 0,  traceNameOverride != 0};
    if (readDebugConfiguration || traceOverride != 0) {
        (void)lumio::readDebugConfiguration(target, applicationConfigurationDirectory_);
        (void)lumio::readDebugConfiguration(target, userConfigurationDirectory_);
        // Waits for both debug files, since either may name the log or switch it on.
        prepareTraceLogs();
    }
    (void)readAdminConfiguration(target, applicationConfigurationDirectory_);
    (void)readOemConfiguration(target, applicationConfigurationDirectory_);
}

pelgc::GCConfig ProcessGlobals::collectorConfiguration() {
    const GCInitialSettings& start = gcInitialSettings();
    pelgc::GCConfig config;
    // A heap setting of 0 means unset and leaves GCConfig's own initial size; 512 gives 512
    // initial pages.
    if (start.heapSetting != 0) config.initialPages = start.heapSetting;
    config.referenceCounting = start.referenceCounting;
    // Validation can switch marking checks on but never off, so a GCConfig that verifies by
    // default goes on doing so.
    config.verifyMarking = config.verifyMarking || start.validation;
    if (!start.incremental) config.mode = pelgc::GCConfig::kNonIncremental;
    return config;
}

std::string ProcessGlobals::traceLogName() const {
    return settings_.traceOutputFileName.empty() ? kDefaultTraceLogName : settings_.traceOutputFileName;
}

void ProcessGlobals::prepareTraceLogs() {
    // The override chooses the path and the open mode, but one of these two settings must still be
    // on for standard error to move.
    if (settings_.errorReportingEnabled || settings_.traceOutputFileEnabled != 0) {
        std::optional<std::filesystem::path> target;
        if (traceOverride != 0 && !traceLogPath.empty()) {
            std::error_code ignored;
            // A failure here needs no handling of its own: the reopening below then fails too, and
            // traceRedirected_ stays false.
            std::filesystem::create_directories(traceLogPath.parent_path(), ignored);
            target = traceLogPath;
        } else if (std::optional<std::filesystem::path> directory = logDirectory()) {
            target = *directory / traceLogName();
        }
        // With the override the log is continued; otherwise each start begins it anew.
        if (target) traceRedirected_ = std::freopen(target->c_str(), traceOverride != 0 ? "a" : "w", stderr) != nullptr;
    }
    if (settings_.policyFileLog && !settings_.policyFileLogAppend) (void)writeLogFile(kPolicyFileLogName, {}, true);
}

void ProcessGlobals::shutdown() {
    // The report is the only reason to tear down a heap the process is about to drop anyway.
    if (!settings_.leakFileEnabled || pelgc::GCHeap::instance() == nullptr) return;
    std::optional<std::filesystem::path> directory = logDirectory();
    std::FILE* report = directory ? std::fopen((*directory / kLeakReportName).c_str(), "w") : nullptr;
    // The heap is torn down even if the report could not be opened. When the embedding owns the
    // heap, the report is left empty.
    if (ownsMemoryHeap) {
        const size_t leaked = pelgc::GCHeap::destroy();
        if (report != nullptr) std::fprintf(report, "Leaked bytes: %zu", leaked);
    }
    if (report != nullptr) std::fclose(report);
}

namespace {

uint32_t jitterFor(int32_t setting, const std::vector<std::string>& exemptions, const char* host) {
    // Catches negative settings before the cast, which would turn -1 into 4294967295 microseconds.
    if (setting <= 0) return 0;
    // Content without a host cannot match an exemption and gets the full jitter: with a setting of
    // 200, an exempt host yields 0 and a null host 200.
    if (host != nullptr) {
        for (const std::string& pattern : exemptions) {
            if (matchesJitterExemption(pattern, host)) return 0;
        }
    }
    return static_cast<uint32_t>(setting);
}

}  // namespace

// The member pointer picks the list, so one method serves both uploads and downloads.
bool ProcessGlobals::isDomainEnabled(std::vector<std::string> ProcessSettings::*domains, const char* host) const {
    return host != nullptr && isListedHost(settings_.*domains, host);
}

int32_t ProcessGlobals::localTrust(std::string_view path) const {
    constexpr int32_t kTrusted = 3;
    if (isUnderTrustedPath(trustedPaths_, path)) return kTrusted;
    // User paths count only while the setting allows them; a path found only among them yields 0
    // otherwise.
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
    // Once set, the flag stays set for the rest of the process; teardown does not clear it.
    if (status == kAbortStatus) memoryAbortSeen_ = true;
}

BackgroundThreadManager& ProcessGlobals::workerPool() {
    // Covers creation and lookup, not use: the returned reference is good until teardown drops the
    // pool, so callers need a player's reference to be held meanwhile.
    std::lock_guard<std::mutex> lock(workerPoolMutex_);
    if (workerPool_ == nullptr) {
        workerPool_ = std::make_unique<BackgroundThreadManager>(poolLock_, static_cast<int>(std::thread::hardware_concurrency()));
    }
    return *workerPool_;
}

void ProcessGlobals::updateTimerMode() {
    auto choose = [&] {
        if (PlayerInstanceList::anyActiveWithCounterA()) return 1;
        return PlayerInstanceList::anyActiveWithCounterB() ? 2 : 0;
    };
    if (platform::PlatformCriticalSection* lock = lockA()) {
        platform::CriticalSectionLock held(*lock);
        // The players are counted under the same lock as the store, so a slower thread cannot
        // overwrite a newer mode with one worked out earlier.
        timerMode_ = choose();
    } else {
        // Before start and after stop there is no lockA, yet players may still end on several threads
        // (a worker's player closing beside its parent's): the record's own lock serialises them then.
        std::lock_guard<std::mutex> held(timerModeMutex_);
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
    // Reached only by a value outside the enumeration, such as a cast 9. The switch has no
    // default, which lets the compiler warn about a category added without a name.
    return "reserved";
}

void ProcessGlobals::setLogDirectory(const std::filesystem::path& directory) {
    std::lock_guard<std::mutex> lock(logDirectoryMutex_);
    logDirectory_ = directory;
    // Makes the next logDirectory() create and check the folder again, even if the same path was
    // set.
    logDirectoryMade_ = false;
}

std::optional<std::filesystem::path> ProcessGlobals::logDirectory() {
    std::lock_guard<std::mutex> lock(logDirectoryMutex_);
    if (logDirectory_.empty()) return std::nullopt;
    // Made once: a trace line per frame must not ask the file system each time.
    if (!logDirectoryMade_) {
        std::error_code error;
        std::filesystem::create_directories(logDirectory_, error);
        // A failure is not remembered, so a later call tries again, for instance once the disk is
        // writable.
        if (error || !std::filesystem::is_directory(logDirectory_, error)) return std::nullopt;
        logDirectoryMade_ = true;
    }
    return logDirectory_;
}

bool ProcessGlobals::writeLogFile(const char* fileName, std::string_view text, bool recreateFile) {
    if (!recreateFile && text.empty()) return false;
    std::optional<std::filesystem::path> directory = logDirectory();
    if (!directory) return false;
    std::FILE* file = std::fopen((*directory / fileName).c_str(), recreateFile ? "wb" : "ab");
    if (file == nullptr) return false;
    // An empty text (a log begun anew) has no bytes to hand to the C library, only the file to make.
    const bool written = text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing comes first in the expression so that the file is closed even after a short write.
    // Buffered bytes may fail to reach the disk only at this point, hence the check of its result.
    return std::fclose(file) == 0 && written;
}

void ProcessGlobals::debugTrace(TraceCategory category, const char* format, ...) {
    // Tested before any formatting, so a category that is not traced costs just the mask test.
    if (!isTracing(category)) return;
    char line[kTraceLineBytes];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut at the buffer's end.
    (void)std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    appendToLogFile(traceFileName(category), line);
}

// Drops both the write's result and a refusal by the heap; a caller that must know the outcome
// uses writeLogFile.
void ProcessGlobals::appendToLogFile(const char* fileName, std::string_view text) {
    (void)pelgc::runInsideHeap([&] { (void)writeLogFile(fileName, text, false); });
}

void ProcessGlobals::logError(const char* format, ...) {
    char line[kTraceLineBytes];
    va_list arguments;
    va_start(arguments, format);
    (void)std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // Taken after formatting, so threads wait for each other only during output. If
    // prepareTraceLogs redirected standard error, the line lands in the trace log.
    std::lock_guard<std::mutex> lock(errorLogMutex_);
    if (!errorEcho) return;
    std::fputs(line, stderr);
    std::fflush(stderr);
}

bool ProcessGlobals::isTraceSuppressed() const {
    if (traceSuppressed) return true;
    vexcore::VmCore* core = vexcore::VmCore::getActiveCore();
    // A thread that runs no VM, or one whose core has no host extension, belongs to no player
    // here, so its traces are let through.
    if (core == nullptr || core->hostExtension() == nullptr) return false;
    const CorePlayer* player = EngineHost::of(*core).player();
    return player != nullptr && !player->isMaster();
}

}  // namespace lumio
