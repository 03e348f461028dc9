/*
 * Checks what calling a script function sets up before its body runs: the variables, registers,
 * locals, scope chain, target and queued actions of its activation. Definitions are built byte by
 * byte, turned into functions over those bytes and called through the runtime, which leaves an
 * activation open for the test to inspect. Finishing the activation closes the call and brings the
 * register and local stacks back down. The calls of one test share these stacks, so nested
 * activations end innermost first. The last tests do the same with clips on a stage and then read
 * definition headers directly, without a runtime.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "display/list/ActionList.h"
#include "player/legacy/LegacyFunctionHeader.h"
#include "player/legacy/amf/Amf0Writer.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyScriptFunction.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/legacy/ScriptObjectIterator.h"
#include "player/legacy/ScriptScopeNode.h"
#include "player/legacy/natives/LegacyPlayerNatives.h"
#include "tests/player/legacy/LegacyCallFixture.h"
#include "tests/player/legacy/LegacyStageFixture.h"

namespace lumio::testing {
namespace {

using Header = LegacyFunctionHeader;

// Writes function definitions as movies store them.
class DefinitionWriter {
public:
    // Register number 0 makes the parameter a variable of the activation object; another number
    // puts its argument into that register, provided the register count reaches that far.
    struct Parameter {
        uint8_t registerNumber;
        std::string name;
    };

    // A DefineFunction2 record with the body after it; bodySize overrides the stored size.
    static std::vector<uint8_t> function2(const std::vector<Parameter>& parameters, uint8_t registerCount,
                                          uint16_t flags, const std::vector<uint8_t>& body, int32_t bodySize = -1) {
        // The fields go out in the order the reader takes them, so no step can be moved. With no
        // parameters the record has 9 bytes: name 2, parameter count 2, register count 1, flags 2,
        // body size 2.
        std::vector<uint8_t> record;
        text(record, "f");
        u16(record, static_cast<uint16_t>(parameters.size()));
        record.push_back(registerCount);
        u16(record, flags);
        for (const Parameter& parameter : parameters) {
            record.push_back(parameter.registerNumber);
            text(record, parameter.name);
        }
        // A negative bodySize means the real size of the body; 0 and above is stored as given, so
        // a test can claim 200 bytes for a body of 3.
        u16(record, static_cast<uint16_t>(bodySize >= 0 ? bodySize : static_cast<int32_t>(body.size())));
        return wrap(Header::kDefineFunction2, record, body);
    }
    // A DefineFunction record: named parameters only.
    static std::vector<uint8_t> function1(const std::vector<std::string>& parameters, const std::vector<uint8_t>& body) {
        // This older form has no register count, no flags and no register byte before a parameter
        // name, so its parameters can become nothing but variables.
        std::vector<uint8_t> record;
        text(record, "g");
        u16(record, static_cast<uint16_t>(parameters.size()));
        for (const std::string& parameter : parameters) text(record, parameter);
        u16(record, static_cast<uint16_t>(body.size()));
        return wrap(Header::kDefineFunction, record, body);
    }

private:
    // Low byte first: 0x0105 is stored as 05 01.
    static void u16(std::vector<uint8_t>& out, uint16_t value) {
        out.push_back(static_cast<uint8_t>(value & 0xff));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }
    // The terminating zero is the one mark of where a name ends, as no length is stored with it.
    static void text(std::vector<uint8_t>& out, const std::string& value) {
        out.insert(out.end(), value.begin(), value.end());
        out.push_back(0);
    }
    // The stored length covers the record alone. The body follows it uncounted, and its size is
    // the last field inside the record.
    static std::vector<uint8_t> wrap(uint8_t action, const std::vector<uint8_t>& record,
                                     const std::vector<uint8_t>& body) {
        std::vector<uint8_t> out{action};
        u16(out, static_cast<uint16_t>(record.size()));
        out.insert(out.end(), record.begin(), record.end());
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

// A body of three actions (Play, Stop, End) as its bytes.
const std::vector<uint8_t> kBody{0x06, 0x07, 0x00};

// Calls go to self_, while "method" lives on prototype_, one step up. That leaves room above the
// prototype for what "super" should find.
class LegacyActivationTest : public LegacyCallFixture {
protected:
    void SetUp() override {
        LegacyCallFixture::SetUp();
        addGlobalClass("Array");
        prototype_ = newObject();
        self_ = newObject();
        (void)self_->setPrototype(objectValue(prototype_), 0);
    }

    // A script function over the bytes (kept by the test), stored as "method" of the prototype.
    LegacyScriptFunction* define(const std::vector<uint8_t>& bytes, ScriptScopeNode* scope = nullptr) {
        // The outer vector may grow and move its elements, but a moved vector keeps its buffer, so
        // the pointers that earlier functions hold into their bytes stay valid.
        definitions_.push_back(bytes);
        const std::vector<uint8_t>& kept = definitions_.back();
        // Each new function replaces the previous "method" of the prototype. An activation already
        // open for the previous one goes on, which is how a test nests two different functions.
        LegacyScriptFunction* function =
            LegacyScriptFunction::create(runtime(), nullptr, kept.data(), kept.size(), scope, nullptr, true);
        (void)prototype_->setVariable(name("method"), objectValue(function), 0);
        return function;
    }
    // Calls self.method(1, 2).
    bool callWithTwoArguments() {
        // The count handed to callFunction has to match what is pushed here, since the call takes
        // that many values off the stack.
        pushArguments({integer(1), integer(2)});
        // The false after the count asks for a plain call; with true the context is marked as
        // constructed.
        return runtime().callFunction(self_, nullptr, name("method"), 2, false, nullptr, 0, LegacyCallKind::kPlain);
    }

    // A value as the tables show it.
    std::string shown(ScriptAtom value) {
        // The known objects are compared by identity first. After that an object is judged by its
        // shape: a super target makes it "super", a slot named "callee" makes it "args".
        value = value.unwrapped();
        if (value.isUndefined()) return "undef";
        if (value.isNull()) return "null";
        if (value.kind() == ScriptAtom::Kind::kInteger) return std::to_string(value.integerValue());
        if (value.kind() != ScriptAtom::Kind::kObject) return "?";
        ScriptObject* object = value.objectValue();
        if (object == self_) return "self";
        if (object == runtime().global) return "global";
        if (object->getSuperTarget() != nullptr) return "super";
        if (object->findSlotExact(name("callee")) != nullptr) return "args";
        return "object";
    }
    // The activation object's variables in order, then the registers from 1.
    std::string describe(const LegacyActivation& context) {
        std::string text;
        ScriptObjectIterator slots(context.activationObject.get(), false);
        while (ScriptVariable* slot = slots.next()) {
            if (!text.empty()) text += " ";
            ScriptAtom slotName = slot->getNameAtom();
            // The text belongs to the caller, so it is freed once it has been copied into the
            // string.
            char* nameText = slotName.toCString();
            text += std::string(nameText) + "=" + shown(slot->value);
            pelgc::systemFree(nameText);
        }
        text += " |";
        // Register 0 is left out. With a register count of 0 or 1 the loop doesn't run and nothing
        // follows the bar.
        for (uint32_t r = 1; r < context.registerCount; ++r) {
            text += " r" + std::to_string(r) + "=" + shown(registers().at(context.registerBase + r));
        }
        return text;
    }

    ScriptObject* self_ = nullptr;
    ScriptObject* prototype_ = nullptr;
    // Functions and their queued actions point into these bytes instead of holding a copy, so the
    // bytes must stay until the functions are done with.
    std::vector<std::vector<uint8_t>> definitions_;
};

// Each row calls with the arguments 1 and 2, whatever number of parameters it declares. A third
// parameter is therefore undefined, and a second argument without a parameter still counts among
// the locals.
TEST_F(LegacyActivationTest, TheFlagsOfADefinitionDecideWhatTheActivationHolds) {
    using P = DefinitionWriter::Parameter;
    struct Case {
        const char* label;
        std::vector<P> parameters;
        uint8_t registerCount;
        uint16_t flags;
        const char* expected;
    };
    // A register count of 5 gives registers 0 to 4, just enough for four preloaded values from 1
    // upwards. A count of 3 ends at register 2, so a parameter meant for 7 is lost. With a count
    // of 1 the preloaded "this" finds no register, and it doesn't become a variable instead.
    const Case cases[] = {
        {"everything as variables", {{0, "a"}, {0, "b"}, {0, "c"}}, 0, 0,
         "this=self arguments=undef a=1 b=2 c=undef super=super |"},
        {"preloaded into registers in their order",
         {{0, "a"}},
         5,
         Header::kPreloadThis | Header::kPreloadArguments | Header::kPreloadSuper | Header::kPreloadGlobal,
         "a=1 | r1=self r2=args r3=super r4=global"},
        {"suppressed", {{0, "a"}}, 0, Header::kSuppressThis | Header::kSuppressArguments | Header::kSuppressSuper,
         "a=1 |"},
        {"register parameters skip the variables; a register past the count is dropped",
         {{2, "a"}, {0, "b"}, {7, "c"}},
         3,
         Header::kSuppressArguments | Header::kSuppressSuper,
         "this=self b=2 | r1=undef r2=1"},
        {"register 1 needs a count above 1", {}, 1, Header::kPreloadThis | Header::kSuppressSuper | Header::kSuppressArguments,
         " |"},
    };
    for (const Case& c : cases) {
        define(DefinitionWriter::function2(c.parameters, c.registerCount, c.flags, kBody));
        ASSERT_TRUE(callWithTwoArguments()) << c.label;
        const LegacyActivation* context = runtime().currentActivation();
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(describe(*context), c.expected) << c.label;
        // The call has moved both arguments from the stack to the locals, where the first one lies
        // at localBase.
        EXPECT_EQ(stack().top(), 0u) << "the arguments left, nothing pushed yet";
        EXPECT_EQ(context->localCount, 2u);
        EXPECT_EQ(locals().at(context->localBase).integerValue(), 1) << "arguments keep their order";
        // The activation must end before the next row, or the contexts would nest and the tops
        // checked below would not return to 0.
        runtime().finishActivation();
        EXPECT_EQ(registers().top(), 0u);
        EXPECT_EQ(locals().top(), 0u);
    }
}

TEST_F(LegacyActivationTest, TheBodyIsQueuedOnTheContextsOwnList) {
    struct Case {
        int32_t storedSize;
        int32_t expectedLength;
    };
    // The stored size, capped by what the data holds after the record.
    for (const Case c : {Case{3, 3}, Case{2, 2}, Case{200, 3}}) {
        // The stored size is taken when the data can meet it. With 3 body bytes present, 2 gives
        // 2, while 200 is cut to 3.
        LegacyScriptFunction* function = define(DefinitionWriter::function2({}, 0, 0, kBody, c.storedSize));
        pushArguments({integer(1)});
        ASSERT_TRUE(runtime().callFunction(self_, nullptr, name("method"), 1, true, nullptr, 0,
                                           LegacyCallKind::kPlain));
        const LegacyActivation* context = runtime().currentActivation();
        ASSERT_NE(context, nullptr);
        // The call itself doesn't run the body; it puts a single entry for it on the list of the
        // new context.
        const ActionEntry* entry = context->actions->head();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->next.get(), nullptr);
        // The entry points straight into the bytes of the definition. They are 15 here, 3 for code
        // and length, 9 for the record and 3 for the body, so the code starts at offset 12.
        EXPECT_EQ(entry->code, definitions_.back().data() + definitions_.back().size() - kBody.size());
        EXPECT_EQ(entry->length, c.expectedLength);
        EXPECT_EQ(entry->context, function->getSecurityContext());
        EXPECT_EQ(context->callKind, LegacyActivation::kConstructed);
        EXPECT_EQ(context->callee.get(), function);
        EXPECT_EQ(runtime().activationDepth(), 1);
        runtime().finishActivation();
        EXPECT_EQ(runtime().activationDepth(), 0);
    }
}

TEST_F(LegacyActivationTest, TheConstructCallTestAnswersForTheInnermostCall) {
    define(DefinitionWriter::function2({}, 0, 0, kBody));
    // The record's own flag stays false throughout, so a true answer can come only from the
    // activation that is current in the runtime.
    auto constructing = [this] {
        NativeCallRecord call{.runtime = &runtime(),
                              .thread = nullptr,
                              .argc = 0,
                              .args = nullptr,
                              .constructing = false,
                              .result = ScriptAtom::undefined(),
                              .thisValue = ScriptAtom::undefined(),
                              .methodIndex = 0,
                              .callee = nullptr};
        legacyConstructCallNative(&call);
        return call.result.unwrapped().booleanValue();
    };
    // Without any activation the answer is false too.
    EXPECT_FALSE(constructing());
    pushArguments({integer(1)});
    ASSERT_TRUE(runtime().callFunction(self_, nullptr, name("method"), 1, true, nullptr, 0, LegacyCallKind::kPlain));
    EXPECT_TRUE(constructing());
    // A plain call inside the construction runs as a plain one until it ends.
    ASSERT_TRUE(callWithTwoArguments());
    EXPECT_FALSE(constructing());
    runtime().finishActivation();
    // Ending the inner call makes the construction current again, and its answer comes back with
    // it.
    EXPECT_TRUE(constructing());
    runtime().finishActivation();
    EXPECT_FALSE(constructing());
}

TEST_F(LegacyActivationTest, TheScopeChainFollowsTheContentVersion) {
    ScriptObject* outer = newObject();
    ScriptScopeNode* defining = ScriptScopeNode::create(*outer, nullptr);
    // The test holds its own count on the node until the end, so the node outlasts both calls
    // whatever the function does with it.
    defining->incrementRef();
    define(DefinitionWriter::function1({"a"}, kBody), defining);
    // Walks from the innermost scope outwards. The activation object is picked out by identity, as
    // it would otherwise read as a plain "object"; the space after each name is part of the
    // expected text.
    auto chainOf = [this](const LegacyActivation& context) {
        std::string text;
        for (ScriptScopeNode* node = context.scopeChain.get(); node != nullptr; node = node->next()) {
            ScriptObject* scope = node->handle()->object();
            text += scope == context.activationObject.get() ? "activation " : shown(objectValue(scope)) + " ";
        }
        return text;
    };
    struct Case {
        int32_t version;
        const char* chain;
        const char* variables;
    };
    // Before version 6 the global object is the outermost scope and there is no "super".
    for (const Case c : {Case{10, "activation object ", "this=self arguments=undef a=1 super=super |"},
                         Case{5, "activation global ", "this=self arguments=undef a=1 |"}}) {
        // Set before the call because the chain is built during it. In version 5 the defining
        // scope is missing from the chain altogether: the global object follows the activation
        // directly.
        runtime().version = c.version;
        ASSERT_TRUE(callWithTwoArguments());
        const LegacyActivation* context = runtime().currentActivation();
        EXPECT_EQ(context->version, c.version);
        EXPECT_EQ(chainOf(*context), c.chain) << c.version;
        EXPECT_EQ(describe(*context), c.variables) << c.version;
        runtime().finishActivation();
    }
    pelgc::RCObject::decrementRef(defining);
}

TEST_F(LegacyActivationTest, NestedCallsStackTheirContextsAndArgumentsNameTheCaller) {
    // With 2 registers the preloaded arguments object lands in register 1, where the checks below
    // look for it.
    LegacyScriptFunction* outer = define(DefinitionWriter::function2({}, 2, Header::kPreloadArguments, kBody));
    ASSERT_TRUE(callWithTwoArguments());
    // The first call is still open here, so the second function is called from within it and the
    // first becomes its caller.
    LegacyScriptFunction* inner = define(DefinitionWriter::function2({}, 2, Header::kPreloadArguments, kBody));
    ASSERT_TRUE(callWithTwoArguments());
    EXPECT_EQ(runtime().activationDepth(), 2);
    const LegacyActivation* context = runtime().currentActivation();
    ScriptObject* arguments = registers().at(context->registerBase + 1).objectValue();
    EXPECT_EQ(slotValue(*arguments, "callee").objectValue(), inner);
    EXPECT_EQ(slotValue(*arguments, "caller").objectValue(), outer);
    EXPECT_EQ(arguments->getLength(), 2);
    runtime().finishActivation();
    // The current activation has changed, so both the context and its register have to be read
    // again; the old pointer belongs to the call that ended.
    context = runtime().currentActivation();
    arguments = registers().at(context->registerBase + 1).objectValue();
    EXPECT_TRUE(slotValue(*arguments, "caller").isNull()) << "the outermost call has no caller";
    // At the limit the next call aborts scripts instead of stacking a context.
    runtime().setRecursionLimit(1);
    // One activation is still open, which already meets a limit of 1.
    pushArguments({integer(1)});
    EXPECT_FALSE(runtime().callFunction(self_, nullptr, name("method"), 1, false, nullptr, 0, LegacyCallKind::kPlain));
    EXPECT_TRUE(runtime().scriptsAborted());
    EXPECT_EQ(runtime().activationDepth(), 1);
    // A refused call still leaves a result for its caller to pop: undefined, not the 1 that was
    // pushed as argument.
    EXPECT_TRUE(stack().pop().isUndefined());
}

// callMethod has to return with a result, but here the queued body is dropped without running. The
// context must go with it, and the caller must see that no value came.
TEST_F(LegacyActivationTest, AQueuedBodyNobodyRunsEndsItsContextAndGivesNoResult) {
    LegacyScriptFunction* function = define(DefinitionWriter::function2({}, 2, 0, kBody));
    // If the contexts stayed open, the fourth call would find three of them, meet the limit and
    // abort scripts.
    runtime().setRecursionLimit(3);
    // More calls than the limit allows nested: each one's context ends when its queued body is dropped.
    for (int call = 0; call < 10; ++call) {
        // It starts as 5, so that undefined afterwards proves the call overwrote it.
        RCScriptAtom result;
        result.assign(integer(5));
        const ScriptAtom argument = integer(1);
        EXPECT_FALSE(runtime().callMethod(*self_, *function, &argument, 1, &result)) << "no result came";
        EXPECT_TRUE(result.isUndefined());
        result.release();
    }
    EXPECT_FALSE(runtime().scriptsAborted());
    EXPECT_EQ(runtime().activationDepth(), 0);
    EXPECT_EQ(runtime().currentActivation(), nullptr);
    EXPECT_EQ(registers().top(), 0u);
    EXPECT_EQ(locals().top(), 0u);
    EXPECT_EQ(stack().top(), 0u);
}

// The function is never called here; the checks concern how other parts classify the object.
TEST_F(LegacyActivationTest, AScriptFunctionIsAFunctionToWatchesAndValues) {
    LegacyScriptFunction* function = define(DefinitionWriter::function2({}, 0, 0, kBody));
    EXPECT_TRUE(function->isFunction());
    EXPECT_FALSE(function->isNativeFunction());
    EXPECT_TRUE(Amf0Writer::isFunctionValue(objectValue(function))) << "functions do not travel";
    EXPECT_TRUE(self_->watch(name("x"), objectValue(function), ScriptAtom::undefined(), false));
}

// The chain runs from self_ to prototype_, which holds the called function, and on to an object
// whose "method" is a plain marker. Looking up "method" through super must skip the first and
// reach the marker.
TEST_F(LegacyActivationTest, SuperFindsTheMethodAboveTheOneCalled) {
    ScriptObject* grand = newObject();
    ScriptObject* inherited = newObject();
    (void)grand->setVariable(name("method"), objectValue(inherited), 0);
    (void)prototype_->setPrototype(objectValue(grand), 0);
    define(DefinitionWriter::function2({}, 2, Header::kPreloadSuper, kBody));
    ASSERT_TRUE(callWithTwoArguments());
    const LegacyActivation* context = runtime().currentActivation();
    ScriptObject* super = registers().at(context->registerBase + 1).objectValue();
    ASSERT_NE(super, nullptr);
    // This value holds a count on what the lookup found, which is given back by the release at the
    // end.
    RCScriptAtom found;
    ASSERT_TRUE(getMember(runtime(), *super, name("method"), found, 0, nullptr));
    EXPECT_EQ(found.objectValue(), inherited);
    found.release();
}

TEST_F(LegacyActivationTest, AnUnreadableDefinitionCallsNothing) {
    std::vector<uint8_t> bytes = DefinitionWriter::function2({{0, "a"}}, 0, 0, kBody);
    // Six bytes keep the action code, the length, the name and one byte of the count. The stored
    // length still says 12 while 3 bytes follow it.
    bytes.resize(6);  // the record cut inside its parameter count
    define(bytes);
    EXPECT_FALSE(callWithTwoArguments());
    EXPECT_EQ(runtime().currentActivation(), nullptr);
    // Both arguments are gone and a single undefined stands in their place, so the caller's stack
    // stays balanced even though nothing was called.
    ASSERT_EQ(stack().top(), 1u);
    EXPECT_TRUE(stack().pop().isUndefined());
}

// Script functions over real clips on a stage.
class LegacyStageActivationTest : public LegacyStageFixture {
protected:
    void SetUp() override {
        LegacyStageFixture::SetUp();
        // The stacks are made over the collector of the base fixture, so its set-up has to come
        // first. They are attached to the runtime before any call is made.
        for (auto* stack : {&action_, &registers_, &locals_}) *stack = std::make_unique<LumioScriptStack>(&gc());
        runtime_->attachCallStacks(action_.get(), registers_.get(), locals_.get());
        runtime_->setCurrentSecurityContext(standInContext(0x1000));
        loadLevel(0, clipsMovie(8));
    }
    // The order matters: ending an activation lowers the register and local stacks, so they must
    // still be attached. They are then detached before being destroyed, and all of this precedes
    // the base fixture that owns the collector. A failed assertion can leave activations open,
    // hence the loop.
    void TearDown() override {
        while (runtime_->currentActivation() != nullptr) runtime_->finishActivation();
        runtime_->attachCallStacks(nullptr, nullptr, nullptr);
        for (auto* stack : {&action_, &registers_, &locals_}) stack->reset();
        LegacyStageFixture::TearDown();
    }
    // Gives "none" when the register holds no timeline, so that a wrong value shows as a text
    // mismatch and not as a crash.
    std::string registerPath(const LegacyActivation& context, uint32_t index) {
        ScriptThread* timeline = registers_->at(context.registerBase + index).toScriptThread();
        return timeline != nullptr ? pathOf(runtime_->legacyObjectOf(*timeline)) : "none";
    }

    // A member and not a local of the test: an activation may stay open until TearDown, with its
    // queued entry still pointing into these bytes.
    std::vector<uint8_t> bytes_;
    std::unique_ptr<LumioScriptStack> action_;
    std::unique_ptr<LumioScriptStack> registers_;
    std::unique_ptr<LumioScriptStack> locals_;
};

TEST_F(LegacyStageActivationTest, TheTargetComesFromTheDefinitionOrFromThisByVersion) {
    // Three registers leave 1 and 2 for the preloaded values: the root comes first, the parent
    // second.
    bytes_ = DefinitionWriter::function2({}, 3,
                                         Header::kPreloadRoot | Header::kPreloadParent | Header::kSuppressArguments |
                                             Header::kSuppressSuper,
                                         kBody);
    // The clip of this scope differs from the one passed as "this" below, so the target shows
    // which of the two was used.
    ScriptScopeNode* defining = ScriptScopeNode::create(*object("0.a.b"), nullptr);
    defining->incrementRef();
    LegacyScriptFunction* function =
        LegacyScriptFunction::create(*runtime_, nullptr, bytes_.data(), bytes_.size(), defining, nullptr, true);
    struct Case {
        int32_t version;
        const char* target;
        const char* root;
        const char* parent;
    };
    // From version 6 the clip the function was defined in; before, the clip this stands for.
    for (const Case c : {Case{10, "_level0.a.b", "_level0", "_level0.a"}, Case{5, "_level0.c", "_level0", "_level0"}}) {
        stageRuntime().version = c.version;
        // The function is passed directly with an undefined name, so nothing is looked up on the
        // clip.
        ASSERT_TRUE(runtime_->callFunction(object("0.c"), nullptr, ScriptAtom::undefined(), 0, false, function, 0,
                                           LegacyCallKind::kPlain));
        const LegacyActivation* context = runtime_->currentActivation();
        auto* target = dynamic_cast<ScriptThread*>(context->target.get());
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(pathOf(runtime_->legacyObjectOf(*target)), c.target) << c.version;
        // Both registers follow the chosen target: the parent of _level0.a.b is _level0.a, that of
        // _level0.c is _level0 itself.
        EXPECT_EQ(registerPath(*context, 1), c.root) << c.version;
        EXPECT_EQ(registerPath(*context, 2), c.parent) << c.version;
        runtime_->finishActivation();
    }
    pelgc::RCObject::decrementRef(defining);
}

TEST(LegacyFunctionHeaderTest, EveryFieldMustLieInsideTheRecordAndTheData) {
    // The two bytes of the flags differ, so reading them in the wrong order would give 0x0501 and
    // fail the check below.
    const std::vector<uint8_t> good = DefinitionWriter::function2({{1, "x"}, {0, "yy"}}, 4, 0x0105, kBody);
    const std::optional<Header> header = readLegacyFunctionHeader(good.data(), good.size());
    ASSERT_TRUE(header.has_value());
    EXPECT_TRUE(header->isFunction2);
    EXPECT_EQ(header->registerCount, 4);
    EXPECT_EQ(header->flags, 0x0105);
    ASSERT_EQ(header->parameters.size(), 2u);
    EXPECT_EQ(header->parameters[0].registerNumber, 1);
    EXPECT_STREQ(header->parameters[1].name, "yy");
    EXPECT_EQ(header->bodyLength, kBody.size());

    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> countTooLarge = good;
    // The count now claims 255 parameters, while the record length still covers two.
    countTooLarge[5] = 0xff;  // the parameter count's low byte (after code, length and "f\0")
    // The body size is two zero bytes right after the name. Once the terminator is a 'z', the name
    // runs on to the first of them and reads "abcz", which leaves one byte where the size needs
    // two.
    std::vector<uint8_t> nameUnterminated = DefinitionWriter::function1({"abc"}, {});
    nameUnterminated[nameUnterminated.size() - 3] = 'z';  // the parameter name's terminator
    std::vector<uint8_t> recordPastData = good;
    // The length becomes 255, though 19 bytes follow it: 16 of record and 3 of body.
    recordPastData[1] = 0xff;
    const Case cases[] = {
        {"empty", {}, "action code"},
        {"other action", {0x96, 0, 0}, "not a function definition"},
        {"no length", {Header::kDefineFunction2, 1}, "record length"},
        {"record past the data", recordPastData, "record past the end of the data"},
        {"parameter count beyond the record", countTooLarge, "parameter count"},
        {"a parameter name running into the body size", nameUnterminated, "body size"},
    };
    for (const Case& c : cases) {
        // The reason starts as null, so a non-null one must come from the reader. The assertion on
        // it stops the test before a null text is compared.
        LegacyFunctionHeaderError error{nullptr, 0};
        EXPECT_FALSE(readLegacyFunctionHeader(c.bytes.data(), c.bytes.size(), &error).has_value()) << c.label;
        ASSERT_NE(error.reason, nullptr) << c.label;
        EXPECT_STREQ(error.reason, c.reason) << c.label;
    }
}

}  // namespace
}  // namespace lumio::testing
