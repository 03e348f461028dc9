#pragma once

#include <cstdint>
#include <vector>

namespace vexcore {

class ScriptObject;

// Finds the long runs of holes of an array that a walk over its indices (join, indexOf, lastIndexOf)
// may pass in one step.
//
// An index read of an array finds a value only at a filled dense slot or at an index key of the
// dynamic table of the array or of an object on its delegate chain; every other index reads
// undefined. When the array and every delegate are plain arrays or plain objects (no kind with index
// reads of its own) and the array is dynamic (a sealed one throws on a hole), the indices that may
// hold a value are collected and sorted, and the stretch before the next of them is a run of holes.
//
// A collection reads every dense slot and table entry of the chain, so the walk first reads as many
// indices one by one as a collection costs: a walk that ends early never pays for one, and no walk
// costs more than twice what reading every index would. Script run by the walk (an element's
// conversion to text) may store into the array or its delegates; the walk reports that with
// scriptMayHaveRun, and the indices are collected again on the same terms before a run is passed.
class ArrayHoleRuns {
public:
    // Runs shorter than this are read index by index.
    static constexpr uint32_t kShortestRun = 64;

    // Runs below limit in array; none when the chain does not allow passing them.
    ArrayHoleRuns(ScriptObject* array, uint32_t limit);

    // The number of holes from index on (up to limit) when they make a run to pass, else 0 (the walk
    // reads the index itself).
    [[nodiscard]] uint32_t runAt(uint32_t index);
    // The number of holes from index down (to 0) when they make a run to pass, else 0.
    [[nodiscard]] uint32_t runEndingAt(uint32_t index);
    void scriptMayHaveRun() { stale_ = true; }

private:
    // Whether the array and its delegates allow passing runs.
    [[nodiscard]] bool chainIsPlain() const;
    // The dense slots and table words a collection reads.
    [[nodiscard]] uint64_t collectionCost() const;
    // Whether fresh indices are at hand: collects them once the walk has read as many indices one by
    // one as the collection costs.
    [[nodiscard]] bool ready();
    void collect();
    [[nodiscard]] uint32_t collectedRunAt(uint32_t index) const;

    ScriptObject* array_;
    uint32_t limit_;
    bool applies_ = false;
    bool stale_ = true;
    uint64_t cost_ = 0;
    uint64_t walked_ = 0;
    // The indices that may hold a value, sorted.
    std::vector<uint32_t> filled_;
};

}  // namespace vexcore
