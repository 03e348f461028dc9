#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "platform/gc/RCObject.h"
#include "tests/platform/gc/DeathCount.h"
#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/AtomTable.h"

namespace vexcore::testing {

// A plain counted collected object that stands in for a script object where only identity, the
// reference count and survival matter.
class CountedThing final : public pelgc::RCObject {
public:
    explicit CountedThing(int* deaths = nullptr) : deaths_(deaths) {}
    ~CountedThing() override { pelgc::testing::countDeath(deaths_); }

private:
    int* deaths_;
};

// A core, and one table on the test's own memory that the test initialises as it needs. The test
// object lives where the collector does not look, so a root over the table keeps its pairs reachable.
class AtomTableTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        tableRoot_.reset(new pelgc::GCRoot(&gc(), &table, sizeof(table)));
    }
    void TearDown() override {
        table.destroy();
        tableRoot_.reset();
        CoreTest::TearDown();
    }

    [[nodiscard]] Atom name(const char* text) { return stringAtom(core().internStringLatin1(text)); }
    [[nodiscard]] static Atom integer(int64_t value) { return integerAtom(value); }
    [[nodiscard]] Atom object(int* deaths = nullptr) { return pointerAtom(new (&gc()) CountedThing(deaths), kObjectTag); }
    [[nodiscard]] static uint32_t countOf(Atom counted) {
        return static_cast<pelgc::RCObject*>(atomPointer(counted))->count();
    }
    // The keys in enumeration order.
    [[nodiscard]] std::vector<Atom> enumerate() {
        std::vector<Atom> keys;
        for (int32_t i = table.nextIndex(0); i != 0; i = table.nextIndex(i)) keys.push_back(table.keyAt(i));
        return keys;
    }

    AtomTable table;
    std::unique_ptr<pelgc::GCRoot> tableRoot_;
};

}  // namespace vexcore::testing
