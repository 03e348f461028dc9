/*
 * Drives the script debugger as a connected client would and checks the bytes it answers. The
 * fixture runs a core with a recording agent attached, loads the debugger block and then hands
 * control to the test's body. Requests go straight to the debugger or, while script is halted,
 * through the agent's callback, and the replies come back as byte buffers that a small reader
 * decodes in the order they were written. The agent belongs to the fixture and keeps copies of
 * what it was sent, so a test can examine them after the body has ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "player/core/ByteOutputBuffer.h"
#include "player/movie/ScriptPlayer.h"
#include "player/debugger/DebugAgent.h"
#include "player/debugger/DebugValueRecords.h"
#include "player/debugger/PlayerScriptDebugger.h"
#include "player/vm/PlayerToplevel.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/CallFrameRecord.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptObject.h"

namespace lumio::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The line of debugger.ls where the test halts the player (the trace in halt).
constexpr int32_t kHaltLine = 25;

// Reads the little-endian records the debugger writes.
class RecordReader {
public:
    // Keeps a bare pointer and the length as of now: the buffer must outlive the reader, and bytes
    // appended later are not seen. What the reader returns owns its text, so a temporary reader is
    // fine.
    explicit RecordReader(const ByteOutputBuffer& buffer) : bytes_(buffer.data()), length_(buffer.length()) {}

    // Compares with >= because text() steps over a terminator even where the bytes ended without
    // one, which leaves the position past the length.
    [[nodiscard]] bool atEnd() const { return at_ >= length_; }
    // Adds bytes from the lowest upwards: 2A 01 read with size 2 gives 0x2A | 0x01 << 8 = 298.
    // Bytes missing at the end count as zero. The widening to 64 bits comes before the shift,
    // since an 8-byte field shifts by up to 56; size must not exceed 8.
    uint64_t number(int32_t size) {
        uint64_t value = 0;
        for (int32_t i = 0; i < size && at_ < length_; ++i) value |= uint64_t{bytes_[at_++]} << (8 * i);
        return value;
    }
    std::string text() {
        std::string out;
        while (at_ < length_ && bytes_[at_] != 0) out.push_back(static_cast<char>(bytes_[at_++]));
        // Steps over the terminating zero, so that the next read starts at the following field.
        ++at_;
        return out;
    }

    // One variable record.
    struct Variable {
        // The number the owning object's own record carries in id; 0 in the record of a thrown
        // exception.
        uint64_t parent = 0;
        std::string name;
        uint16_t type = 0;
        uint32_t flags = 0;
        std::string value;  // the text of numbers, strings, booleans ("0"/"1") and the label of objects
        // Filled for objects and namespaces; stays 0 for the other types.
        uint64_t id = 0;
        bool function = false;
    };
    // Reads the fixed head (parent, name, type, flags) and then the payload the type calls for.
    // Records follow each other without a length or separator, so a payload read too short or too
    // long garbles the records after it.
    Variable variable() {
        Variable v;
        v.parent = number(8);
        v.name = text();
        v.type = static_cast<uint16_t>(number(2));
        v.flags = static_cast<uint32_t>(number(4));
        // The default case reads nothing, which fits types without a payload, such as undefined
        // and class markers. A new type with a payload needs its own case here.
        switch (static_cast<debugvalues::TypeCode>(v.type)) {
            case debugvalues::TypeCode::kBoolean: v.value = std::to_string(number(1)); break;
            case debugvalues::TypeCode::kNumber:
            case debugvalues::TypeCode::kString: v.value = text(); break;
            case debugvalues::TypeCode::kObject:
            case debugvalues::TypeCode::kNamespace:
                // Sixteen bytes come before the label: id (8), a skipped field (4), the function
                // mark (2) and another skipped field (2). The skipped fields must still be read to
                // reach the label.
                v.id = number(8);
                (void)number(4);
                v.function = number(2) == 1;
                (void)number(2);
                v.value = text();
                break;
            default: break;
        }
        return v;
    }
    // Starts at the current position, so a header must be read off first. It ends even on cut-off
    // data, because a record begun before the end consumes at least one byte.
    std::vector<Variable> variables() {
        std::vector<Variable> all;
        while (!atEnd()) all.push_back(variable());
        return all;
    }

private:
    const uint8_t* bytes_;
    int32_t length_;
    int32_t at_ = 0;
};

// A connected client that records what it is sent; while the player is halted it runs the test's
// requests.
class RecordingAgent final : public DebugAgent {
public:
    bool isConnected() const override { return connected; }
    void sendMessage(Message kind, std::string_view text, const ByteOutputBuffer& records) override {
        // The text is a view and the records a reference into the caller's storage, so both are
        // copied for a look after the call has returned.
        messages.push_back({kind, std::string(text), copy(records)});
    }
    void sendStack(int32_t frameCount, const ByteOutputBuffer& frames) override {
        stackFrames = frameCount;
        stack = copy(frames);
    }
    void announceSources(const ByteOutputBuffer& sources) override { announced.push_back(copy(sources)); }
    void acknowledge() override { ++acknowledged; }
    bool hasPendingRequests() const override { return true; }
    // Returning from here is what resumes the player, so a halt lasts as long as the callback
    // runs. Without a callback the player goes on at once.
    void serveUntilResumed() override {
        ++halts;
        if (whileHalted) whileHalted();
        suspendAtLine = -1;
    }
    void poll() override {}
    // Evaluates the test's condition anew on each call, so a test ends the suspension by clearing
    // the condition.
    int32_t state() const override { return atSuspendLine && atSuspendLine() ? kStateSuspend : 0; }
    bool mayContinue() override { return true; }
    void notifySuspended() override {}
    bool playerHalted() const override { return false; }
    void setPlayerHalted(bool) override {}
    // Numbers and strings, as the client types them.
    vexcore::Atom convertTypedValue(std::string_view text, std::string_view type) override {
        // Without a core no string or number can be made, so the answer is undefined. std::stod
        // throws on text that does not begin with a number, so values typed as Number must be
        // numerals.
        if (core == nullptr) return vexcore::kUndefinedAtom;
        if (type == "Number") return core->doubleToAtom(std::stod(std::string(text)));
        return vexcore::stringAtom(core->newStringUTF8(std::string(text).c_str()));
    }

    struct Sent {
        Message kind;
        std::string text;
        std::shared_ptr<ByteOutputBuffer> records;
    };
    // Shared ownership lets the recorded messages be copied and stored in vectors without
    // duplicating the bytes again.
    static std::shared_ptr<ByteOutputBuffer> copy(const ByteOutputBuffer& from) {
        auto to = std::make_shared<ByteOutputBuffer>();
        to->putBytes(from.data(), from.length());
        return to;
    }

    // Not owned; set by withDebugger before the debugger is attached.
    vexcore::VmCore* core = nullptr;
    bool connected = true;
    int32_t acknowledged = 0;
    int32_t suspendAtLine = -1;
    std::function<bool()> atSuspendLine;
    std::function<void()> whileHalted;
    std::vector<Sent> messages;
    std::vector<std::shared_ptr<ByteOutputBuffer>> announced;
    // Null until a stack has been sent. Check stackFrames, which is -1 until then, before
    // dereferencing it.
    std::shared_ptr<ByteOutputBuffer> stack;
    int32_t stackFrames = -1;
    int32_t halts = 0;
};

// Joins the player core fixture with one recording agent and the global object of the debugger
// block, which the helpers below share.
class PlayerScriptDebuggerTest : public PlayerVmFixture {
protected:
    using DebugBody = std::function<void(PlayerVmCore&, PlayerScriptDebugger&)>;

    // A core with the debugger attached to the agent and the debugger block loaded.
    void withDebugger(const DebugBody& body) {
        // A failed ASSERT in here leaves the lambda and not the test, so the code after
        // withDebugger still runs. Tests therefore check sizes again before they index into
        // results.
        EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                      agent.core = &core;
                      // Attached before the block runs, so the agent hears of the block's source:
                      // the halt test finds debugger.ls in the first announcement.
                      PlayerScriptDebugger* debugger = core.attachDebugAgent(agent);
                      ASSERT_NE(debugger, nullptr);
                      const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath("debugger").c_str());
                      // Also fills global_, which global() and call() dereference, so neither may
                      // be used before this has succeeded.
                      ASSERT_EQ(describe(core, core.runBlock(bytes, nullptr, &global_)), "(none)");
                      body(core, *debugger);
                  }),
                  "");
    }

    vexcore::Atom global(PlayerVmCore& core, const char* name) {
        return core.engineToplevel()->getPublicProperty(global_->toAtom(), core.internConstantStringLatin1(name));
    }

    // Calls a public function of the block as one entry into script.
    vexcore::ScriptException* call(PlayerVmCore& core, const char* name, std::vector<vexcore::Atom> arguments) {
        // Gives back the exception that ended the entry, or null when the function returned
        // normally.
        return core.runScriptEntry([&] {
            // The receiver takes the first place and is not counted: calling halt with two
            // arguments passes three atoms and a count of 2.
            std::vector<vexcore::Atom> argv{global_->toAtom()};
            argv.insert(argv.end(), arguments.begin(), arguments.end());
            (void)vexcore::atomObject(global(core, name))->call(static_cast<int32_t>(arguments.size()), argv.data());
        });
    }

    // emplace keeps the first record of a name and drops later ones, so this view cannot reveal
    // duplicates; count the records themselves for that.
    static std::map<std::string, RecordReader::Variable> byName(const std::vector<RecordReader::Variable>& records) {
        std::map<std::string, RecordReader::Variable> named;
        for (const RecordReader::Variable& record : records) named.emplace(record.name, record);
        return named;
    }

    RecordingAgent agent;
    vexcore::ScriptObject* global_ = nullptr;
};

TEST(DebugValueRecordsTest, IdsAndMemberNamesReadAsTheClientWritesThem) {
    // An id is an atom's number, hexadecimal after 0x or 0X and decimal otherwise. 0x11 is 17,
    // whose low bits hold a tag; 0x10 is 16, whose low bits are zero, so it names no value.
    const struct {
        const char* text;
        vexcore::Atom expected;
    } ids[] = {
        {"0x11", 17},  {"0X11", 17},  {"17", 17}, {"0x10", vexcore::kUndefinedAtom},  // no tag bits: nothing
        {"", vexcore::kUndefinedAtom}, {"0x", vexcore::kUndefinedAtom}, {"12z", vexcore::kUndefinedAtom},
        // Digits are not checked against the base.
        {"1f", 1 * 10 + 15},
    };
    for (const auto& c : ids) EXPECT_EQ(debugvalues::parseId(c.text), c.expected) << c.text;
    // Sixty-five decimal digits do not fit in 64 bits; such text gives undefined and not a wrapped
    // number that might name another value.
    EXPECT_EQ(debugvalues::parseId(std::string(65, '1')), vexcore::kUndefinedAtom);
}

TEST_F(PlayerScriptDebuggerTest, MemberNamesSplitIntoALocalNameAndANamespace) {
    withDebugger([&](PlayerVmCore& core, PlayerScriptDebugger&) {
        const debugvalues::MemberName plain = debugvalues::parseMemberName(core, "size");
        EXPECT_EQ(text(plain.local), "size");
        EXPECT_EQ(plain.ns, nullptr);
        const debugvalues::MemberName packaged = debugvalues::parseMemberName(core, "a::b");
        EXPECT_EQ(text(packaged.local), "b");
        // Fatal, because the next lines dereference the namespace.
        ASSERT_NE(packaged.ns, nullptr);
        EXPECT_EQ(text(packaged.ns->uri()), "a");
        EXPECT_EQ(packaged.ns->kind(), vexcore::Namespace::kPublic);
        // A namespace named by its value: the tag bits are cleared.
        const debugvalues::MemberName byValue = debugvalues::parseMemberName(core, "uri@1b::c");
        EXPECT_EQ(text(byValue.local), "c");
        // The digits after @ are hexadecimal without a prefix: 0x1b is 0x18 plus tag bits 3. The
        // pointer is compared as a number and must not be dereferenced, as no namespace lives at
        // that address.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(byValue.ns), 0x18u);
    });
}

TEST_F(PlayerScriptDebuggerTest, ThrownExceptionsAreReportedWithTheirValueRecord) {
    withDebugger([&](PlayerVmCore& core, PlayerScriptDebugger&) {
        // One call gives two reports: the script throws and catches a first error, then throws the
        // second, which ends the entry and is returned here.
        vexcore::ScriptException* ended = call(core, "fail", {});
        EXPECT_THAT(describe(core, ended), "Error: boom");
    });
    ASSERT_EQ(agent.messages.size(), 2u);
    // Both are caught: the first by the script's handler, the second by the engine's entry into script.
    const struct {
        const char* text;
        uint8_t willBeCaught;
    } expected[] = {{"Error: caught one", 1}, {"Error: boom", 1}};
    for (std::size_t i = 0; i < 2; ++i) {
        const RecordingAgent::Sent& sent = agent.messages[i];
        EXPECT_EQ(sent.kind, DebugAgent::Message::kException);
        EXPECT_THAT(sent.text, StartsWith(expected[i].text));
        RecordReader reader(*sent.records);
        // A single byte saying whether the exception will be caught comes before the value's
        // record, so it has to be read first.
        EXPECT_EQ(reader.number(1), expected[i].willBeCaught);
        const RecordReader::Variable value = reader.variable();
        EXPECT_EQ(value.parent, 0u);
        EXPECT_EQ(value.name, "");
        EXPECT_EQ(value.type, static_cast<uint16_t>(debugvalues::TypeCode::kObject));
        EXPECT_EQ(value.value, "Error");
        EXPECT_FALSE(value.function);
        // Shows that the message holds exactly that byte and one record.
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST_F(PlayerScriptDebuggerTest, AnObjectsMembersAreListedOnceEachWithTheirFlags) {
    std::vector<RecordReader::Variable> records;
    withDebugger([&](PlayerVmCore& core, PlayerScriptDebugger& debugger) {
        ByteOutputBuffer reply;
        // Options: list the members (2), methods included, with class markers (8).
        debugger.getMember(reply, global(core, "square"), "", 2 | 8);
        records = RecordReader(reply).variables();
        // Objects sent by id are counted; the halt test sees the count back at 0 once the script
        // has gone on.
        EXPECT_GT(debugger.sentObjectCount(), 0u);
    });
    ASSERT_FALSE(records.empty());
    // The object itself first, then Square's members, Shape's, Object's, then the dynamic ones.
    EXPECT_EQ(records[0].value, "Square");
    std::vector<std::string> markers;
    for (const auto& record : records) {
        if (record.type == static_cast<uint16_t>(debugvalues::TypeCode::kClassMarker)) markers.push_back(record.name);
    }
    // Markers run from the object's own class up to the root, which also checks the order in which
    // the members are grouped.
    EXPECT_THAT(markers, ElementsAre("Square", "Shape", "Object"));
    std::map<std::string, int32_t> counts;
    for (const auto& record : records) ++counts[record.name];
    // A missing name would count 0, so this checks presence and uniqueness together. The entry
    // kept is that of the most derived class, as the label Square/describe below shows.
    EXPECT_EQ(counts["describe"], 1);
    const auto named = byName(records);
    const struct {
        const char* name;
        debugvalues::TypeCode type;
        uint32_t flags;
        const char* value;
    } members[] = {
        {"size", debugvalues::TypeCode::kNumber, 0, "2.5"},
        {"CORNERS", debugvalues::TypeCode::kNumber, debugvalues::kConstantMember, "4"},
        {"sides", debugvalues::TypeCode::kNumber, 0, "0"},
        {"colour", debugvalues::TypeCode::kString, debugvalues::kDynamicMember, "red"},
        // Accessors are not read: a getter without setter is read-only.
        {"area", debugvalues::TypeCode::kObject, debugvalues::kHasGetter | debugvalues::kReadOnlyMember, "area"},
        {"describe", debugvalues::TypeCode::kObject, 0, "Square/describe"},
        {"shared", debugvalues::TypeCode::kString, debugvalues::kReadOnlyMember, "from the prototype"},
    };
    for (const auto& member : members) {
        // Fatal, since at() throws for a name that is not there.
        ASSERT_TRUE(named.contains(member.name)) << member.name;
        const RecordReader::Variable& record = named.at(member.name);
        EXPECT_EQ(record.type, static_cast<uint16_t>(member.type)) << member.name;
        EXPECT_EQ(record.flags, member.flags) << member.name;
        // Type and flags must match exactly, but the value need just contain the text, because
        // labels may carry more than the name.
        EXPECT_THAT(record.value, HasSubstr(member.value)) << member.name;
    }
}

TEST_F(PlayerScriptDebuggerTest, AHaltSendsTheStackAndServesFrameQuestions) {
    std::vector<RecordReader::Variable> frame;
    std::vector<RecordReader::Variable> member;
    ByteOutputBuffer beyond;
    withDebugger([&](PlayerVmCore& core, PlayerScriptDebugger& debugger) {
        agent.atSuspendLine = [&] {
            // The condition may be asked while no script frame exists, so a null frame counts as
            // not being at the line.
            vexcore::CallFrameRecord* top = debugger.frameAt(0);
            return top != nullptr && top->line() == kHaltLine;
        };
        // Runs inside the halt, on top of the stopped script, so frame 0 is the function halt with
        // its locals still alive.
        agent.whileHalted = [&] {
            ByteOutputBuffer variables;
            debugger.frameVariables(variables, 0);
            RecordReader reader(variables);
            // Two four-byte numbers stand before the frame's records. Left unread, they would be
            // taken for the start of the first record.
            EXPECT_EQ(reader.number(4), 0u);
            EXPECT_EQ(reader.number(4), 0u);
            frame = reader.variables();
            // Three questions append to this one buffer, so the records come back in the order
            // asked: the local, the domain's name, the unknown one.
            ByteOutputBuffer local;
            debugger.getMember(local, 0, "doubled", 0);
            // Names the frame's code sees in its domain, when no local has them.
            debugger.getMember(local, 0, "square", 0);
            // A name found nowhere still answers with a record, of type undefined, so the client
            // gets a reply for it.
            debugger.getMember(local, 0, "nowhere", 0);
            member = RecordReader(local).variables();
            debugger.frameVariables(beyond, 600);
            // Changing a local while halted changes what the frame goes on with.
            debugger.setMember(0, "doubled", {"7", "Number"});
            debugger.setMember(0, "count", {"undefined", "String"});
            agent.atSuspendLine = nullptr;
        };
        EXPECT_EQ(call(core, "halt", {core.intToAtom(21), vexcore::stringAtom(core.newStringLatin1("tag"))}), nullptr);
        EXPECT_FALSE(debugger.inHalt());
        EXPECT_EQ(debugger.sentObjectCount(), 0u);
    });
    EXPECT_EQ(agent.halts, 1);
    // The script was passed 21 and had computed 42; the trace shows 7, so it went on with the
    // value written during the halt.
    EXPECT_THAT(owner.lines, ElementsAre("tag 7"));
    // One acknowledgement for each of the two setMember calls; the reads do not add to it.
    EXPECT_EQ(agent.acknowledged, 2);
    // The stack: halt is the innermost frame, at the halt line of an announced source.
    ASSERT_GE(agent.stackFrames, 1);
    // A frame is written as its label, the file id, the line and then both packed into one number.
    RecordReader stack(*agent.stack);
    EXPECT_THAT(stack.text(), HasSubstr("halt"));
    const auto file = static_cast<int32_t>(stack.number(4));
    EXPECT_EQ(stack.number(4), static_cast<uint64_t>(kHaltLine));
    EXPECT_EQ(stack.number(4), (static_cast<uint64_t>(kHaltLine) << 16) | static_cast<uint32_t>(file));
    ASSERT_FALSE(agent.announced.empty());
    RecordReader sources(*agent.announced[0]);
    // The id in the frame must be the one announced with the source's name, as that is how a
    // client finds the file to show.
    EXPECT_EQ(static_cast<int32_t>(sources.number(4)), file);
    EXPECT_THAT(sources.text(), HasSubstr("debugger.ls"));
    // The frame's variables.
    const auto named = byName(frame);
    // Beside the real variables the list has entries of its own, such as $arguments, whose 2
    // matches the two arguments passed. doubled is still 42 because the frame was read before the
    // write.
    for (const auto& [name, value] : std::map<std::string, std::string>{
             {"frame", "0"}, {"doubled", "42"}, {"$arguments", "2"}, {"count", "21"}, {"label", "tag"}, {"$scopechain", "0"}}) {
        ASSERT_TRUE(named.contains(name)) << name;
        EXPECT_EQ(named.at(name).value, value) << name;
    }
    EXPECT_TRUE(named.contains("this"));
    ASSERT_EQ(member.size(), 3u);
    EXPECT_EQ(member[0].value, "42");
    EXPECT_EQ(member[1].value, "Square");
    EXPECT_EQ(member[2].type, static_cast<uint16_t>(debugvalues::TypeCode::kUndefined));
    // No frame that deep: -1 alone.
    RecordReader none(beyond);
    // number() gives 4294967295 for four FF bytes; the cast back to a signed 32-bit value makes it
    // -1.
    EXPECT_EQ(static_cast<int32_t>(none.number(4)), -1);
    EXPECT_TRUE(none.atEnd());
}

TEST_F(PlayerScriptDebuggerTest, AGetterThatNeverReturnsIsInterruptedAndItsErrorReported) {
    // Far longer than the getter's own timeout set below, so the interruption the test sees comes
    // from that shorter one.
    owner.timeLimitMillis = 15000;
    RecordReader::Variable spin;
    withDebugger([&](PlayerVmCore& core, PlayerScriptDebugger& debugger) {
        debugger.setGetterTimeout(50);
        ByteOutputBuffer reply;
        // Option 1 makes the debugger run an accessor; without it, as in the listing test, the
        // accessor itself is described and no script runs.
        debugger.getMember(reply, global(core, "square"), "spin", 1);
        spin = RecordReader(reply).variable();
        core.scriptTimeout().disarm();
    });
    // The error takes the place of the value in an ordinary variable record, and this flag alone
    // tells the two apart.
    EXPECT_EQ(spin.flags, debugvalues::kExceptionText);
    EXPECT_THAT(spin.value, HasSubstr("Error #1502"));
}

TEST_F(PlayerScriptDebuggerTest, CallsAndOperatorsAnswerOneRecord) {
    std::vector<RecordReader::Variable> results;
    withDebugger([&](PlayerVmCore& core, PlayerScriptDebugger& debugger) {
        const vexcore::Atom square = global(core, "square");
        // An object is passed back as its atom in decimal text, one of the forms parseId accepts.
        const std::string id = std::to_string(square);
        ByteOutputBuffer reply;
        debugger.callFunction(reply, {id, "Object"}, "describe", {}, false);
        // The TypeError does not escape to the caller; it becomes a record too, which keeps the
        // replies in step with the calls.
        debugger.callFunction(reply, {id, "Object"}, "missing", {}, false);
        const vexcore::Atom shapeClass = global(core, "Shape");
        const vexcore::Atom squareClass = global(core, "Square");
        // By the checks below, operators 0, 1 and 2 answer booleans, 3 answers the object itself
        // and the unknown 9 answers undefined. For 2 the member name is the left operand and the
        // object the right one.
        debugger.evaluateBinary(reply, 0, square, shapeClass);
        debugger.evaluateBinary(reply, 1, square, squareClass);
        debugger.evaluateBinary(reply, 2, vexcore::stringAtom(core.newStringLatin1("colour")), square);
        debugger.evaluateBinary(reply, 3, square, squareClass);
        debugger.evaluateBinary(reply, 9, square, shapeClass);
        // Writing a member through the object's id.
        debugger.setMember(square, "size", {"3", "Number"});
        debugger.getMember(reply, square, "area", 1);
        results = RecordReader(reply).variables();
    });
    // Two calls, five operators and one member read. setMember writes no record; it is
    // acknowledged through the agent.
    ASSERT_EQ(results.size(), 8u);
    EXPECT_EQ(results[0].value, "square");
    EXPECT_EQ(results[0].name, "describe");
    EXPECT_EQ(results[1].flags, debugvalues::kExceptionText);
    EXPECT_THAT(results[1].value, HasSubstr("TypeError"));
    const std::vector<std::string> operators = {results[2].value, results[3].value, results[4].value};
    EXPECT_THAT(operators, ElementsAre("1", "1", "1"));
    EXPECT_EQ(results[5].value, "Square");
    // Ties the two fields together: the parent of the call's result is the id under which the
    // object itself is sent.
    EXPECT_EQ(results[5].id, results[0].parent);
    EXPECT_EQ(results[6].type, static_cast<uint16_t>(debugvalues::TypeCode::kUndefined));
    // The area getter sees the size written through the object's id.
    EXPECT_EQ(agent.acknowledged, 1);
    // 3 * 3 after the write; the initial size of 2.5 would have given 6.25.
    EXPECT_EQ(results[7].value, "9");
}

// Source ids belong to a movie's files, not to the addresses of their names or blocks: another movie's
// file of the same name is another source, a movie's second block naming its file adds nothing, and a
// movie known later by a gone one's identity has sources of its own. A breakpoint holds in the blocks
// of its movie only, also in one registered after it was set, and after the blocks holding it went.
// A movie that runs a block another movie registered first hears of that block's sources by their ids.
TEST_F(PlayerScriptDebuggerTest, SourceIdsBelongToTheFilesOfEachMovie) {
    withDebugger([&](PlayerVmCore& core, PlayerScriptDebugger& debugger) {
        const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath("debugger").c_str());
        // The block again, in a domain of its own, not run.
        const auto prepare = [&] {
            // Stays null if preparing the block throws; the check around the entry then reports
            // the failure.
            vexcore::PoolObject* pool = nullptr;
            EXPECT_EQ(core.runScriptEntry([&] {
                vexcore::DomainEnv* base = core.engineToplevel()->domainEnv();
                // A child of the engine's domain gives the block a place for its definitions apart
                // from those already loaded, so the same bytes can be prepared again and again,
                // with a new pool each time.
                vexcore::DomainEnv* own =
                    vexcore::DomainEnv::create(core, vexcore::Domain::create(core, base->domain()), base);
                pool =
                    core.prepareBlock(bytes.data(), bytes.size(), core.engineToplevel(), own, core.engineCodeContext())
                        ->blockEnv()
                        ->pool();
            }),
                      nullptr);
            return pool;
        };
        RecordingMovieHost movieHost;
        ScriptPlayer first(movieHost, "http://site.lan/first.lmv");
        ScriptPlayer second(movieHost, "http://site.lan/second.lmv");
        // Loading the block in the fixture has already announced sources, so later counts are
        // taken relative to this one.
        const std::size_t engineAnnouncements = agent.announced.size();
        // The id of the one source each announcement names, or 0 for none.
        const auto announcedAfter = [&](vexcore::PoolObject* pool, ScriptPlayer& movie) -> uint64_t {
            // A change in the number of announcements tells whether the movie's block brought a
            // source. 0 can stand for none because the ids received are checked to be different
            // from it.
            const std::size_t before = agent.announced.size();
            core.noteMovieBlockForDebugger(movie, pool);
            if (agent.announced.size() == before) return 0;
            RecordReader sources(*agent.announced.back());
            const uint64_t id = sources.number(4);
            EXPECT_THAT(sources.text(), HasSubstr("debugger.ls"));
            return id;
        };
        vexcore::PoolObject* firstA = prepare();
        vexcore::PoolObject* firstB = prepare();
        vexcore::PoolObject* secondA = prepare();
        const uint64_t firstId = announcedAfter(firstA, first);
        const uint64_t secondId = announcedAfter(secondA, second);
        EXPECT_NE(firstId, 0u);
        EXPECT_NE(secondId, 0u);
        EXPECT_NE(firstId, secondId);
        EXPECT_EQ(announcedAfter(firstB, first), 0u) << "the movie knows its file already";
        EXPECT_EQ(agent.announced.size(), engineAnnouncements + 2);

        ASSERT_TRUE(debugger.setBreakpoint(static_cast<int32_t>(firstId), kHaltLine, true));
        // Reads the mark from the block's own file entry, so the pool must have been noted for
        // some movie first.
        const auto breaks = [&](vexcore::PoolObject* pool) {
            return debugger.blockOf(pool)->fileAt(0)->isBreakpoint(kHaltLine);
        };
        EXPECT_TRUE(breaks(firstA));
        EXPECT_TRUE(breaks(firstB));
        EXPECT_FALSE(breaks(secondA));
        vexcore::PoolObject* firstC = prepare();
        EXPECT_EQ(announcedAfter(firstC, first), 0u);
        EXPECT_TRUE(breaks(firstC)) << "a later block of the movie takes the file's breakpoints";

        ScriptPlayer third(movieHost, "http://site.lan/third.lmv");
        EXPECT_EQ(announcedAfter(firstA, third), firstId) << "the shared block's source, by its id";
        // The movie's next block takes the file's breakpoints also once the blocks that held them went.
        for (vexcore::PoolObject* pool : {firstA, firstB, firstC}) debugger.forgetPool(pool);
        // With the earlier pools forgotten, the breakpoint can come only from what is kept for the
        // movie's file. The file counts as known as well, so nothing is announced.
        vexcore::PoolObject* firstD = prepare();
        EXPECT_EQ(announcedAfter(firstD, first), 0u);
        EXPECT_TRUE(breaks(firstD));

        // The first movie goes; a movie known by the same identity later is new to the tool.
        core.forgetMovie(&first);
        // The same ScriptPlayer object stands in for a later movie at the same address. A fresh id
        // shows that the identity of the gone movie was not carried over.
        const uint64_t laterId = announcedAfter(prepare(), first);
        EXPECT_NE(laterId, 0u);
        EXPECT_NE(laterId, firstId);
        EXPECT_NE(laterId, secondId);
        core.forgetMovie(&third);
    });
}

TEST_F(PlayerScriptDebuggerTest, WatchpointsTakeOnlyWritableSlots) {
    withDebugger([&](PlayerVmCore& core, PlayerScriptDebugger& debugger) {
        const vexcore::Atom square = global(core, "square");
        // The order matters: the first case needs an object without a watch, and the last one
        // leaves the watch with id 7 that the steps below build on.
        const struct {
            const char* name;
            int32_t kind;
            bool done;
        } cases[] = {
            {"size", 0, false},  // nothing to remove
            {"size", 1, false},  // read watches are refused
            {"area", 2, false},  // an accessor is no slot
            {"size", 2, true},
        };
        for (const auto& c : cases) EXPECT_EQ(debugger.setWatchpoint(square, c.name, c.kind, 7).done, c.done) << c.name;
        EXPECT_FALSE(debugger.watchpointHit());
        // Watching again answers the previous watch.
        const PlayerScriptDebugger::WatchOutcome again = debugger.setWatchpoint(square, "size", 2, 8);
        EXPECT_EQ(again.previousKind, 2);
        EXPECT_EQ(again.previousId, 7);
        vexcore::Toplevel& toplevel = *core.engineToplevel();
        const vexcore::Multiname size = toplevel.publicName(core.internStringLatin1("size"));
        // size is 2.5 from the start, as the member listing shows, so the watch reacts to a
        // changed value and not to the write as such.
        toplevel.setproperty(square, &size, core.doubleToAtom(2.5), toplevel.toVTable(square));
        EXPECT_FALSE(debugger.watchpointHit()) << "the same value written again";
        toplevel.setproperty(square, &size, core.doubleToAtom(9), toplevel.toVTable(square));
        EXPECT_TRUE(debugger.watchpointHit());
    });
}

// A watched object the script let go stays watched through a reap that finds it on no stack (the
// watch's root alone does not keep a counted object from a reap), and goes with the first reap after
// the watch is removed. It is watched after a hundred others, so its watch lies past the first chunk
// of roots.
TEST_F(PlayerScriptDebuggerTest, AWatchedObjectOutlivesAReapThatFindsItOnNoStack) {
    withDebugger([&](PlayerVmCore& core, PlayerScriptDebugger& debugger) {
        constexpr int32_t kEarlierWatches = 100;
        auto* squareClass = static_cast<vexcore::ClassClosure*>(vexcore::atomObject(global(core, "Square")));
        for (int32_t i = 0; i < kEarlierWatches; ++i) {
            // The single entry is the receiver's place; the argument count of 0 does not include
            // it.
            vexcore::Atom argv[] = {vexcore::kNullObjectAtom};
            // Ids 100 to 199 keep these watches distinct from the one under test, which uses 7.
            ASSERT_TRUE(debugger.setWatchpoint(squareClass->construct(0, argv), "size", 2, 100 + i).done);
        }
        const vexcore::Atom square = global(core, "square");
        pelgc::GCWeakRef* watch = core.gc()->getWeakRef(vexcore::atomObject(square));
        // The weak reference is itself a collected object, so it is rooted to stay readable after
        // the reaps. This root holds the reference and not the object it refers to.
        const pelgc::GCRoot watchRoot(core.gc(), &watch, sizeof(watch));
        ASSERT_TRUE(debugger.setWatchpoint(square, "size", 2, 7).done);
        vexcore::Toplevel& toplevel = *core.engineToplevel();
        const vexcore::Multiname name = toplevel.publicName(core.internStringLatin1("square"));
        // Takes away the script's own reference; from here on the watch is what keeps the object.
        toplevel.setproperty(global_->toAtom(), &name, vexcore::kNullObjectAtom, toplevel.toVTable(global_->toAtom()));
        core.gc()->reap(false);
        EXPECT_FALSE(watch->isNull());
        EXPECT_FALSE(debugger.watchpointHit());
        const vexcore::Multiname size = toplevel.publicName(core.internStringLatin1("size"));
        // Uses the atom read before the reap, which is valid just because the object survived. The
        // write must also still trip the watch, so the watch outlived the reap along with its
        // object.
        toplevel.setproperty(square, &size, core.doubleToAtom(9), toplevel.toVTable(square));
        EXPECT_TRUE(debugger.watchpointHit());
        // Kind 0 removes the watch, and done is true this time because there was one. The next
        // reap may then take the object, which the weak reference shows by becoming null.
        EXPECT_TRUE(debugger.setWatchpoint(square, "size", 0, 7).done);
        core.gc()->reap(false);
        EXPECT_TRUE(watch->isNull());
    });
}

}  // namespace
}  // namespace lumio::testing
