/*
 * Class-level new and delete route the object's memory through systemAlloc and systemFree, which
 * must stay a matched pair.
 */
#include "base/records/LeakReportFile.h"

#include "platform/gc/SystemAlloc.h"

namespace lumio {

LeakReportFile::~LeakReportFile() {
    if (file != nullptr) std::fclose(file);
}

void* LeakReportFile::operator new(std::size_t size) { return pelgc::systemAlloc(size); }

void LeakReportFile::operator delete(void* memory) { pelgc::systemFree(memory); }

}  // namespace lumio
