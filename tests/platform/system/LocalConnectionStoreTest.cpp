#include "platform/system/CTGlobals.h"
#include "platform/system/LocalConnectionArea.h"
#include "platform/system/LocalConnectionSegment.h"
#include "platform/system/LocalConnectionStore.h"
#include "platform/system/SharedMemorySegments.h"

#include <gtest/gtest.h>

#include <semaphore.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using Segment = LocalConnectionSegment;
using Post = LocalConnectionStore::PostResult;

// A message addressed to target: its name as a short AMF0 string, then the payload.
std::vector<uint8_t> addressedMessage(const std::string& target, const std::string& payload) {
    std::vector<uint8_t> bytes{2, static_cast<uint8_t>(target.size() >> 8), static_cast<uint8_t>(target.size())};
    bytes.insert(bytes.end(), target.begin(), target.end());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// The texts of the name list up to its final empty text.
std::vector<std::string> listTexts(const std::vector<uint8_t>& area) {
    std::vector<std::string> texts;
    for (size_t at = Segment::kListOffset; area[at] != 0;) {
        texts.emplace_back(reinterpret_cast<const char*>(&area[at]));
        at += texts.back().size() + 1;
    }
    return texts;
}

// Areas under names unique to this process; removed afterwards.
class LocalConnectionStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        names_.semaphoreName = "/lumio-test-lcstore-" + std::to_string(getpid());
        names_.segmentKey = static_cast<int32_t>((static_cast<uint32_t>(getpid()) << 8) | 0x5C);
        area_ = LocalConnectionArea::create(globals_, false, names_);
        ASSERT_NE(area_->area(), nullptr);
        store_ = std::make_unique<LocalConnectionStore>(*area_, &LocalConnectionStoreTest::tickOf, &tick_);
    }
    void TearDown() override {
        store_.reset();
        area_.reset();
        sem_unlink(names_.semaphoreName.c_str());
        shm_unlink((sharedMemoryObjectPrefix() + std::to_string(static_cast<uint32_t>(names_.segmentKey))).c_str());
    }
    static int32_t tickOf(void* tick) { return *static_cast<int32_t*>(tick); }
    std::vector<uint8_t> areaCopy() const { return {area_->area(), area_->area() + Segment::kSize}; }

    CTGlobals globals_;
    LocalConnectionNames names_;
    std::unique_ptr<LocalConnectionArea> area_;
    std::unique_ptr<LocalConnectionStore> store_;
    int32_t tick_ = 100;
};

TEST_F(LocalConnectionStoreTest, RegistrationsAreNameVersionAndKindTexts) {
    ASSERT_TRUE(store_->addName("conn", 1, 1, '3'));
    EXPECT_EQ(listTexts(areaCopy()), (std::vector<std::string>{"conn", "::3", "::2"}));
    EXPECT_FALSE(store_->addName("CONN", 1, 1, '3'));
    // A search for kind 1 passes over kind 0 entries and the other way round; other kinds see all.
    ASSERT_TRUE(store_->addName("solo", 0, 0, '5'));
    EXPECT_TRUE(store_->addName("solo", 1, 1, '7'));
    struct Case {
        const char* name;
        int32_t kind;
        int32_t version;
    } cases[] = {{"conn", 1, 3}, {"conn", 0, 0}, {"conn", 2, 0}, {"Conn", 3, 3}, {"solo", 0, 5},
                 {"solo", 1, 7}, {"solo", 2, 5}, {"solo", Segment::kAnyKind, 5}, {"none", 1, 0}};
    for (const Case& c : cases) EXPECT_EQ(store_->entryVersion(c.name, c.kind), c.version) << c.name << " " << c.kind;
    // A bare name (written by an older player) counts as version 1 of every kind.
    std::vector<uint8_t> bare = areaCopy();
    Segment bareSegment(bare);
    std::memcpy(&bare[Segment::kListOffset], "old\0\0", 5);
    EXPECT_EQ(bareSegment.entryVersion("old", 1), 1);
    EXPECT_EQ(bareSegment.entryVersion("old", 0), 1);

    ASSERT_TRUE(store_->addName("apple", 1, 1, '9'));
    ASSERT_TRUE(store_->addName("APX", 1, 0, '9'));
    std::vector<std::string> listed;
    for (const char* name : store_->listNames("ap", {})) listed.emplace_back(name);
    EXPECT_EQ(listed, (std::vector<std::string>{"apple", "APX"}));
    EXPECT_EQ(store_->listNames({}, "X").size(), 1u);
    EXPECT_EQ(store_->listNames({}, {}).size(), 5u);

    // Removal takes the entry with its markers and moves the rest down.
    EXPECT_TRUE(store_->removeName("solo", 1));
    EXPECT_FALSE(store_->removeName("solo", 1));
    EXPECT_EQ(listTexts(areaCopy()), (std::vector<std::string>{"conn", "::3", "::2", "solo", "::5", "::1", "apple",
                                                               "::9", "::2", "APX", "::9", "::1"}));
}

TEST_F(LocalConnectionStoreTest, PostingFollowsTheListenersVersion) {
    ASSERT_TRUE(store_->addName("v9", 1, 1, '9'));
    const std::vector<uint8_t> bytes = addressedMessage("v9", "payload");
    struct Case {
        std::string target;
        int32_t contentVersion;
        int32_t expectedVersion;
        Post result;
        bool stays;
    } cases[] = {
        {"v9", 8, 3, Post::kPosted, true},        // old content never checks the version
        {"v9", 11, 9, Post::kPosted, true},       // the expected version
        {"v9", 10, 3, Post::kRefused, true},      // another version, kept for content 9 and 10
        {"v9", 11, 3, Post::kRefused, false},     // and cleared above 10
        {"nobody", 8, 9, Post::kRefused, false},  // no listener of the name
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(store_->clearMessage());
        const std::vector<uint8_t> message = addressedMessage(c.target, "payload");
        EXPECT_EQ(store_->postMessage(message, c.contentVersion, c.expectedVersion, 1), c.result) << c.target;
        EXPECT_EQ(store_->peekMessage().has_value(), c.stays) << c.target << " " << c.contentVersion;
    }
    // A message without a readable target stays for the receiver; a pending message blocks the slot.
    ASSERT_TRUE(store_->clearMessage());
    const std::vector<uint8_t> unaddressed{0x05, 1, 2, 3};
    EXPECT_EQ(store_->postMessage(unaddressed, 11, 9, 1), Post::kPosted);
    EXPECT_EQ(store_->postMessage(bytes, 11, 9, 1), Post::kNotPosted);
    const auto pending = store_->peekMessage();
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(std::vector<uint8_t>(pending->begin(), pending->end()), unaddressed);
    ASSERT_TRUE(store_->clearMessage());
    EXPECT_EQ(store_->postMessage(std::vector<uint8_t>(Segment::kMessageCapacity + 1, 2), 8, 9, 1), Post::kNotPosted);
    EXPECT_EQ(store_->postMessage({}, 8, 9, 1), Post::kNotPosted);
}

TEST_F(LocalConnectionStoreTest, AnUntakenMessageExpiresWithItsListener) {
    ASSERT_TRUE(store_->addName("late", 1, 1, '9'));
    ASSERT_TRUE(store_->addName("late", 0, 0, '9'));
    ASSERT_TRUE(store_->addName("other", 1, 1, '9'));
    tick_ = 100;
    ASSERT_EQ(store_->postMessage(addressedMessage("late", "x"), 11, 9, 1), Post::kPosted);
    tick_ = 400;
    EXPECT_FALSE(store_->expireMessage());
    tick_ = 401;
    EXPECT_TRUE(store_->expireMessage());
    EXPECT_FALSE(store_->peekMessage().has_value());
    EXPECT_EQ(listTexts(areaCopy()), (std::vector<std::string>{"other", "::9", "::2"}));
    EXPECT_FALSE(store_->expireMessage());
}

// Bytes another process wrote: every read stays inside the area (the segment is a heap block of the
// area's exact size, so a sanitizer build catches a read past it).
TEST(LocalConnectionSegmentTest, CorruptAreasAreRefusedWithoutReadingPastThem) {
    std::vector<uint8_t> bytes(Segment::kSize);
    Segment segment(bytes);
    char name[16];
    const int32_t lengths[] = {Segment::kMessageCapacity + 1, -1, 0x7FFFFFFF};
    for (const int32_t length : lengths) {
        std::memcpy(&bytes[Segment::kMessageLengthOffset], &length, sizeof length);
        EXPECT_TRUE(segment.message().empty()) << length;
        EXPECT_FALSE(segment.readTargetName(name, sizeof name)) << length;
    }
    // Target names that run past the message or do not fit the buffer.
    struct NameCase {
        std::vector<uint8_t> message;
        bool readable;
    } names[] = {
        {{2, 0, 3, 'a', 'b', 'c'}, true},
        {{2, 0, 4, 'a', 'b', 'c'}, false},
        {{12, 0, 0, 0, 3, 'a', 'b', 'c'}, true},
        {{12, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, false},
        {{2, 0, 15, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'}, true},
        {{2, 0, 16, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'}, false},
        {{2, 0}, false},
        {{12, 0, 0, 3}, false},
    };
    for (const NameCase& c : names) {
        ASSERT_TRUE(segment.storeMessage(c.message, 0));
        EXPECT_EQ(segment.readTargetName(name, sizeof name), c.readable) << c.message.size();
    }
    // The message area's last byte and the list's first meet without a gap.
    std::vector<uint8_t> full(Segment::kMessageCapacity, 'm');
    full[0] = 12;
    ASSERT_TRUE(segment.storeMessage(full, 0));
    EXPECT_EQ(segment.message().size(), static_cast<size_t>(Segment::kMessageCapacity));
    EXPECT_FALSE(segment.readTargetName(name, sizeof name));

    // A name list without its final empty text (nor the NUL of its last text) is refused whole.
    std::memset(&bytes[Segment::kListOffset], 'a', Segment::kListCapacity);
    EXPECT_EQ(segment.findEntry("a", 1), -1);
    EXPECT_EQ(segment.entryVersion("a", 1), 0);
    EXPECT_TRUE(segment.listNames({}, {}).empty());
    EXPECT_FALSE(segment.addName("b", 1, 1, '9'));
    EXPECT_FALSE(segment.removeName("a", 1));
    // Texts that end but fill the list to its last byte without the empty text.
    for (int32_t at = Segment::kListOffset + 1; at < Segment::kSize; at += 2) bytes[at] = 0;
    EXPECT_EQ(segment.findEntry("a", 1), -1);
    // An entry whose markers are cut by the area's end, and an entry that would not fit.
    std::memset(&bytes[Segment::kListOffset], 'a', Segment::kListCapacity);
    bytes[Segment::kSize - 3] = 0;
    bytes[Segment::kSize - 2] = ':';
    bytes[Segment::kSize - 1] = 0;
    EXPECT_EQ(segment.findEntry("x", 1), -1);
    std::memset(&bytes[Segment::kListOffset], 'a', Segment::kListCapacity);
    bytes[Segment::kSize - 2] = 0;
    bytes[Segment::kSize - 1] = 0;
    EXPECT_EQ(segment.findEntry("x", 1), Segment::kListCapacity - 1);
    EXPECT_FALSE(segment.addName("x", 1, 1, '9'));
    EXPECT_EQ(segment.listNames({}, {}).size(), 1u);
}

// Two processes trade messages through the real shared area: the child registers "child", takes the
// parent's message addressed to it and answers to "parent".
TEST_F(LocalConnectionStoreTest, TwoProcessesExchangeMessages) {
    ASSERT_TRUE(store_->addName("parent", 1, 1, '9'));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const auto waitFor = [](LocalConnectionStore& store, const std::string& target) -> std::string {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char name[LocalConnectionStore::kTargetNameBuffer];
        while (std::chrono::steady_clock::now() < deadline) {
            if (store.readTargetName(name, sizeof name) && target == name) {
                const auto message = store.peekMessage();
                std::string payload(message->begin() + 3 + static_cast<long>(target.size()), message->end());
                (void)store.clearMessage();
                return payload;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return {};
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 1;
        {
            CTGlobals globals;
            auto area = LocalConnectionArea::create(globals, false, names_);
            if (area->area() != nullptr && !area->initialisedArea()) {
                LocalConnectionStore store(*area);
                const bool registered = store.addName("child", 1, 1, '9');
                const char signal = registered ? 'r' : 'x';
                (void)!write(ready[1], &signal, 1);
                if (registered && waitFor(store, "child") == "ping" &&
                    store.postMessage(addressedMessage("parent", "pong"), 11, 9, 1) == Post::kPosted) {
                    status = 0;
                }
            }
        }
        _exit(status);
    }
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    EXPECT_EQ(signal, 'r');
    EXPECT_EQ(store_->entryVersion("child", 1), 9);
    EXPECT_EQ(store_->postMessage(addressedMessage("child", "ping"), 11, 9, 1), Post::kPosted);
    EXPECT_EQ(waitFor(*store_, "parent"), "pong");
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
}  // namespace platform
