#include "vm/builtins/ArrayHoleRuns.h"

#include <algorithm>
#include <typeinfo>

#include "vm/builtins/ArrayObject.h"
#include "vm/core/AtomTable.h"
#include "vm/core/AtomTablePairs.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

// Objects whose index reads are exactly their dense slots (arrays) and their dynamic table.
bool readsIndicesPlainly(const ScriptObject* object) {
    return typeid(*object) == typeid(ArrayObject) || typeid(*object) == typeid(ScriptObject);
}

// Adds the index keys below limit of a dynamic table (entries marked not enumerable included: they
// read all the same).
void addTableIndices(const AtomTable& table, uint32_t limit, std::vector<uint32_t>& out) {
    if (!table.isInitialized()) return;
    const Atom* words = table.pairs()->words();
    const Atom mask = table.hasFlag(AtomTable::kEnumerabilityInKeys) ? ~Atom{1} : ~Atom{0};
    for (uint32_t word = 0; word < table.atomWords(); word += 2) {
        const Atom key = words[word] & mask;
        if (key == kNoAtom || key == AtomTable::kDeletedKey) continue;
        uint32_t index = 0;
        if (isIntegerAtom(key)) {
            const int64_t value = atomIntegerValue(key);
            if (value < 0 || value >= limit) continue;
            index = static_cast<uint32_t>(value);
        } else if (!isStringAtom(key) || !atomString(key)->parseIndex(index) || index >= limit) {
            continue;
        }
        out.push_back(index);
    }
}

}  // namespace

ArrayHoleRuns::ArrayHoleRuns(ScriptObject* array, uint32_t limit) : array_(array), limit_(limit) {
    applies_ = limit > kShortestRun && chainIsPlain();
    if (applies_) cost_ = collectionCost();
}

bool ArrayHoleRuns::chainIsPlain() const {
    if (array_ == nullptr || typeid(*array_) != typeid(ArrayObject) || !array_->isDynamic()) return false;
    for (const ScriptObject* object = array_; object != nullptr; object = object->delegate()) {
        if (!readsIndicesPlainly(object)) return false;
    }
    return true;
}

uint64_t ArrayHoleRuns::collectionCost() const {
    uint64_t cost = 0;
    for (ScriptObject* object = array_; object != nullptr; object = object->delegate()) {
        if (const ArrayObject* array = object->asArray(); array != nullptr && array->isDenseMode()) {
            cost += array->denseCount();
        }
        if (const AtomTable* table = object->existingTable()) cost += table->atomWords();
    }
    return cost;
}

bool ArrayHoleRuns::ready() {
    if (!applies_) return false;
    if (!stale_) return true;
    if (walked_ < cost_) {
        ++walked_;
        return false;
    }
    // Script may have changed the chain as well as the elements.
    applies_ = chainIsPlain();
    if (applies_) collect();
    return applies_;
}

void ArrayHoleRuns::collect() {
    filled_.clear();
    for (ScriptObject* object = array_; object != nullptr; object = object->delegate()) {
        if (ArrayObject* array = object->asArray(); array != nullptr && array->isDenseMode()) {
            const auto start = static_cast<uint32_t>(array->denseStart());
            for (uint32_t slot = 0; slot < array->denseCount() && start + slot < limit_; ++slot) {
                if (array->hasUintProperty(start + slot)) filled_.push_back(start + slot);
            }
        }
        if (const AtomTable* table = object->existingTable()) addTableIndices(*table, limit_, filled_);
    }
    std::sort(filled_.begin(), filled_.end());
    filled_.erase(std::unique(filled_.begin(), filled_.end()), filled_.end());
    cost_ = collectionCost();
    walked_ = 0;
    stale_ = false;
}

uint32_t ArrayHoleRuns::collectedRunAt(uint32_t index) const {
    const auto next = std::lower_bound(filled_.begin(), filled_.end(), index);
    const uint32_t run = (next != filled_.end() ? *next : limit_) - index;
    return run >= kShortestRun ? run : 0;
}

uint32_t ArrayHoleRuns::runAt(uint32_t index) { return ready() ? collectedRunAt(index) : 0; }

uint32_t ArrayHoleRuns::runEndingAt(uint32_t index) {
    if (index >= limit_ || !ready()) return 0;
    const auto after = std::upper_bound(filled_.begin(), filled_.end(), index);
    const uint32_t run = after != filled_.begin() ? index - *(after - 1) : index + 1;
    return run >= kShortestRun ? run : 0;
}

}  // namespace vexcore
