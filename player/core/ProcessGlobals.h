#pragma once

#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gc/GCConfig.h"
#include "platform/system/CTGlobals.h"
#include "platform/os/SpinLock.h"
#include "player/core/ASyncManager.h"
#include "player/core/ProcessSettings.h"
#include "base/containers/HashTable.h"
#include "base/workers/BackgroundThreadManager.h"

namespace pelgc {
struct GCHeapSettings;
}  // namespace pelgc

namespace lumio {

// Categories of the diagnostic trace files (debugTrace).
enum class TraceCategory : uint8_t {
    playerStats = 0,
    externalVideo = 1,
    playerLifeEvents = 2,
    playerInstances = 3,
    gpuStats = 4,
    memoryStats = 5,
    reserved6 = 6,
    reserved7 = 7,
    instantBack = 8,
};

// The process globals as the player core sees them: the platform's record plus the services every player
// shares (the message-receiver registry, the frame loop's settings, the timer mode and the diagnostic
// trace files).
class ProcessGlobals : public platform::CTGlobals {
public:
    ProcessGlobals() = default;

    [[nodiscard]] ASyncManager& asyncManager() { return asyncManager_; }

    // ---- Process start -----------------------------------------------------------------------------
    // Once per process, before the first player: the heap-entry lock is set up (once per process), the
    // start time is taken and createMemoryHeap runs with heapSettings. Later calls change nothing.
    void startUp(const pelgc::GCHeapSettings& heapSettings);
    // Only when the runtime owns the memory heap: its players' collectors start at kHeapStartPages, and
    // the process heap is made with heapSettings unless one exists already.
    void createMemoryHeap(const pelgc::GCHeapSettings& heapSettings);
    static constexpr uint32_t kHeapStartPages = 512;
    // The wall-clock time of startUp in whole milliseconds; 0 before it.
    [[nodiscard]] double startTime() const { return startTime_; }

    // ---- Reference count, configuration and logs -------------------------------------------------
    // Every player holds a reference while it lives. The first reference (again after the last one
    // went) initialises the globals: local security enforcement goes on unless it is fixed, and when a
    // configuration directory is set the configuration returns to its defaults and the files are read:
    // the debug file "zq.cfg" (when readDebugConfiguration or the trace override is set; from the
    // application's directory, then from the user's, whose lines win) followed by the trace logs'
    // preparation, then the administrator's "zqs.cfg" and the device maker's "oem.cfg" (from the
    // application's directory only: a user's file must not lift an administrator's restrictions).
    // The last release tears the process services down: the loaded extensions, the message receivers
    // still registered (closed and deleted where they may be) and the background worker pool, once no
    // player's background job is left. Both run under the globals' own lock.
    void addRef();
    void release();
    [[nodiscard]] int32_t referenceCount() const;
    void setConfigurationDirectories(std::filesystem::path application, std::filesystem::path user);
    // The configuration of a player's collector: deferred reference counting, marking checks and the
    // non-incremental mode as the collector's start settings say; their heap setting, when set, as the
    // initial size.
    [[nodiscard]] pelgc::GCConfig collectorConfiguration();
    // Each first reference that found a configuration directory counts one reading.
    [[nodiscard]] int32_t configurationReadings() const { return configurationReadings_; }
    // Set by the embedding; 0 after construction. The trace override sends standard error to
    // traceLogPath (else the log directory's trace log) in append mode and makes the debug file's
    // "TraceOutputFileEnable" lines be ignored; the name override ignores its "TraceOutputFileName".
    int32_t traceOverride = 0;
    int32_t traceNameOverride = 0;
    std::filesystem::path traceLogPath;
    // Whether standard error went to the trace log.
    [[nodiscard]] bool traceRedirected() const { return traceRedirected_; }
    // The trace log's name in the log directory.
    [[nodiscard]] std::string traceLogName() const;
    // The runtime made the process heap (the embedding sets it): the leak report may tear it down.
    bool ownsMemoryHeap = false;
    // At process end, with "EnableLeakFile" and a process heap: "leaks.txt" of the log directory is
    // recreated and, when the runtime owns the heap, the heap is torn down and the file receives
    // "Leaked bytes: " and the count of bytes still allocated.
    void shutdown();

    // The runtime configuration's values (set before players are made).
    [[nodiscard]] ProcessSettings& settings() { return settings_; }
    [[nodiscard]] const ProcessSettings& settings() const { return settings_; }

    // ---- Policies fed by the configuration -------------------------------------------------------------
    // A switch of the settings that disables a feature (upload, download, full screen, interactive full
    // screen, device font enumeration), except for a caller in the application sandbox or privileged.
    [[nodiscard]] bool isDisabled(bool ProcessSettings::*policySwitch, bool privilegedCaller) const {
        return !privilegedCaller && settings_.*policySwitch;
    }
    // Whether a host may upload or download (uploadDomains or downloadDomains); a null host may not.
    [[nodiscard]] bool isDomainEnabled(std::vector<std::string> ProcessSettings::*domains, const char* host) const;
    // 3 when a local path is trusted by the administrator's paths (or, when allowed, the user's), else 0.
    [[nodiscard]] int32_t localTrust(std::string_view path) const;
    void addTrustedPath(std::string path, bool userPath);
    // The event or timer jitter (microseconds) for content from host (null: no context): 0 when the host
    // is exempt by a pattern of jitterExemptDomains.
    [[nodiscard]] uint32_t eventJitterFor(const char* host) const;
    [[nodiscard]] uint32_t timerJitterFor(const char* host) const;
    // The heap's memory status: 3 (abort) is remembered.
    void onMemoryStatus(int32_t status);
    [[nodiscard]] bool memoryAbortSeen() const { return memoryAbortSeen_; }
    // The background worker pool, made on first use with one worker per processor (again after the
    // last player went); reservations are serialised by the pool lock.
    [[nodiscard]] BackgroundThreadManager& workerPool();

    // The process timer mode: 1 when some running player has a positive first timer counter, else 2 when
    // one has a positive second counter, else 0. It is handed to the platform's hook, which does nothing
    // on this platform.
    void updateTimerMode();
    [[nodiscard]] int32_t timerMode() const { return timerMode_; }

    // The trace mask is the configuration's "EnableFileLogging" with bit 8 cleared: category 8 is never
    // traced from configuration.
    [[nodiscard]] bool isTracing(TraceCategory category) const {
        const auto mask = static_cast<uint32_t>(settings_.fileLogging) & ~(uint32_t{1} << 8);
        return (mask >> static_cast<uint32_t>(category)) & 1u;
    }
    // Where the log files go (the "Logs" folder of the documents directory, set by the embedding);
    // nothing is written while it is empty.
    void setLogDirectory(const std::filesystem::path& directory);
    // The log directory, made when first asked for after it was set; none when unset or when it cannot be
    // made.
    [[nodiscard]] std::optional<std::filesystem::path> logDirectory();
    // Writes text to a file of the log directory: recreateFile truncates (or creates) the file even for
    // an empty text, otherwise the text is appended and an empty text writes nothing. False when nothing
    // was written or the write failed.
    bool writeLogFile(const char* fileName, std::string_view text, bool recreateFile);
    // Appends a formatted line (cut at 2048 bytes) to the category's file when the category is traced.
    void debugTrace(TraceCategory category, const char* format, ...) __attribute__((format(printf, 3, 4), nonnull(3)));
    [[nodiscard]] static const char* traceFileName(TraceCategory category);
    // Appends text to a file of the log directory (writeLogFile), entering the heap like any thread:
    // refused while the heap refuses entries.
    void appendToLogFile(const char* fileName, std::string_view text);

    // The input modes the platform player last reported (bit 0 touch points, bit 1 gestures); bit 1 is
    // also the process gesture flag, set while content asks for gestures.
    uint32_t inputModes = 0;
    static constexpr uint32_t kGestureFlag = 2;
    // The debug configuration ("zq.cfg") is read, and each player's action manager gets its thread.
    bool readDebugConfiguration = false;
    // The runtime permits debugging: the debugger's settings get their defaults (set by the embedding).
    bool debuggingPermitted = false;
    // The platform touch service reports touch support.
    bool touchSupported = false;
    // A pointer press went past the view's refusals and its release is still due (text fields and
    // focus changes read it).
    bool globalPointerPressed = false;

    // ---- Native extensions ---------------------------------------------------------------------------
    // Takes the table of the loaded extensions when none is kept yet; it goes with the globals, after
    // the last player.
    void setExtensionTable(std::unique_ptr<HashTable> table) {
        if (loadedExtensions_ == nullptr) loadedExtensions_ = std::move(table);
    }
    [[nodiscard]] HashTable* extensionTable() const { return loadedExtensions_.get(); }

    // ---- Error log and trace output ------------------------------------------------------------------
    // Error log lines are also written to the standard error stream.
    bool errorEcho = false;
    // Trace lines are not handed to the host.
    bool traceSuppressed = false;
    // Formats an error log line; with errorEcho it goes to the standard error stream at once. Lines of
    // several threads never interleave.
    void logError(const char* format, ...) __attribute__((format(printf, 2, 3), nonnull(2)));
    // True when traceSuppressed is set or the calling thread runs the VM of a player that is not the
    // master player (a worker's or a secondary player's).
    [[nodiscard]] bool isTraceSuppressed() const;

private:
    void initialise();
    void teardown();
    void loadConfiguration();
    void prepareTraceLogs();

    ASyncManager asyncManager_;
    std::once_flag startedUp_;
    double startTime_ = 0;
    mutable std::mutex referenceMutex_;
    int32_t referenceCount_ = 0;
    int32_t configurationReadings_ = 0;
    std::filesystem::path applicationConfigurationDirectory_;
    std::filesystem::path userConfigurationDirectory_;
    bool traceRedirected_ = false;
    platform::SpinLock poolLock_;
    std::mutex workerPoolMutex_;
    std::unique_ptr<BackgroundThreadManager> workerPool_;
    ProcessSettings settings_;
    std::vector<std::string> trustedPaths_;
    std::vector<std::string> userTrustedPaths_;
    bool memoryAbortSeen_ = false;
    std::mutex timerModeMutex_;
    int32_t timerMode_ = 0;
    std::mutex logDirectoryMutex_;
    std::mutex errorLogMutex_;
    std::filesystem::path logDirectory_;
    // Whether logDirectory_ has been made (or found) since it was set.
    bool logDirectoryMade_ = false;
    std::unique_ptr<HashTable> loadedExtensions_;
};

}  // namespace lumio
