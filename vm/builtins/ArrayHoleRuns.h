#pragma once

#include <cstdint>
#include <vector>

namespace vexcore {

class ScriptObject;

// Finds the long runs of holes of an array that a walk over its indices (join, indexOf, lastIndexOf)
// may pass in one step.
// An index read of an array finds a value only at a filled dense slot or at an index key of the
// dynamic table of the array or of an object on its delegate chain; every other index reads
// undefined. When the array and every delegate are plain arrays or plain objects (no kind with index
// reads of its own) and the array is dynamic (a sealed one throws on a hole), the indices that may
// hold a value are collected and sorted, and the stretch before the next of them is a run of holes.
//
// Script run by the walk (an element's conversion to text) may store into the array or its
// delegates, so the walk reports that with scriptMayHaveRun; the indices are then collected again
// before the next run is passed, but only for a run at least as long as the collection is large, so
// the collections never cost more than reading the holes one by one would.
class ArrayHoleRuns {
public:
    // Runs shorter than this are read index by index.
    static constexpr uint32_t kShortestRun = 64;

    // Runs below limit in array; none when the chain does not allow passing them.
    ArrayHoleRuns(ScriptObject* array, uint32_t limit);

    // The number of holes from index on (up to limit) when they make a run to pass, else 0.
    [[nodiscard]] uint32_t runAt(uint32_t index);
    // The number of holes from index down (to 0) when they make a run to pass, else 0 (for walks that
    // run no script).
    [[nodiscard]] uint32_t runEndingAt(uint32_t index) const;
    void scriptMayHaveRun() { stale_ = true; }

private:
    // The indices that may hold a value, sorted; false when the chain does not allow passing runs.
    bool collect();
    // The run from index on by the collected indices (0 when shorter than kShortestRun).
    [[nodiscard]] uint32_t collectedRunAt(uint32_t index) const;

    ScriptObject* array_;
    uint32_t limit_;
    bool applies_ = false;
    bool stale_ = false;
    std::vector<uint32_t> filled_;
};

}  // namespace vexcore
