#include <cstdint>

#include "tests/vm/aot/AotTestSupport.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/BlockEnvDefinitionCache.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/ExecutionHooks.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptExceptionUnwind.h"
#include "vm/core/TryFrame.h"
#include "vm/aot/AotOps.h"
#include "vm/aot/AotProperties.h"

namespace vexcore::testing {
namespace {

class AotFramesTest : public AotTest {
protected:
    void SetUp() override {
        AotTest::SetUp();
        // thrower() throws two calls below its caller: RangeError 7 for kind 0, else TypeError 8.
        loadScript(
            "package { public function thrower(kind:int):void { inner(kind); } }\n"
            "package { public function inner(kind:int):void {\n"
            "  if (kind == 0) throw new RangeError(\"r\", 7); else throw new TypeError(\"t\", 8); } }\n"
            "package { public var defined:int = 3; }\n"
            "package { public function probe(o:Object):* { return o.nowhere; } }\n");
    }

    // The first pool multiname naming name, without a namespace set when plain (0: none).
    [[nodiscard]] uint32_t nameIndex(const char* name, bool plain) {
        PoolObject* pool = env()->method()->pool();
        for (uint32_t i = 1; i < pool->multinameCount(); ++i) {
            Multiname multiname;
            pool->parseMultiname(multiname, i);
            if (multiname.name() == text(name) && !(plain && multiname.hasNamespaceSet())) return i;
        }
        return 0;
    }

    [[nodiscard]] Traits* errorType(BuiltinClassId id) { return toplevel().builtinClass(id)->instanceTraits(); }

    // Calls thrower(kind) from frame, as compiled code calls a function property of the global object.
    void callThrower(CallFrame* frame, int32_t kind) {
        const Multiname name = publicName("thrower");
        Atom args[2] = {global(), integerAtom(kind)};
        (void)aotCallProperty(frame, &name, 2, args);
    }
};

TEST_F(AotFramesTest, NullOrUndefinedErrors) {
    EXPECT_EQ(inFrame([&](CallFrame*) { aotThrowNullOrUndefinedError(env(), kUndefinedAtom); }), 1010);
    for (Atom value : {Atom{0}, Atom{1}, Atom{2}, Atom{3}, integerAtom(7)}) {
        EXPECT_EQ(inFrame([&](CallFrame*) { aotThrowNullOrUndefinedError(env(), value); }), 1009) << value;
    }
    EXPECT_EQ(inFrame([&](CallFrame*) { aotThrowNullPointerError(env()); }), 1009);
    // Made, not thrown.
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_EQ(errorIdOf(aotNewNullReferenceError(frame, kUndefinedAtom)), 1010);
                  const Atom error = aotNewNullReferenceError(frame, kNullObjectAtom);
                  EXPECT_EQ(errorIdOf(error), 1009);
                  EXPECT_TRUE(core().istype(error, errorType(BuiltinClassId::TypeError)));
              }),
              0);
}

TEST_F(AotFramesTest, ThrowCarriesTheValue) {
    EXPECT_EQ(inFrame([&](CallFrame* frame) { aotThrow(frame, integerAtom(42)); }), -1);
    EXPECT_EQ(thrown_, integerAtom(42));
    EXPECT_EQ(core().innermostFrame(), nullptr);
}

TEST_F(AotFramesTest, PoolStringsAndBlocks) {
    PoolObject* pool = env()->method()->pool();
    EXPECT_EQ(aotPoolString(pool, 0), core().constant(CoreString::kEmpty));
    static const CompiledBlockRecord neverLoaded{};
    EXPECT_EQ(aotPoolForBlock(pool, &neverLoaded), nullptr);
}

TEST_F(AotFramesTest, DefinitionCacheAnswersUntilTheDefinitionsChange) {
    PoolObject* pool = env()->method()->pool();
    BlockEnvDefinitionCache* cache = env()->blockEnv()->definitionCache();
    ASSERT_NE(cache, nullptr);
    // The pool multiname naming "defined" (compile the name into the block).
    const uint32_t definedIndex = nameIndex("defined", true);
    ASSERT_NE(definedIndex, 0u);
    ScriptObject* owner = nullptr;
    ASSERT_EQ(inFrame([&](CallFrame*) { owner = aotFindDefinition(env(), env()->blockEnv(), pool, definedIndex); }), 0);
    EXPECT_EQ(owner, script_->global());
    EXPECT_EQ(cache->get(definedIndex - 1), owner);
    // The lookup answers from the slot while the definitions stay as they were, and looks the name up
    // again once they change (a slot planted here stands for an answer gone stale).
    ScriptObject* planted = toplevel().newArray(nullptr, 0);
    cache->set(definedIndex - 1, planted);
    ASSERT_EQ(inFrame([&](CallFrame*) { owner = aotFindDefinition(env(), env()->blockEnv(), pool, definedIndex); }), 0);
    EXPECT_EQ(owner, planted);
    // The slots are indexed by the names of the pool the block environment was made for: code of
    // another pool never reads them (its index names something else there).
    ASSERT_NE(core().builtinPool(), pool);
    ASSERT_EQ(inFrame([&](CallFrame*) {
                  owner = aotFindDefinition(env(), env()->blockEnv(), core().builtinPool(), definedIndex);
              }),
              0);
    EXPECT_EQ(owner, script_->global());
    ASSERT_NE(core().executionHooks(), nullptr);
    core().executionHooks()->notifyGlobalDropped();
    ASSERT_EQ(inFrame([&](CallFrame*) { owner = aotFindDefinition(env(), env()->blockEnv(), pool, definedIndex); }), 0);
    EXPECT_EQ(owner, script_->global());
}

TEST_F(AotFramesTest, TheEnvironmentsNotesAnswerTheirNamesUntilTheDefinitionsChange) {
    // Three names of definitions: shared and sharing given the first note, other the last one.
    const uint32_t shared = nameIndex("defined", true);
    const uint32_t sharing = nameIndex("inner", true);
    const uint32_t other = nameIndex("RangeError", false);
    ASSERT_NE(shared, 0u);
    ASSERT_NE(sharing, 0u);
    ASSERT_NE(other, 0u);
    constexpr uint32_t kShared = 0;
    constexpr uint32_t kOther = kDefinitionNotes - 1;
    PoolObject* pool = env()->method()->pool();
    Atom expected[3] = {};
    ScriptObject* planted = toplevel().newArray(nullptr, 0);
    Atom found[8] = {};
    uint32_t notedNames[7] = {};
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  const uint32_t byIndex[3] = {shared, sharing, other};
                  for (int i = 0; i < 3; ++i) {
                      expected[i] = objectAtom(aotFindDefinition(env(), env()->blockEnv(), pool, byIndex[i]));
                  }
                  Atom scopes[1];
                  aot::MethodState st(env(), core(), frame, scopes, 1);
                  // The first lookup of a note's name after the definitions changed takes the note; a
                  // name of another note takes that one; another name of a taken note is looked up in
                  // the block's cache and leaves the note to the first.
                  core().executionHooks()->notifyGlobalDropped();
                  found[0] = aot::findDef(st, shared, kShared);
                  found[1] = aot::findDef(st, other, kOther);
                  found[2] = aot::findDef(st, sharing, kShared);
                  notedNames[0] = env()->notedName(kShared);
                  notedNames[1] = env()->notedName(kOther);
                  // While the generation stays, each note answers (a planted answer stands for one the
                  // lookup would no longer give), the other's answer as it was.
                  env()->noteDefinition(kShared, shared, *core().definitionGeneration(), planted);
                  found[3] = aot::findDef(st, shared, kShared);
                  found[4] = aot::findDef(st, other, kOther);
                  notedNames[2] = env()->notedName(kOther);
                  // Once a global object is given up, a name is looked up again and noted anew, and the
                  // notes of the earlier generation are emptied: none answers with its old definition.
                  core().executionHooks()->notifyGlobalDropped();
                  found[5] = aot::findDef(st, sharing, kShared);
                  notedNames[3] = env()->notedName(kShared);
                  notedNames[4] = env()->notedName(kOther);
                  found[6] = aot::findDef(st, shared, kShared);
                  notedNames[5] = env()->notedName(kShared);
                  found[7] = aot::findDef(st, other, kOther);
                  notedNames[6] = env()->notedName(kOther);
              }),
              0);
    EXPECT_NE(expected[2], expected[0]);
    EXPECT_EQ(found[0], expected[0]);
    EXPECT_EQ(found[1], expected[2]);
    EXPECT_EQ(found[2], expected[1]);
    EXPECT_EQ(notedNames[0], shared);
    EXPECT_EQ(notedNames[1], other);
    EXPECT_EQ(found[3], objectAtom(planted));
    EXPECT_EQ(found[4], expected[2]);
    EXPECT_EQ(notedNames[2], other);
    EXPECT_EQ(found[5], expected[1]);
    EXPECT_EQ(notedNames[3], sharing);
    EXPECT_EQ(notedNames[4], 0u);
    EXPECT_EQ(found[6], expected[0]);
    EXPECT_EQ(notedNames[5], sharing);
    EXPECT_EQ(found[7], expected[2]);
    EXPECT_EQ(notedNames[6], other);
    EXPECT_EQ(env()->notedGeneration(), *core().definitionGeneration());
    // A name no script defines raises ReferenceError #1065 and notes nothing: the notes stay as the
    // move of the generation before it left them, empty.
    const uint32_t nowhere = nameIndex("nowhere", false);
    ASSERT_NE(nowhere, 0u);
    EXPECT_EQ(inFrame([&](CallFrame* frame) {
                  Atom scopes[1];
                  aot::MethodState st(env(), core(), frame, scopes, 1);
                  core().executionHooks()->notifyGlobalDropped();
                  (void)aot::findDef(st, nowhere, kOther);
              }),
              1065);
    EXPECT_EQ(env()->notedName(kShared), 0u);
    EXPECT_EQ(env()->notedName(kOther), 0u);
    EXPECT_NE(env()->notedGeneration(), *core().definitionGeneration());
}

TEST_F(AotFramesTest, AMoveOfTheGenerationEmptiesTheNotesOfEveryEnvironment) {
    // Compiled code trusts a note that names its name without comparing generations: a move must
    // have emptied the notes of every environment holding some, each time it moves.
    const uint32_t shared = nameIndex("defined", true);
    ASSERT_NE(shared, 0u);
    MethodEnv* envs[2] = {env(), functionEnv("thrower")};
    ASSERT_NE(envs[1], nullptr);
    ScriptObject* planted = toplevel().newArray(nullptr, 0);
    for (int round = 0; round < 2; ++round) {
        for (MethodEnv* each : envs) each->noteDefinition(0, shared, *core().definitionGeneration(), planted);
        for (MethodEnv* each : envs) {
            EXPECT_EQ(each->notedName(0), shared) << round;
            EXPECT_EQ(each->notedDefinition(0), planted) << round;
        }
        core().executionHooks()->notifyGlobalDropped();
        for (MethodEnv* each : envs) {
            EXPECT_EQ(each->notedName(0), 0u) << round;
            EXPECT_EQ(each->notedDefinition(0), nullptr) << round;
        }
    }
    // Once emptied, a note is filled again by a lookup and answers the name's definition.
    EXPECT_EQ(inFrame([&](CallFrame* frame) {
                  Atom scopes[1];
                  aot::MethodState st(env(), core(), frame, scopes, 1);
                  EXPECT_EQ(aot::findDef(st, shared, 0), aot::findDef(st, shared, 0));
              }),
              0);
    EXPECT_EQ(env()->notedName(0), shared);
}

TEST_F(AotFramesTest, UndefinedDefinitionLeavesTheSlotEmpty) {
    PoolObject* pool = env()->method()->pool();
    const uint32_t index = nameIndex("nowhere", false);
    ASSERT_NE(index, 0u);
    EXPECT_EQ(inFrame([&](CallFrame*) { (void)aotFindDefinition(env(), env()->blockEnv(), pool, index); }), 1065);
    EXPECT_EQ(env()->blockEnv()->definitionCache()->get(index - 1), nullptr);
}

// One compiled method with handlers: the try frame, the offset, the search, as generated code does.
class AotHandlerTest : public AotFramesTest {
protected:
    // Runs the body at offset under a try frame and answers the handler chosen (-2: none was needed).
    int32_t catchAt(CallFrame* frame, int32_t offset, int32_t kind, const AotHandler* handlers, Traits* const* types,
                    int32_t count, Atom* caught) {
        TryFrame tryFrame;
        tryFrame.beginTry(core());
        try {
            callThrower(frame, kind);
            tryFrame.endTry();
            return -2;
        } catch (const ScriptExceptionUnwind&) {
        }
        const int32_t handler = aotFindCatchHandler(env(), &tryFrame, offset, count, handlers, types, caught);
        // The callee frames are gone: the method's own frame is innermost again.
        EXPECT_EQ(core().innermostFrame(), frame);
        tryFrame.endTry();
        return handler;
    }
};

TEST_F(AotHandlerTest, FirstMatchingHandlerInTableOrderWins) {
    const AotHandler handlers[] = {{0, 20, 30, 0, 0, 0}, {5, 20, 40, 0, 0, 0}, {5, 20, 50, 0, 0, 0}};
    Traits* typeErrorFirst[] = {errorType(BuiltinClassId::TypeError), nullptr, errorType(BuiltinClassId::RangeError)};
    Traits* rangeErrorFirst[] = {errorType(BuiltinClassId::RangeError), nullptr, nullptr};
    Atom caught = kUndefinedAtom;
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  // A RangeError at 10: the TypeError handler passes, the untyped one takes it.
                  EXPECT_EQ(catchAt(frame, 10, 0, handlers, typeErrorFirst, 3, &caught), 1);
                  EXPECT_TRUE(core().istype(caught, errorType(BuiltinClassId::RangeError)));
                  EXPECT_EQ(catchAt(frame, 10, 0, handlers, rangeErrorFirst, 3, &caught), 0);
                  // Offset 2 lies only in the first range.
                  EXPECT_EQ(catchAt(frame, 2, 1, handlers, typeErrorFirst, 3, &caught), 0);
              }),
              0);
}

TEST_F(AotHandlerTest, NoMatchingHandlerRethrowsToTheCaller) {
    const AotHandler handlers[] = {{0, 10, 30, 0, 0, 0}};
    Traits* types[] = {errorType(BuiltinClassId::TypeError)};
    Atom caught = kUndefinedAtom;
    // Outside the range, then inside it with a type that does not match.
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)catchAt(frame, 15, 1, handlers, types, 1, &caught); }), 8);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)catchAt(frame, 5, 0, handlers, types, 1, &caught); }), 7);
    EXPECT_EQ(core().innermostFrame(), nullptr);
}

TEST_F(AotHandlerTest, ThrowInsideCatchBodyIsMatchedAgainWithItsOffset) {
    // Handler 0 protects [0, 10) and its body lies at [30, 40); handler 1 protects [30, 35).
    const AotHandler handlers[] = {{0, 10, 30, 0, 0, 0}, {30, 35, 50, 0, 0, 0}};
    Traits* types[] = {nullptr, nullptr};
    const auto run = [&](CallFrame* frame, int32_t throwOffsetInCatch) {
        TryFrame tryFrame;
        tryFrame.beginTry(core());
        int32_t offset = 5;
        int32_t handler = -1;
        Atom caught = kUndefinedAtom;
        for (;;) {
            try {
                if (handler == -1) callThrower(frame, 0);
                if (handler == 0) {
                    offset = throwOffsetInCatch;
                    callThrower(frame, 1);
                }
                tryFrame.endTry();
                return handler;
            } catch (const ScriptExceptionUnwind&) {
            }
            handler = aotFindCatchHandler(env(), &tryFrame, offset, 2, handlers, types, &caught);
            if (handler == 1) {
                tryFrame.endTry();
                return handler;
            }
        }
    };
    int32_t chosen = -1;
    EXPECT_EQ(inFrame([&](CallFrame* frame) { chosen = run(frame, 32); }), 0);
    EXPECT_EQ(chosen, 1);
    // Outside every range: the caller's try frame gets the TypeError.
    EXPECT_EQ(inFrame([&](CallFrame* frame) { chosen = run(frame, 38); }), 8);
    EXPECT_TRUE(core().istype(thrown_, errorType(BuiltinClassId::TypeError)));
    EXPECT_EQ(core().innermostFrame(), nullptr);
}

TEST_F(AotFramesTest, CatchTypeRecords) {
    const AotCatchTypeRecord plain{0, 0, 0};
    EXPECT_EQ(aotResolveType(env(), &plain), toplevel().builtinTraits(BuiltinType::kObject));
}

}  // namespace
}  // namespace vexcore::testing
