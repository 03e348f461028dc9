#include <string>
#include <vector>

#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/amf/Amf0Writer.h"
#include "player/legacy/amf/SharedObjectFields.h"
#include "tests/player/legacy/Amf0TestRuntime.h"

namespace lumio {
namespace {

using testing::hexOf;

// The expected records, from the independent encoder (made once).
const std::map<std::string, std::string>& expectedRecords() {
    static const std::map<std::string, std::string> table = testing::pythonHexTable(std::string(testing::kPythonAmf0) + R"py(
def member(k, v, sync): return name(k) + v + bytes([sync])
def event(kind, body): return bytes([kind]) + u32(len(body)) + body
show('full', u32(7) + member('a', num(1), 1) + member('b', string('x'), 0) + member('gone', UNDEFINED, 1)
     + member('s', num(2), 3) + member('me', ref(0), 0))
show('fullWithoutSyncState', u32(7) + member('a', num(1), 0) + member('b', string('x'), 0)
     + member('gone', UNDEFINED, 0) + member('s', num(2), 0) + member('me', ref(0), 0))
show('changes', event(3, name('a') + num(1)) + event(10, name('gone')))
)py");
    return table;
}

class SharedObjectRecordsTest : public testing::Amf0Fixture {
protected:
    void SetUp() override {
        Amf0Fixture::SetUp();
        scriptObject_ = newObject();
        data_ = newObject();
        data_->setKind(static_cast<uint8_t>(ScriptObjectKind::kSharedObjectData));
        ScriptAtom dataValue;
        dataValue.makeObject(data_);
        ASSERT_NE(scriptObject_->setVariable(name("data"), dataValue, 0), nullptr);
        held_.assign(ScriptAtom::tagged(scriptObject_, ScriptAtom::kObjectTag));
        sharedObject_.scriptObject = scriptObject_;
        sharedObject_.dataVersion = 7;
    }

    void member(const char* property, ScriptAtom value, uint8_t sync, uint16_t flags = 0) {
        ScriptVariable* slot = data_->setVariable(name(property), value, flags);
        ASSERT_NE(slot, nullptr);
        slot->setSharedObjectMarks(&runtime().gc(), sync);
    }
    [[nodiscard]] uint8_t syncOf(const char* property) {
        ScriptVariable* slot = data_->findSlot(name(property));
        return slot != nullptr ? slot->getSharedObjectMarks() : 0xff;
    }
    // The members of every record: two changed ones, one unchanged, one sent and not acknowledged, the
    // data object itself, and what never takes part (a function, a hidden member with a value).
    void fillData() {
        ScriptAtom one, two, x, self;
        one.makeInt(1, runtime());
        two.makeInt(2, runtime());
        x.makeString(runtime(), "x", 10);
        self.makeObject(data_);
        member("a", one, 1);
        member("f", newFunction([](ScriptObject&, const ScriptAtom*, int) { return ScriptAtom::undefined(); }), 1);
        member("b", x, 0);
        member("hidden", two, 1, kDontEnum);
        member("gone", ScriptAtom::undefined(), 1, kDontEnum);
        member("s", two, 3);
        member("me", self, 0);
    }

    const std::map<std::string, std::string>& expected_ = expectedRecords();
    ScriptObject* scriptObject_ = nullptr;
    ScriptObject* data_ = nullptr;
    RCScriptAtom held_;
    SharedObjectFields sharedObject_;
};

TEST_F(SharedObjectRecordsTest, FullRecordsCarryEveryMemberWithItsSyncByte) {
    if (expected_.empty()) GTEST_SKIP() << "python3 is not available";
    fillData();
    for (const uint32_t flags : {0u, SharedObjectFields::kNoSyncState}) {
        sharedObject_.flags = flags;
        Amf0Writer writer(runtime(), 0);
        EXPECT_TRUE(writer.writeSharedObjectData(sharedObject_, true));
        EXPECT_EQ(hexOf(writer.buffer().bytes()), expected_.at(flags == 0 ? "full" : "fullWithoutSyncState"));
        EXPECT_EQ(data_->auxiliaryData().sharedObjectMark, -1);
    }
}

TEST_F(SharedObjectRecordsTest, ReadingARecordSetsTheMembersAndTheirSyncState) {
    fillData();
    Amf0Writer writer(runtime(), 0);
    ASSERT_TRUE(writer.writeSharedObjectData(sharedObject_, true));
    const std::vector<uint8_t> record = writer.buffer().bytes();

    for (const uint32_t flags : {0u, SharedObjectFields::kNoSyncState}) {
        ScriptObject* fresh = newObject();
        ScriptAtom freshValue;
        freshValue.makeObject(fresh);
        ASSERT_NE(scriptObject_->setVariable(name("data"), freshValue, 0), nullptr);
        data_ = fresh;
        SharedObjectFields target;
        target.scriptObject = scriptObject_;
        target.flags = flags;
        Amf0Writer reader(runtime(), record.data(), record.size(), 0);
        reader.readSharedObjectData(target, record.size(), true);
        EXPECT_FALSE(reader.buffer().failed());
        EXPECT_EQ(target.dataVersion, 7u);
        EXPECT_EQ(target.hasChanges, flags == 0 ? 1 : 0);
        EXPECT_EQ(atomToNumber(runtime(), fresh->findSlot(name("a"))->value), 1.0);
        EXPECT_EQ(Amf0Writer::objectValueOf(fresh->findSlot(name("me"))->value), fresh);
        EXPECT_EQ(fresh->findSlot(name("f")), nullptr);
        // Changed or sent members count as changed again; the others as in step.
        EXPECT_EQ(syncOf("a"), 1);
        EXPECT_EQ(syncOf("b"), 0);
        EXPECT_EQ(syncOf("s"), 1);
    }

    // A record cut short keeps the members read before the cut.
    ScriptObject* cut = newObject();
    ScriptAtom cutValue;
    cutValue.makeObject(cut);
    ASSERT_NE(scriptObject_->setVariable(name("data"), cutValue, 0), nullptr);
    SharedObjectFields target;
    target.scriptObject = scriptObject_;
    Amf0Writer reader(runtime(), record.data(), 4 + 13 + 6, 0);
    reader.readSharedObjectData(target, record.size(), true);
    EXPECT_TRUE(reader.buffer().failed());
    EXPECT_NE(cut->findSlot(name("a")), nullptr);
    EXPECT_EQ(cut->findSlot(name("b")), nullptr);
}

TEST_F(SharedObjectRecordsTest, ChangeRecordsTellEachChangeOnce) {
    if (expected_.empty()) GTEST_SKIP() << "python3 is not available";
    fillData();
    Amf0Writer writer(runtime(), 0);
    EXPECT_TRUE(writer.writeSharedObjectChanges(sharedObject_, true));
    EXPECT_EQ(hexOf(writer.buffer().bytes()), expected_.at("changes"));
    EXPECT_EQ(syncOf("a"), 2);
    EXPECT_EQ(syncOf("gone"), 2);
    EXPECT_EQ(syncOf("s"), 3);
    // Sent members wait for their acknowledgement: nothing is told again.
    Amf0Writer again(runtime(), 0);
    EXPECT_FALSE(again.writeSharedObjectChanges(sharedObject_, true));
    EXPECT_TRUE(again.buffer().bytes().empty());
}

TEST_F(SharedObjectRecordsTest, WithoutADataObjectNothingHappens) {
    ASSERT_TRUE(scriptObject_->setVariable(name("data"), ScriptAtom::null(), 0) != nullptr);
    Amf0Writer writer(runtime(), 0);
    EXPECT_FALSE(writer.writeSharedObjectData(sharedObject_, true));
    EXPECT_FALSE(writer.writeSharedObjectChanges(sharedObject_, true));
    EXPECT_TRUE(writer.buffer().bytes().empty());
    const uint8_t bytes[] = {0, 0, 0, 9};
    Amf0Writer reader(runtime(), bytes, sizeof bytes, 0);
    reader.readSharedObjectData(sharedObject_, sizeof bytes, true);
    EXPECT_EQ(sharedObject_.dataVersion, 7u);
}

TEST(SerialBufferTest, PatchesOnlyBytesWritten) {
    SerialBuffer buffer;
    buffer.writeU32(0);
    buffer.writeU8(0xaa);
    buffer.patchU32(1, 0x01020304);
    EXPECT_FALSE(buffer.failed());
    EXPECT_EQ(hexOf(buffer.bytes()), "0001020304");
    buffer.patchU32(2, 0);
    EXPECT_TRUE(buffer.failed());
    EXPECT_EQ(hexOf(buffer.bytes()), "0001020304");
}

}  // namespace
}  // namespace lumio
