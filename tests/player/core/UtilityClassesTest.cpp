/*
 * Checks a group of small containers and records, each test standing alone. Much of it concerns
 * ownership: which counts a list holds, when it nulls the pointers registered with it, and what a
 * destructor frees. The rest pins lookup results, button labels and the sizes buffers grow to.
 * Inner scopes end a container's life early so that the effects of its destructor can be checked
 * afterwards.
 */
#include "player/core/ButtonTransitions.h"
#include "base/containers/BackReferencedList.h"
#include "base/containers/OwnedPointerArray.h"
#include "base/containers/SortedIdArray.h"
#include "base/containers/UTF16Buffer.h"
#include "base/records/LeakReportFile.h"
#include "base/records/MetadataWriter.h"
#include "base/records/RenderSurfaceDesc.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace lumio {
namespace {

TEST(HandleListTest, EntriesHoldACountAndClearTheirBackReference) {
    int timeline = 0, other = 0;
    RefCountedBlock* handle = RefCountedBlock::create(&timeline);
    RefCountedBlock* otherHandle = RefCountedBlock::create(&other);
    // These stand for the owner's pointer to its listed target. The list keeps their addresses and
    // writes null through them on removal or destruction, so they must outlive it.
    void* listedAs = &timeline;
    void* otherListedAs = &other;
    {
        HandleList list;
        EXPECT_TRUE(list.add(handle, &listedAs));
        EXPECT_FALSE(list.add(handle, &listedAs));  // one entry per target
        EXPECT_TRUE(list.add(otherHandle, &otherListedAs));
        // One count belongs to this test from create, the other to the list; the refused second
        // add took none.
        EXPECT_EQ(handle->count(), 2);
        EXPECT_EQ(HandleList::targetOf(list.head()), &other);  // pushed at the head
        EXPECT_TRUE(list.remove(&timeline));
        EXPECT_FALSE(list.remove(&timeline));
        EXPECT_EQ(listedAs, nullptr);
        EXPECT_EQ(handle->count(), 1);
        // The target goes first; its handle stays for the holders, which see a null target.
        otherHandle->clearTarget();
        // The entry outlives its target, so code walking the list must expect null here.
        EXPECT_EQ(HandleList::targetOf(list.head()), nullptr);
    }
    EXPECT_EQ(otherListedAs, nullptr);  // clearing the list cleared it too
    EXPECT_EQ(otherHandle->count(), 1);
    // The list has given back its counts, so these releases drop the last ones.
    handle->release();
    otherHandle->release();
}

TEST(ValueListTest, AddRemoveClear) {
    int a = 0, b = 0;
    void* aSlot = &a;
    void* bSlot = &b;
    ValueList list;
    EXPECT_TRUE(list.add(&a, &aSlot));
    EXPECT_TRUE(list.add(&b, &bSlot));
    // A refused duplicate leaves the first registration in place: the remove below still clears
    // aSlot.
    EXPECT_FALSE(list.add(&a, nullptr));
    EXPECT_TRUE(list.remove(&a));
    EXPECT_EQ(aSlot, nullptr);
    EXPECT_EQ(bSlot, &b);
    list.clear();
    EXPECT_EQ(bSlot, nullptr);
    EXPECT_EQ(list.head(), nullptr);
}

TEST(UTF16BufferTest, SetCopiesAndTerminates) {
    UTF16Buffer buffer;
    buffer.set(u"abcdef", 3);
    EXPECT_EQ(buffer.count(), 3u);
    // Building the string from a bare pointer reads up to the terminator, so this shows one was
    // written after the third unit.
    EXPECT_EQ(std::u16string(buffer.characters()), u"abc");
    // The source lies inside the buffer's own storage, so set must not lose those units before it
    // has copied them.
    buffer.set(buffer.characters() + 1, 2);  // from its own units
    EXPECT_EQ(std::u16string(buffer.characters()), u"bc");
    buffer.set(u"x", 0);
    // An empty buffer has no storage at all, not an empty terminated string; callers must check
    // for null before reading.
    EXPECT_EQ(buffer.characters(), nullptr);
    EXPECT_EQ(buffer.count(), 0u);
    EXPECT_DEATH(buffer.set(u"x", uint64_t{1} << 32), "");
}

TEST(SortedIdArrayTest, FindAnswersTheIndexOrTheInsertionPointsComplement) {
    const std::array<int32_t, 3> ids{2, 5, 9};
    const SortedIdArray array(ids);
    struct Case {
        int32_t id, result;
    };
    // For 7, which belongs between 5 and 9, the insertion index is 2 and the answer ~2, or -3. The
    // complement is negative for every index, so ~0 (insert at the front) differs from 0 (found at
    // the front).
    for (const Case& c : {Case{2, 0}, Case{5, 1}, Case{9, 2}, Case{7, ~2}, Case{1, ~0}, Case{10, ~3}, Case{3, ~1}}) {
        EXPECT_EQ(array.find(c.id), c.result) << c.id;
    }
    EXPECT_EQ(SortedIdArray({}).find(4), ~0);
}

TEST(ButtonTransitionsTest, LabelsAndCodes) {
    struct Case {
        int32_t code;
        const char* pressed;
        const char* released;
    };
    // Code 16 is the only one here whose label depends on the second argument; 9 and 17, just
    // outside the range, have no label.
    const Case cases[] = {{10, "_down", "_down"}, {15, "_down", "_down"}, {11, "_over", "_over"},
                          {13, "_over", "_over"}, {12, "_up", "_up"},     {14, "_up", "_up"},
                          {16, "_over", "_up"},   {9, nullptr, nullptr},  {17, nullptr, nullptr}};
    for (const Case& c : cases) {
        const char* pressed = buttonStateLabel(c.code, false);
        const char* released = buttonStateLabel(c.code, true);
        // A std::string cannot be built from a null pointer, so null is compared as a word.
        EXPECT_EQ(std::string(pressed ? pressed : "null"), c.pressed ? c.pressed : "null") << c.code;
        EXPECT_EQ(std::string(released ? released : "null"), c.released ? c.released : "null") << c.code;
    }
    std::vector<int32_t> transitions;
    for (int32_t code = -1; code <= 20; ++code) {
        if (isButtonTransition(code)) transitions.push_back(code);
    }
    // 17 is the gap: 16 and 18 are transitions, 17 is not.
    EXPECT_EQ(transitions, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18}));
}

// Counts its destructions.
struct Counted {
    explicit Counted(int& destroyed) : destroyed(destroyed) {}
    ~Counted() { ++destroyed; }
    int& destroyed;
};

TEST(OwnedPointerArrayTest, DestroysItsItems) {
    int destroyed = 0;
    {
        OwnedPointerArray<Counted> array;
        EXPECT_EQ(array.capacity(), 10u);
        // Two more items than the initial capacity, so the array must grow; the count of 12 then
        // shows that none was lost or destroyed twice.
        for (int i = 0; i < 12; ++i) array.append(new Counted(destroyed));
    }
    EXPECT_EQ(destroyed, 12);
}

TEST(SmallRecordsTest, ResetAndTeardown) {
    // Nonzero values first, so that the zeros below can only come from reset.
    RenderSurfaceDesc desc{640, 480, 7, 3, 4, 1, 1, 9};
    desc.reset();
    EXPECT_EQ(desc.width, 0);
    EXPECT_EQ(desc.height, 0);
    EXPECT_EQ(desc.flags, 0u);
    EXPECT_EQ(desc.sampleCount, 0);

    MetadataWriter writer;
    writer.reset();
    EXPECT_EQ(writer.buffer(), nullptr);
    EXPECT_EQ(writer.length(), 0u);
    writer.append("abc", 3);
    EXPECT_EQ(writer.capacity(), 2048u);
    const std::vector<char> big(5000, 'x');
    writer.append(big.data(), big.size());
    // 3 + 5000 = 5003 bytes fit neither 2048 nor its double 4096, so the capacity becomes 8192.
    EXPECT_EQ(writer.capacity(), 8192u);
    EXPECT_EQ(writer.length(), 5003u);
    // The x after abc shows that the earlier bytes survived the growth and the new ones follow
    // directly.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.buffer()), 4), "abcx");
    writer.reset();
    EXPECT_EQ(writer.capacity(), 0u);

    delete new LeakReportFile;  // never opened: nothing to close
    auto* report = new LeakReportFile;
    // The report takes over the stream, so the test must not close it as well.
    report->file = std::tmpfile();
    ASSERT_NE(report->file, nullptr);
    delete report;  // closes it (a leak checker would see the stream otherwise)
}

}  // namespace
}  // namespace lumio
