#pragma once

#include <cstddef>
#include <cstdio>

namespace lumio {

// The file of the leak report written at process end. Destroying it closes the file when open; the
// object itself lives in engine-allocator memory.
class LeakReportFile {
public:
    LeakReportFile() = default;
    virtual ~LeakReportFile();
    LeakReportFile(const LeakReportFile&) = delete;
    LeakReportFile& operator=(const LeakReportFile&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* memory);

    FILE* file = nullptr;
};

}  // namespace lumio
