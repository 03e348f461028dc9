/*
 * Exercises how a byte array manages its storage: growth, shrinking, zero filling, copy-on-write
 * bytes, external memory accounting, domain memory and sharing between arrays. A typical test
 * builds an array, changes it and compares length, capacity, position or contents with fixed
 * numbers. Refused operations go through raises, which names the error kind and id, and the tests
 * then check that the old bytes are still there. Allocation failures are forced with a scoped cap
 * on the allocator, and a recording subscriber stands in for a domain so that the base and length
 * it was told can be compared with the array's own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tests/vm/bytearray/ByteArrayTestSupport.h"
#include "vm/bytearray/ByteArrayLimits.h"
#include "vm/bytearray/ByteBufferAllocator.h"

namespace vexcore::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace bytearraylimits;

class ByteArrayBufferTest : public ByteArrayTest {};

// A domain-memory user that remembers what it was last told.
class RecordingSubscriber final : public DomainMemorySubscriber {
public:
    void domainMemoryChanged(uint8_t* base, uint32_t length) noexcept override {
        lastBase = base;
        lastLength = length;
        ++calls;
    }
    // Kept apart from the change notice, so a test can tell an array that went away from one that
    // was merely resized.
    void domainMemoryReleased() noexcept override { released = true; }
    uint8_t* lastBase = nullptr;
    bool released = false;
    uint32_t lastLength = 0;
    int calls = 0;
};

// No buffer exists until something grows the array, which is why data is null and the capacity is
// 0 rather than the 4096 floor.
TEST_F(ByteArrayBufferTest, ANewArrayIsEmpty) {
    auto array = newArray();
    EXPECT_EQ(array->length(), 0u);
    EXPECT_EQ(array->capacity(), 0u);
    EXPECT_EQ(array->data(), nullptr);
    EXPECT_EQ(array->position(), 0u);
    EXPECT_FALSE(array->isShareable());
    EXPECT_EQ(host().arraysCreated, 1);
}

// Each case starts from a fresh array, so its capacity follows from the calls in the lambda alone.
// Growth takes the largest of the request, double the old capacity and the 4096 floor, except that
// a script length on an empty array is taken exactly.
TEST_F(ByteArrayBufferTest, GrowthCapacities) {
    const uint8_t byte = 7;
    struct Case {
        const char* name;
        std::function<void(ByteArray&)> grow;
        uint32_t capacity;
    };
    const Case cases[] = {
        {"a script length on an empty array is exact", [](ByteArray& a) { a.setLengthFromScript(10); }, 10},
        {"an engine length on an empty array takes the floor", [](ByteArray& a) { a.setLength(10); }, 4096},
        {"a first write takes the 4096 floor", [&](ByteArray& a) { a.write(&byte, 1); }, 4096},
        {"doubling",
         [](ByteArray& a) {
             // The script length gives exactly 5000. One byte more no longer fits, and double the
             // old capacity, 10000, exceeds the 5001 requested.
             a.setLengthFromScript(5000);
             a.setLength(5001);
         },
         10000},
        {"a request above double is taken as it is",
         [&](ByteArray& a) {
             // The first write gives 4096. Doubling would reach 8192, which is still too small, so
             // the capacity becomes the requested 100000.
             a.write(&byte, 1);
             a.setLength(100000);
         },
         100000},
        {"no reallocation within the capacity",
         [](ByteArray& a) {
             a.setLengthFromScript(5000);
             a.setLength(4000);
         },
         5000},
        {"ensureCapacity grows the capacity only",
         [](ByteArray& a) {
             a.ensureCapacity(20);
             EXPECT_EQ(a.length(), 0u);
         },
         4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto array = newArray();
        c.grow(*array);
        EXPECT_EQ(array->capacity(), c.capacity);
    }
}

TEST_F(ByteArrayBufferTest, ScriptLengthsOf24MiBAndMoreMoveInSteps) {
    auto array = newArray();
    // The step is 0x1800000 bytes, 24 MiB. One byte above a step rounds up to two steps,
    // 0x3000000. Going down to 100 bytes then gives memory back but stops at one step, unlike the
    // 5000 to 4000 case of a small array, which keeps its capacity.
    array->setLengthFromScript(0x1800001);
    EXPECT_EQ(array->capacity(), 0x3000000u);
    array->setLengthFromScript(100);
    EXPECT_EQ(array->capacity(), 0x1800000u) << "an array of 24 MiB or more shrinks to the step";
    EXPECT_EQ(array->length(), 100u);
}

TEST_F(ByteArrayBufferTest, LengthAndPositionRules) {
    auto array = arrayOf({1, 2, 3, 4, 5, 6, 7, 8});
    array->setPosition(6);
    array->setLength(4);
    EXPECT_EQ(array->position(), 4u) << "a position beyond the new length moves back";
    array->setLength(8);
    EXPECT_EQ(array->position(), 4u) << "growing leaves the position";
    EXPECT_EQ(contents(*array), (Bytes{1, 2, 3, 4, 0, 0, 0, 0})) << "regrown bytes read as zero";

    // A position may lie beyond the end. The available count must then be 0 and not the wrapped
    // result of 8 - 12. Writing one byte at 12 makes the length 13 and exposes bytes 8 to 11,
    // which have to be zero.
    array->setPosition(12);
    EXPECT_EQ(array->available(), 0u);
    const uint8_t byte = 9;
    array->write(&byte, 1);
    EXPECT_EQ(array->length(), 13u);
    EXPECT_EQ(contents(*array), (Bytes{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 9})) << "the gap reads as zeros";
}

// Writing at position 8 after the length went to 0 brings bytes 0 to 7 back into view without
// anyone writing them. Unless they are zeroed on the way, the old 0xAA would show there.
TEST_F(ByteArrayBufferTest, StaleBytesBeyondTheLengthNeverReappear) {
    auto array = arrayOf(Bytes(64, 0xAA));
    array->setLength(0);
    array->setPosition(8);
    const uint8_t byte = 1;
    array->write(&byte, 1);
    EXPECT_EQ(contents(*array), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(ByteArrayBufferTest, LengthLimitRaisesMemoryErrorAndKeepsTheBytes) {
    auto array = arrayOf({1, 2, 3});
    array->setPosition(2);
    // kMaxLength itself is already refused, so the largest usable length lies below it.
    EXPECT_TRUE(raises(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory, [&] { array->setLength(kMaxLength); }));
    EXPECT_TRUE(raises(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory,
                       [&] { array->setLengthFromScript(0xFFFFFFFF); }));
    EXPECT_TRUE(raises(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory, [&] { array->ensureCapacity(kMaxLength); }));
    // Setting the position is accepted; the write is what fails. The end, 0xFFFFFFFF + 2, would
    // wrap to 1 in 32 bits and look like a tiny write inside the array, so the sum has to be
    // checked for overflow before it is used.
    array->setPosition(0xFFFFFFFF);
    EXPECT_TRUE(raises(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory, [&] {
        const uint8_t two[2] = {};
        array->write(two, 2);
    }));
    EXPECT_EQ(contents(*array), (Bytes{1, 2, 3}));
}

TEST_F(ByteArrayBufferTest, FailedAllocationRaisesMemoryErrorAndKeepsTheBytes) {
    auto array = arrayOf({1, 2, 3});
    array->setPosition(1);
    const uint8_t* before = array->data();
    {
        // The cap lasts until the end of this block. Both requests exceed 8192: the length asks
        // for 10000 bytes, and the write at 9000 needs 9001, more than double the 4096 that the
        // small array holds.
        ByteBufferAllocator::LimitForTesting limit(8192);
        EXPECT_TRUE(raises(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory, [&] { array->setLength(10000); }));
        EXPECT_TRUE(raises(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory, [&] {
            array->setPosition(9000);
            const uint8_t byte = 1;
            array->write(&byte, 1);
        }));
    }
    // The same pointer as before shows that the old block is given up no earlier than a new one
    // has been obtained.
    EXPECT_EQ(array->data(), before);
    EXPECT_EQ(contents(*array), (Bytes{1, 2, 3}));
    EXPECT_EQ(array->position(), 9000u) << "the position set before the failed write stays";
}

// Two arrays are attached to the same embedded bytes, so a write that skipped the copy would show
// up both in the other array and in the embedded data. The write and setByteAt paths are checked
// separately, since each must detach by itself.
TEST_F(ByteArrayBufferTest, CopyOnWriteBytesAreCopiedBeforeTheFirstWrite) {
    const uint8_t embedded[] = {10, 20, 30, 40};
    int owner = 0;
    auto first = newArray();
    auto second = newArray();
    first->setCopyOnWriteData(&owner, embedded, sizeof embedded);
    second->setCopyOnWriteData(&owner, embedded, sizeof embedded);
    EXPECT_TRUE(first->isCopyOnWrite());
    EXPECT_EQ(first->data(), embedded) << "attaching copies nothing";
    EXPECT_EQ(first->capacity(), 4u);
    EXPECT_EQ(first->copyOnWriteOwner(), &owner);

    first->setPosition(1);
    const uint8_t byte = 99;
    first->write(&byte, 1);
    EXPECT_FALSE(first->isCopyOnWrite());
    // Once the array has its own copy it no longer refers to the owner, so the owner pointer is
    // cleared together with the flag.
    EXPECT_EQ(first->copyOnWriteOwner(), nullptr);
    EXPECT_EQ(contents(*first), (Bytes{10, 99, 30, 40}));
    EXPECT_EQ(contents(*second), (Bytes{10, 20, 30, 40}));
    EXPECT_EQ(embedded[1], 20) << "the embedded bytes stay as they were";

    second->setByteAt(0, 1);
    EXPECT_EQ(contents(*second), (Bytes{1, 20, 30, 40}));
    EXPECT_EQ(embedded[0], 10);
    EXPECT_EQ(second->capacity(), 4u) << "dataForWrite copies into the same capacity";
}

TEST_F(ByteArrayBufferTest, ShrinkingCopyOnWriteBytesNeverWritesThem) {
    uint8_t embedded[64];
    std::memset(embedded, 0x33, sizeof embedded);
    auto array = newArray();
    array->setCopyOnWriteData(nullptr, embedded, sizeof embedded);
    // Shrinking to 8 and growing back to 64 must make byte 20 read as zero. Clearing the tail in
    // place would overwrite the embedded 0x33, so the zeros have to land in a private copy.
    array->setLength(8);
    array->setLength(64);
    EXPECT_EQ(embedded[20], 0x33);
    EXPECT_EQ(array->byteAt(20), 0);
}

TEST_F(ByteArrayBufferTest, ElementAccess) {
    auto array = newArray();
    EXPECT_EQ(array->byteAt(0), std::nullopt);
    // The cast reduces 300 to 44 (300 - 256) before the array sees it. Setting index 5 of an empty
    // array extends the length to 6 and leaves bytes 0 to 4 zero, whereas reading index 6 gives no
    // value and grows nothing.
    array->setByteAt(5, static_cast<uint8_t>(300));
    EXPECT_EQ(array->length(), 6u);
    EXPECT_EQ(array->byteAt(5), 44);
    EXPECT_EQ(array->byteAt(4), 0);
    EXPECT_EQ(array->byteAt(6), std::nullopt);
    // The length needed is the index plus one, which wraps to 0 in 32 bits, so this index must be
    // refused and not treated as fitting.
    EXPECT_TRUE(raises(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory, [&] { array->setByteAt(0xFFFFFFFF, 1); }));
}

// Unlike setLength, which pulls a position beyond the end back, clear leaves it at 2 although the
// length is now 0. The external count falls by 4096, the capacity of the three-byte array, and not
// by 3.
TEST_F(ByteArrayBufferTest, ClearReleasesTheBytesAndKeepsThePosition) {
    auto array = arrayOf({1, 2, 3});
    array->setPosition(2);
    const size_t counted = gc().externalMemory(pelgc::GC::kExternalByteArrays);
    array->clear();
    EXPECT_EQ(array->length(), 0u);
    EXPECT_EQ(array->capacity(), 0u);
    EXPECT_EQ(array->data(), nullptr);
    EXPECT_EQ(array->position(), 2u);
    EXPECT_EQ(gc().externalMemory(pelgc::GC::kExternalByteArrays), counted - 4096);
}

// The garbage collector is told of capacity, not length: 5000 after the exact script length, then
// 10000 after doubling for 5001. Destroying the array has to take back the whole amount, or the
// count would drift upwards.
TEST_F(ByteArrayBufferTest, CapacityIsCountedAsExternalMemory) {
    const size_t before = gc().externalMemory(pelgc::GC::kExternalByteArrays);
    {
        auto array = newArray();
        array->setLengthFromScript(5000);
        EXPECT_EQ(gc().externalMemory(pelgc::GC::kExternalByteArrays), before + 5000);
        array->setLength(5001);
        EXPECT_EQ(gc().externalMemory(pelgc::GC::kExternalByteArrays), before + 10000);
    }
    EXPECT_EQ(gc().externalMemory(pelgc::GC::kExternalByteArrays), before);
    EXPECT_EQ(host().arraysDestroyed, 1);
}

// The 1024 minimum goes by length, not capacity: at length 1000 the array is refused although its
// buffer takes the 4096 floor. A length of exactly 1024 is allowed. The subscriber hears the base
// and length on joining and again after each resize, including a shrink, because it would
// otherwise go on using an old base or bound.
TEST_F(ByteArrayBufferTest, DomainMemoryCannotShrinkBelow1024OrBeCleared) {
    RecordingSubscriber domain;
    auto array = newArray();
    array->setLength(1000);
    EXPECT_FALSE(array->addSubscriber(domain)) << "below 1024 bytes";
    EXPECT_FALSE(array->hasSubscribers());
    array->setLength(2048);
    ASSERT_TRUE(array->addSubscriber(domain));
    EXPECT_EQ(domain.lastBase, array->data());
    EXPECT_EQ(domain.lastLength, 2048u);

    EXPECT_TRUE(raises(StreamErrorKind::kRangeError, ErrorId::InvalidRange, [&] { array->setLength(1023); }));
    EXPECT_TRUE(raises(StreamErrorKind::kRangeError, ErrorId::InvalidRange, [&] { array->clear(); }));
    EXPECT_EQ(array->length(), 2048u);

    array->setLength(100000);
    EXPECT_EQ(domain.lastBase, array->data()) << "the domain sees the new base";
    EXPECT_EQ(domain.lastLength, 100000u);
    array->setLength(1024);
    EXPECT_EQ(domain.lastLength, 1024u);

    EXPECT_TRUE(array->removeSubscriber(domain));
    EXPECT_FALSE(array->hasSubscribers());
    // With the subscriber gone the minimum no longer applies, so the clear that raised a
    // RangeError above now goes through.
    array->clear();
}

// An array collected together with the domain that uses it tells the domain before its bytes go,
// so the domain never unsubscribes from a destroyed array.
TEST_F(ByteArrayBufferTest, AnArrayThatGoesFirstReleasesItsDomains) {
    RecordingSubscriber domain;
    auto array = newArray();
    array->setLength(2048);
    ASSERT_TRUE(array->addSubscriber(domain));
    EXPECT_FALSE(domain.released);
    array.reset();
    EXPECT_TRUE(domain.released);
}

// A domain writes through the base it is given, without passing through the array's write calls.
// The copy therefore has to be made when the domain is attached, before it learns the base.
TEST_F(ByteArrayBufferTest, DomainMemoryOverEmbeddedBytesGetsAPrivateCopy) {
    std::vector<uint8_t> embedded(2048, 1);
    auto array = newArray();
    array->setCopyOnWriteData(nullptr, embedded.data(), 2048);
    RecordingSubscriber domain;
    ASSERT_TRUE(array->addSubscriber(domain));
    EXPECT_NE(domain.lastBase, embedded.data());
    EXPECT_FALSE(array->isCopyOnWrite());
    EXPECT_TRUE(array->removeSubscriber(domain));
}

// The transfer carries the storage itself, so both arrays point to one object and a resize through
// either is seen by the other. With the host in a safepoint group, the one resize must run as one
// safepoint task with one poll.
TEST_F(ByteArrayBufferTest, AShareableArrayHandsOverItsStorage) {
    auto array = arrayOf({1, 2, 3});
    array->setShareable(true);
    ByteArrayTransfer transfer = array->toTransfer();
    EXPECT_TRUE(transfer.shared);
    ByteArray received(host(), transfer);
    EXPECT_EQ(received.storage(), array->storage());
    EXPECT_TRUE(array->isStorageShared());

    host().inSafepointGroup = true;
    received.setLength(10000);
    EXPECT_EQ(array->length(), 10000u) << "both sides see the resize";
    EXPECT_EQ(array->data(), received.data());
    EXPECT_EQ(host().safepointTasks, 1) << "shared storage is resized inside a safepoint";
    EXPECT_EQ(host().safepointPolls, 1);
}

// A domain using shared bytes through one worker's array follows a resize made through another's,
// and that other array may not take the bytes below the domain's minimum.
TEST_F(ByteArrayBufferTest, ADomainFollowsSharedBytesResizedElsewhere) {
    auto array = newArray();
    array->setLength(2048);
    array->setShareable(true);
    ByteArray received(host(), array->toTransfer());
    RecordingSubscriber domain;
    ASSERT_TRUE(array->addSubscriber(domain));
    // The subscriber joined through the first array yet shows up through the second, so the
    // subscription belongs to the shared storage. That is what lets a resize through the second
    // array reach the domain, and what makes clearing it there fail.
    EXPECT_TRUE(received.hasSubscribers());

    received.setLength(1 << 20);
    EXPECT_EQ(domain.lastBase, received.data()) << "the old bytes are freed";
    EXPECT_EQ(domain.lastLength, 1u << 20);
    EXPECT_TRUE(raises(StreamErrorKind::kRangeError, ErrorId::InvalidRange, [&] { received.clear(); }));

    EXPECT_TRUE(array->removeSubscriber(domain));
    EXPECT_FALSE(received.hasSubscribers());
}

TEST_F(ByteArrayBufferTest, ANonShareableArrayHandsOverACopy) {
    auto array = arrayOf({1, 2, 3});
    ByteArrayTransfer transfer = array->toTransfer();
    EXPECT_FALSE(transfer.shared);
    ByteArray received(host(), transfer);
    EXPECT_NE(received.storage(), array->storage());
    // The copy takes over the capacity as well as the bytes, but later writes stay on their own
    // side. Constructing one array directly from another separates them in the same way.
    EXPECT_EQ(received.capacity(), array->capacity());
    received.setByteAt(0, 9);
    EXPECT_EQ(contents(*array), (Bytes{1, 2, 3}));
    EXPECT_EQ(contents(received), (Bytes{9, 2, 3}));

    ByteArray copied(host(), *array);
    EXPECT_NE(copied.storage(), array->storage());
    EXPECT_EQ(contents(copied), (Bytes{1, 2, 3}));
}

// Shared storage must not point at embedded bytes. By the time the transfer exists, the storage
// has its own buffer and its copy-on-write mark is gone.
TEST_F(ByteArrayBufferTest, SharingEmbeddedBytesMakesThemPrivateFirst) {
    const uint8_t embedded[] = {5, 6, 7};
    auto array = newArray();
    array->setCopyOnWriteData(nullptr, embedded, sizeof embedded);
    array->setShareable(true);
    ByteArrayTransfer transfer = array->toTransfer();
    EXPECT_FALSE(transfer.storage->isCopyOnWrite());
    EXPECT_NE(transfer.storage->data(), embedded);
}

TEST_F(ByteArrayBufferTest, TheObserverHearsOfBufferChanges) {
    auto array = newArray();
    // Counting from here leaves out any notice from creating the array. The first write allocates
    // the buffer and is reported; the second fits into the 4096 bytes and is not.
    const int before = host().buffersChanged;
    const uint8_t byte = 1;
    array->write(&byte, 1);
    EXPECT_EQ(host().buffersChanged, before + 1);
    array->write(&byte, 1);
    EXPECT_EQ(host().buffersChanged, before + 1) << "no new bytes, no notice";
}

using ByteArrayGuardDeathTest = ByteArrayBufferTest;

// A large block freed is kept for the next request of about its size, handed out zeroed; a request
// much smaller than it, or above the test cap, does not get it.
TEST_F(ByteArrayBufferTest, AFreedLargeBlockServesTheNextRequestOfItsSize) {
    // The size lies above the minimum for keeping a block. Asking for 1000 bytes less stays above
    // four fifths of it, since a fifth is at least 2469, while half of it falls below.
    constexpr std::size_t size = 3 * ByteBufferAllocator::kKeptBlockMinimum + 12345;
    auto* first = static_cast<uint8_t*>(ByteBufferAllocator::allocate(size));
    ASSERT_NE(first, nullptr);
    std::memset(first, 0xAB, size);
    ByteBufferAllocator::release(first);
    {
        // Kept, it still counts as allocated: a fresh block for the cap's refusal or the small request
        // can never be it.
        ByteBufferAllocator::LimitForTesting limit(size / 2);
        // The cap is checked before the kept block is considered, so a capped request fails even
        // though a fitting block is at hand.
        EXPECT_EQ(ByteBufferAllocator::allocate(size - 1000), nullptr);
    }
    auto* small = static_cast<uint8_t*>(ByteBufferAllocator::allocate(size / 2));
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, first) << "a block is not handed out for a request under four fifths of it";
    auto* again = static_cast<uint8_t*>(ByteBufferAllocator::allocate(size - 1000));
    EXPECT_EQ(again, first);
    // The block was filled with 0xAB before its release, so zeros here show that reuse clears the
    // bytes handed out.
    bool zeroed = true;
    for (std::size_t i = 0; i < size - 1000; ++i) zeroed = zeroed && again[i] == 0;
    EXPECT_TRUE(zeroed);
    ByteBufferAllocator::release(again);
    ByteBufferAllocator::release(small);
}

// GoogleTest runs suites whose names end in DeathTest ahead of the others, hence the separate
// suite name for the same fixture.
TEST_F(ByteArrayGuardDeathTest, AnOverwrittenLengthStopsTheProcess) {
    auto array = arrayOf({1, 2, 3});
    // Overwrite the storage's length field behind its guard (capacity is the field before it).
    ByteArrayStorage* storage = array->storage();
    auto* raw = reinterpret_cast<uint8_t*>(storage);
    const uint32_t capacity = storage->capacity();
    // The search skips the first pointer-sized field and moves in steps of 4, the size of the
    // fields, until it meets the capacity value; the length follows 4 bytes later. Reordering
    // those fields in the storage would make this test overwrite something else.
    size_t offset = sizeof(void*);
    while (std::memcmp(raw + offset, &capacity, sizeof capacity) != 0) offset += 4;
    const uint32_t forged = 0x7FFFFFFF;
    // The statement runs in a child process, so the forged length does not reach the array that
    // this process destroys afterwards.
    EXPECT_DEATH(
        {
            std::memcpy(raw + offset + 4, &forged, sizeof forged);
            (void)array->length();
        },
        "guard mismatch");
}

}  // namespace
}  // namespace vexcore::testing
