#pragma once

#include <filesystem>

namespace pelgc {
struct GCHeapSettings;
}

namespace platform {

// The memory-heap settings of the runtime configuration files in the configuration directory, applied to
// the given heap settings (the live settings of the running heap), in this order, later lines winning:
//   "zq.cfg"  (debug configuration, read only when asked for): GCStats=<bool> switches heap statistics;
//   "zqs.cfg" (administrator): each GCOption=<heap option> goes to the heap's option parser;
//   "oem.cfg" (device maker): HeapSoftLimit=<MB> and HeapHardLimit=<MB> set the limits (the value modulo
//             4096, times 256 pages); 0 or a negative value keeps the current limit.
// Missing or unreadable files are skipped; unknown keys and rejected values change nothing.
void loadRuntimeConfiguration(const std::filesystem::path& directory, bool readDebugConfiguration,
                              pelgc::GCHeapSettings& heapSettings);

}  // namespace platform
