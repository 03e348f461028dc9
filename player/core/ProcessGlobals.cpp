#include "player/core/ProcessGlobals.h"

#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/gc/EnterFrame.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/core/PlayerInstanceList.h"

namespace lumio {

namespace {

constexpr size_t kTraceLineBytes = 2048;

}  // namespace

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
    std::filesystem::path file;
    {
        std::lock_guard<std::mutex> lock(logDirectoryMutex_);
        if (logDirectory_.empty()) return;
        file = logDirectory_ / traceFileName(category);
    }
    char line[kTraceLineBytes];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut at the buffer's end.
    (void)std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // Written like any thread's heap entry: refused while the heap refuses entries.
    (void)pelgc::runInsideHeap([&] {
        std::ofstream out(file, std::ios::app | std::ios::binary);
        out << line;
    });
}

}  // namespace lumio
