/*
 * Feeds the verifier small hand-assembled method bodies and checks the error id, the events its
 * emit pass sends to a writer, and what it leaves on the method. A Body is wrapped by
 * scriptWithBody into a block with a single script and loaded, and verifyError runs the verifier
 * on that script's initialiser. RecordingWriter stores the emitted events so that tests can
 * compare block starts with the offsets they expect. Other tests call the type merge directly or
 * capture the console trace of a failed run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/runtime/VerifierTestSupport.h"
#include "vm/core/ExceptionHandlerTable.h"
#include "vm/runtime/CodeWriter.h"
#include "vm/runtime/Verifier.h"

namespace vexcore::testing {
namespace {

// Records what the emit pass writes: block starts with their depths, and the opcodes reported.
class RecordingWriter final : public CodeWriter {
public:
    // The verifier's state changes as it goes on, so the values of interest are copied out at the
    // moment the block starts.
    struct BlockStart {
        uint32_t pc;
        int32_t stackDepth;
        int32_t scopeDepth;
        Traits* top;
    };
    // An empty stack has no top to look at, so peek is called only when the depth is above 0.
    void writeBlockStart(const VerifierState& state) override {
        blocks.push_back({state.pc, state.stackDepth, state.scopeDepth,
                          state.stackDepth > 0 ? state.peek().type : nullptr});
    }
    void writeOp(const VerifierState&, uint32_t, Opcode opcode, Traits*) override { ops.push_back(opcode); }
    void writeOp1(const VerifierState&, uint32_t, Opcode opcode, uint32_t, Traits*) override { ops.push_back(opcode); }
    void writeCoerce(const VerifierState&, int32_t, Traits* type) override { coercions.push_back(type); }

    std::vector<BlockStart> blocks;
    std::vector<Opcode> ops;
    std::vector<Traits*> coercions;
};

// The table of failures relies on these defaults. A stack of 2 makes the third pushnull overflow,
// a scope depth of 1 makes the second pushscope overflow, and 2 locals put register 5 out of
// range.
struct Body {
    std::vector<uint8_t> code;
    std::vector<lb::ExceptionHandler> handlers = {};
    uint32_t maxStack = 2;
    uint32_t localCount = 2;
    uint32_t maxScopeDepth = 1;
    uint8_t flags = 0;
};

class VerifierTest : public VerifierBlockTest {
protected:
    // A block whose one script initialiser has the given body; answers the initialiser.
    MethodInfo* scriptWithBody(const Body& body) {
        BlockModel model;
        // Gives the pools an entry, so that an operand of 1, as in the findpropstrict case, refers
        // to something and the intended check is the one that fails.
        model.name("x");
        model.addScript();
        model.block.methods[model.block.scripts[0].initializer].flags = body.flags;
        lb::MethodBody methodBody;
        methodBody.method = model.block.scripts[0].initializer;
        methodBody.maxStack = body.maxStack;
        methodBody.localCount = body.localCount;
        methodBody.maxScopeDepth = body.maxScopeDepth;
        methodBody.code = body.code;
        methodBody.handlers = body.handlers;
        model.block.bodies.push_back(methodBody);
        PoolObject* pool = load(model.bytes());
        // A block that fails to load gives null, which the Body overload of verifyError turns into
        // -1, a value no case expects.
        return pool != nullptr ? pool->getScript(0)->init() : nullptr;
    }
    // The VerifyError id verifying method throws, 0 when it passes.
    int32_t verifyError(MethodInfo* method, CodeWriter& writer) {
        return errorOf([&] { Verifier::verifyMethod(method, *environment_, writer); });
    }
    int32_t verifyError(const Body& body) {
        MethodInfo* method = scriptWithBody(body);
        if (method == nullptr) return -1;
        CodeWriter nothing;
        return verifyError(method, nothing);
    }
};

TEST_F(VerifierTest, EachFailureHasItsId) {
    struct Case {
        const char* what;
        Body body;
        int32_t error;
    };
    // Branch offsets count from the end of the instruction. In the two backward jumps the
    // instruction ends at 5: adding -4 lands on 1, the jump itself, while -5 lands on the label at
    // 0. The register operand 80 80 80 80 04 carries seven bits per byte, low bits first, so it is
    // 4 shifted left by 28, or 2^30. In the handler cases the numbers start with the range's
    // start, end and target: 1 lies inside 0 to 2, 2 is allowed, and 3 is the code's length.
    const Case cases[] = {
        {"plain script", {{0xD0, 0x30, 0x47}}, 0},
        {"pushnull falls off the end", {{0x20}}, 1020},
        {"unassigned opcode", {{0x00}}, 1011},
        {"internal opcode lix8", {{0x33, 0x47}}, 1011},
        {"getlocal cut off", {{0x62, 0x80}}, 1012},
        {"register operand of 2^30", {{0x62, 0x80, 0x80, 0x80, 0x80, 0x04, 0x47}}, 1107},
        {"jump past the code", {{0x10, 0x10, 0x00, 0x00, 0x47}}, 1021},
        {"backward jump to a non-label", {{0x02, 0x10, 0xFC, 0xFF, 0xFF}}, 1021},
        {"backward jump to a label", {{0x09, 0x10, 0xFB, 0xFF, 0xFF}}, 0},
        {"stack overflow", {{0x20, 0x20, 0x20, 0x47}}, 1023},
        {"stack underflow", {{0x29, 0x47}}, 1024},
        {"register past the locals", {{0x62, 0x05, 0x29, 0x47}}, 1025},
        {"scope overflow", {{0xD0, 0x30, 0xD0, 0x30, 0x47}}, 1017},
        {"scope underflow", {{0x1D, 0x47}}, 1018},
        {"getscopeobject past the scopes", {{0x65, 0x03, 0x29, 0x47}}, 1019},
        // pushtrue; iftrue 6; pushnull; returnvoid: the fall-through arrives with one more value.
        {"stack depth unbalanced", {{0x26, 0x11, 0x01, 0x00, 0x00, 0x20, 0x47}}, 1030},
        // pushtrue; iftrue 8; getlocal0; pushscope; nop; returnvoid.
        {"scope depth unbalanced", {{0x26, 0x11, 0x03, 0x00, 0x00, 0xD0, 0x30, 0x02, 0x47}}, 1031},
        {"newactivation without the flag", {{0x57, 0x29, 0x47}}, 1113},
        {"hasnext2 with one register twice", {{0x32, 0x01, 0x01, 0x29, 0x47}}, 1124},
        {"dxns without the flag", {{0x06, 0x01, 0x47}}, 1015},
        {"newfunction past the methods", {{0x40, 0x63, 0x29, 0x47}}, 1027},
        {"newclass past the classes", {{0xD0, 0x58, 0x05, 0x29, 0x47}}, 1060},
        {"callmethod with dispatch id 0", {{0xD0, 0x43, 0x00, 0x00, 0x47}}, 1072},
        {"callmethod on a known type", {{0xD0, 0x43, 0x01, 0x00, 0x29, 0x47}}, 1051},
        {"callmethod on any type", {{0x20, 0x82, 0x43, 0x01, 0x00, 0x29, 0x47}}, 1107},
        {"pushstring of string 0", {{0x2C, 0x00, 0x29, 0x47}}, 1032},
        {"pushint past the pool", {{0x2D, 0x63, 0x29, 0x47}}, 1032},
        {"lookupswitch on a non-int", {{0x20, 0x1B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}, 1058},
        {"lookupswitch table past the code", {{0x24, 0x01, 0x1B, 0x00, 0x00, 0x00, 0x05, 0x00}}, 1012},
        {"findpropstrict without scopes", {{0x5D, 0x01, 0x29, 0x47}}, 1013},
        {"getslot past the slots", {{0xD0, 0x6C, 0x05, 0x29, 0x47}}, 1026},
        {"getslot on any type", {{0x20, 0x82, 0x6C, 0x01, 0x29, 0x47}}, 1051},
        {"setglobalslot without a global scope", {{0x20, 0x6F, 0x01, 0x47}}, 1114},
        {"handler target inside its range", {{0x20, 0x29, 0x47}, {{0, 2, 1, 0, 0}}}, 1054},
        {"handler target at its range end", {{0x20, 0x29, 0x47}, {{0, 2, 2, 0, 0}}}, 0},
        {"handler target past the code", {{0x20, 0x29, 0x47}, {{0, 2, 3, 0, 0}}}, 1054},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(verifyError(c.body), c.error) << c.what;
    }
}

TEST_F(VerifierTest, FailedMethodIsMarked) {
    // A pop on the empty stack fails at once. The point is what remains afterwards: the flag on
    // the method and the id inside the message text.
    MethodInfo* method = scriptWithBody({{0x29, 0x47}});
    CodeWriter nothing;
    EXPECT_EQ(verifyError(method, nothing), 1024);
    EXPECT_TRUE(method->hasFlag(MethodInfo::kVerifyFailed));
    EXPECT_NE(lastMessage().find("1024"), std::string::npos);
}

TEST_F(VerifierTest, MethodWithoutDeclarerCannotBeVerified) {
    BlockModel model;
    // The method has a body, but it is neither a trait nor a script's initialiser, so no type
    // declares it. The script gets a body of its own to keep the rest of the block complete.
    const uint32_t loose = model.method();
    model.addScript();
    model.body(model.block.scripts[0].initializer);
    model.body(loose);
    PoolObject* pool = load(model.bytes());
    CodeWriter nothing;
    EXPECT_EQ(verifyError(pool->getMethod(loose), nothing), 1039);
}

TEST_F(VerifierTest, ThrowInsideTryReachesTheHandlerWithOneValueAndNoScopes) {
    // getlocal0; pushscope; pushnull; throw | handler: pop; returnvoid.
    MethodInfo* method = scriptWithBody({{0xD0, 0x30, 0x20, 0x03, 0x29, 0x47}, {{2, 4, 4, 0, 0}}});
    RecordingWriter writer;
    ASSERT_EQ(verifyError(method, writer), 0);
    // The code is entered at 0, but no branch leads there, so the handler at 4 is the only block
    // start reported.
    ASSERT_EQ(writer.blocks.size(), 1u);
    EXPECT_EQ(writer.blocks[0].pc, 4u);
    EXPECT_EQ(writer.blocks[0].stackDepth, 1);
    // The pushscope at 1 was in force when the throw was reached. The handler starts with that
    // scope dropped and with the caught value as its one stack entry.
    EXPECT_EQ(writer.blocks[0].scopeDepth, 0);
    // Verification leaves the table on the method, with the targets as code offsets.
    auto* table = static_cast<ExceptionHandlerTable*>(method->exceptionTable());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->count(), 1u);
    EXPECT_EQ(table->handler(0).target, 4);
}

TEST_F(VerifierTest, LoopHeadAtOffsetZeroMergesItsBackEdge) {
    // label; pushtrue; iffalse out; jump 0 | out: returnvoid
    MethodInfo* method = scriptWithBody({{0x09, 0x26, 0x12, 0x04, 0x00, 0x00, 0x10, 0xF6, 0xFF, 0xFF, 0x47}});
    RecordingWriter writer;
    ASSERT_EQ(verifyError(method, writer), 0);
    ASSERT_GE(writer.blocks.size(), 2u);
    EXPECT_EQ(writer.blocks[0].pc, 0u);
}

TEST_F(VerifierTest, MergeWidensRegisterTypesToTheirCommonBase) {
    MethodInfo* method = scriptWithBody({{0xD0, 0x30, 0x47}});
    // The verifier is only constructed, not run: the method just gives it something to work on
    // while findCommonBase is called directly.
    Verifier verifier(method, *environment_);
    BlockLoader& types = *loader_;
    Traits* intType = types.builtinTraits(BuiltinType::kInt);
    Traits* stringType = types.builtinTraits(BuiltinType::kString);
    Traits* objectType = types.objectTraits();
    Traits* nullType = types.builtinTraits(BuiltinType::kNull);
    // Unrelated types meet at Object. A null pointer on either side makes the result null, the
    // null type gives way to String in either order, and equal types stay as they are.
    EXPECT_EQ(verifier.findCommonBase(intType, stringType), objectType);
    EXPECT_EQ(verifier.findCommonBase(intType, nullptr), nullptr);
    EXPECT_EQ(verifier.findCommonBase(nullptr, stringType), nullptr);
    EXPECT_EQ(verifier.findCommonBase(nullType, stringType), stringType);
    EXPECT_EQ(verifier.findCommonBase(stringType, nullType), stringType);
    EXPECT_EQ(verifier.findCommonBase(intType, intType), intType);
}

TEST_F(VerifierTest, ForwardBranchIntoAVerifiedBlockRequeuesIt) {
    // pushtrue; iftrue 6; nop; returnvoid: the fall-through block at 5 runs into the block state
    // the branch made at 6, so the emit pass sees one block start, at 6.
    MethodInfo* method = scriptWithBody({{0x26, 0x11, 0x01, 0x00, 0x00, 0x02, 0x47}});
    RecordingWriter writer;
    ASSERT_EQ(verifyError(method, writer), 0);
    // The iftrue ends at 5 and adds 1, so only 6 is a branch target; the nop at 5 is reached by
    // falling through.
    ASSERT_EQ(writer.blocks.size(), 1u);
    EXPECT_EQ(writer.blocks[0].pc, 6u);
}

TEST_F(VerifierTest, FailureReRunsVerboselyOnce) {
    CapturingStream console;
    core().setConsoleStream(&console);
    // The pushnull runs off the end of the code, which also puts its name in the trace. EXPECT is
    // needed here, because an ASSERT could leave the test before the stream is reset.
    EXPECT_EQ(verifyError({{0xD0, 0x30, 0x20}}), 1020);
    // The console is a local object, so the core must let go of it before the test returns.
    core().setConsoleStream(nullptr);
    EXPECT_NE(console.captured.find("typecheck "), std::string::npos);
    EXPECT_NE(console.captured.find("pushnull"), std::string::npos);
    // One trace: the type-check header appears once.
    EXPECT_EQ(console.captured.find("typecheck ", console.captured.find("typecheck ") + 1), std::string::npos);
}

}  // namespace
}  // namespace vexcore::testing
