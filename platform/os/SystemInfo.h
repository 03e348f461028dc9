#pragma once

namespace platform {

// The page size of the engine's heap: 4096 once the platform start-up initialiser has run (before main),
// 0 before.
[[nodiscard]] int pageSize();

// The number of processors, cached after the first call; at least 1.
[[nodiscard]] int cpuCount();

// The processor count from what the system reported (0 or a failure, reported as a negative value, count as 1).
[[nodiscard]] int processorCountFrom(long reported);

// CPU time of the process (user and system) in seconds, divided among the processors; 0 when the query fails.
[[nodiscard]] double processCpuTimePerCore();

}  // namespace platform
