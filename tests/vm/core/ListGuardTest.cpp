/*
 * Checks that a list's storage block records its length XORed with a cookie, and that a block
 * whose guard disagrees with the length in the list's header ends the process. The first two tests
 * read the guard directly as lists grow, resize and release. The death tests alter a guard or the
 * header length, use a released list, or ask for entries past the end, and match the abort
 * message. An EXPECT_DEATH statement runs in a child process, so the parent still holds an altered
 * value, and the tests put it back before the list is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/vm/core/ListTestSupport.h"
#include "vm/core/AtomValueList.h"
#include "vm/core/DataList.h"
#include "vm/core/GCList.h"
#include "vm/core/RCList.h"
#include "vm/core/UnmanagedPointerList.h"

namespace vexcore {
namespace {

using testing::intAtom;
using ListGuardTest = testing::ListTest;
using ListGuardDeathTest = testing::ListTest;

constexpr const char* kGuardMismatch = "List length guard mismatch";
constexpr const char* kOutOfRange = "List index or range outside the entries in use";

TEST_F(ListGuardTest, TheGuardFollowsTheLengthAndAGivenUpBlockRecordsLengthZero) {
    AtomValueList list(gc(), 4);
    EXPECT_EQ(existingListCookie(), listCookie()) << "the length checks read the cookie the guards are made from";
    // An empty list stores 0 ^ cookie, which is the cookie itself.
    EXPECT_EQ(list.storage()->lengthGuard, listCookie());
    for (int i = 0; i < 4; ++i) list.add(intAtom(i));
    EXPECT_EQ(list.storage()->lengthGuard, 4u ^ listCookie());
    // Saved before the fifth add, which outgrows the capacity of 4 and moves the entries to a new
    // block.
    const auto* old = list.storage();
    list.add(intAtom(4));
    EXPECT_EQ(old->lengthGuard, listCookie());
    EXPECT_EQ(list.storage()->lengthGuard, 5u ^ listCookie());

    DataList<int32_t> numbers(gc(), 0);
    numbers.resize(3);
    EXPECT_EQ(numbers.storage()->lengthGuard, 3u ^ listCookie());
}

TEST_F(ListGuardTest, ReleaseGivesTheStorageUp) {
    GCList<void> list(gc(), 0);
    list.add(block());
    // Saved first because storage() answers null after the release; the block itself is left to
    // the collector, so its guard and entries can still be read.
    const auto* storage = list.storage();
    list.release();
    EXPECT_EQ(list.storage(), nullptr);
    EXPECT_EQ(storage->lengthGuard, listCookie());
    EXPECT_EQ(storage->entries()[0], nullptr) << "release drops every entry";

    RCList<testing::Counted> counted(gc(), 0);
    EXPECT_FALSE(counted.isReleased());
    counted.release();
    EXPECT_TRUE(counted.isReleased());

    UnmanagedPointerList<int*> raw(nullptr, 0);
    raw.release();
    EXPECT_TRUE(raw.isReleased());
}

// Every operation that reads the length checks the guard first.
TEST_F(ListGuardDeathTest, AnOverwrittenGuardStopsTheNextOperation) {
    // The arguments are in range for a list of two entries, so only the guard can stop these
    // calls.
    const std::vector<std::pair<std::string, std::function<void(AtomValueList&)>>> operations = {
        {"length", [](AtomValueList& l) { (void)l.length(); }},
        {"add", [](AtomValueList& l) { l.add(intAtom(1)); }},
        {"insert", [](AtomValueList& l) { l.insert(0, intAtom(1)); }},
        {"removeAt", [](AtomValueList& l) { (void)l.removeAt(0); }},
        {"removeLast", [](AtomValueList& l) { (void)l.removeLast(); }},
        {"splice", [](AtomValueList& l) { l.splice(0, 1, 1, nullptr); }},
        {"resize", [](AtomValueList& l) { l.resize(1); }},
        {"reserveExact", [](AtomValueList& l) { l.reserveExact(9); }},
        {"ensureCapacity", [](AtomValueList& l) { l.ensureCapacity(100); }},
        {"reverse", [](AtomValueList& l) { l.reverse(); }},
        {"clear", [](AtomValueList& l) { l.clear(); }},
        {"release", [](AtomValueList& l) { l.release(); }},
    };
    for (const auto& [name, operation] : operations) {
        AtomValueList list(gc(), 0);
        list.add(intAtom(1));
        list.add(intAtom(2));
        // Flips one bit; the same XOR after the death check restores the guard.
        list.storage()->lengthGuard ^= 0x10;
        EXPECT_DEATH(operation(list), kGuardMismatch) << name;
        list.storage()->lengthGuard ^= 0x10;
    }
}

TEST_F(ListGuardDeathTest, AHeaderLengthChangedBehindTheListsBackStopsTheProcess) {
    // The traced header is the storage pointer followed by the length.
    static_assert(sizeof(GCList<void>) == 16);
    GCList<void> list(gc(), 0);
    list.add(block());
    auto* headerLength = reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(&list) + sizeof(void*));
    // Confirms that the computed address, one pointer into the header, holds the length before the
    // test writes through it.
    ASSERT_EQ(*headerLength, 1u);
    *headerLength = 3;
    // The header now says 3 while the block's guard still stands for 1.
    EXPECT_DEATH(list.add(block()), kGuardMismatch);
    *headerLength = 1;
}

TEST_F(ListGuardDeathTest, DataListsCheckTheirGuardsToo) {
    DataList<double> list(gc(), 0);
    list.add(1.0);
    list.storage()->lengthGuard += 1;
    EXPECT_DEATH(list.add(2.0), kGuardMismatch);
    EXPECT_DEATH(list.resize(0), kGuardMismatch);
    list.storage()->lengthGuard -= 1;

    // A source list is checked before it is read.
    DataList<double> source(gc(), 0);
    source.add(3.0);
    source.storage()->lengthGuard += 1;
    // The target's guard was put back above, so the mismatch can only come from the source.
    EXPECT_DEATH(list.spliceFromList(0, 1, 0, source, 0), kGuardMismatch);
    source.storage()->lengthGuard -= 1;
}

TEST_F(ListGuardDeathTest, UseAfterReleaseStopsTheProcess) {
    AtomValueList list(gc(), 0);
    list.release();
    EXPECT_DEATH((void)list.length(), kGuardMismatch);
    EXPECT_DEATH(list.add(intAtom(1)), kGuardMismatch);
}

TEST_F(ListGuardDeathTest, RequestsOutsideTheEntriesInUseStopTheProcess) {
    AtomValueList list(gc(), 0);
    list.add(intAtom(1));
    // With one entry in use, index 1 is already past the end; the splice below asks to delete one
    // entry from there.
    EXPECT_DEATH((void)list.removeAt(1), kOutOfRange);
    EXPECT_DEATH(list.splice(1, 0, 1, nullptr), kOutOfRange);
    EXPECT_DEATH(list.setLength(list.capacity() + 1), kOutOfRange);
    DataList<int32_t> empty(gc(), 0);
    EXPECT_DEATH((void)empty.removeLast(), kOutOfRange);
}

}  // namespace
}  // namespace vexcore
