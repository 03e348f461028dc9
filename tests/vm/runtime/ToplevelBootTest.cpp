// Booting the builtin block: the toplevel, its class registry and global object, and running a
// first user block.

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCOwnerScope.h"
#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/NativeClassTable.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"

#include <map>
#include <string>

namespace vexcore::testing {
namespace {

TEST_F(ToplevelTest, BootMakesObjectAndClassAndTheGlobalObject) {
    ASSERT_NE(toplevel_, nullptr);
    ClassClosure* objectClass = toplevel().objectClass();
    ClassClosure* classClass = toplevel().classClass();
    ASSERT_NE(objectClass, nullptr);
    ASSERT_NE(classClass, nullptr);
    EXPECT_EQ(toplevel().builtinClass(BuiltinClassId::Object), objectClass);
    EXPECT_EQ(toplevel().builtinClass(BuiltinClassId::Class), classClass);
    // Object.prototype ends the chain; Class.prototype leads to it; both class objects to Class.prototype.
    ScriptObject* objectPrototype = objectClass->prototypePtr();
    ASSERT_NE(objectPrototype, nullptr);
    EXPECT_EQ(objectPrototype->delegate(), nullptr);
    EXPECT_EQ(classClass->prototypePtr()->delegate(), objectPrototype);
    EXPECT_EQ(objectClass->delegate(), classClass->prototypePtr());
    EXPECT_EQ(classClass->delegate(), classClass->prototypePtr());
    // The global object binds the builtin classes.
    ScriptObject* global = toplevel().global();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(toplevel().getPublicProperty(global->toAtom(), text("Object")), objectClass->toAtom());
}

TEST_F(ToplevelTest, EveryBuiltinClassResolvesAtItsId) {
    // The typed vectors are declared as Vector$kind and shown by their type application.
    const std::map<std::string, std::string> vectorDisplayNames = {{"Vector$object", "Vector.<*>"},
                                                                    {"Vector$int", "Vector.<int>"},
                                                                    {"Vector$uint", "Vector.<uint>"},
                                                                    {"Vector$double", "Vector.<Number>"}};
    for (int32_t id = 0; id < kBuiltinClassCount; ++id) {
        ClassClosure* classObject = toplevel().builtinClass(id);
        ASSERT_NE(classObject, nullptr) << id;
        std::string expected(kBuiltinClassNames[id].name);
        if (const auto shown = vectorDisplayNames.find(expected); shown != vectorDisplayNames.end()) expected = shown->second;
        EXPECT_EQ(utf8(classObject->instanceTraits()->name()), expected) << id;
    }
}

TEST_F(ToplevelTest, AUserBlockRunsItsEntryScript) {
    const Atom result = run("result = 40 + 2;");
    EXPECT_EQ(result, VmCore::intToAtom(42));
}

// After the out-of-memory abort, a host holding the heap as a player instance tears its core and
// collector down and lets the heap go; a second core, booted on a heap made after that, runs script
// as the first did.
TEST_F(ToplevelTest, ACoreOnAFreshHeapRunsScriptAfterTheLastHeapAborted) {
    const std::vector<uint8_t> hog = compile("var keep:Array = []; while (true) keep.push(new Array(1000));");
    TearDown();
    (void)pelgc::GCHeap::destroy();
    pelgc::GCHeapSettings capped;
    capped.hardLimitPages = 16384;
    pelgc::GCHeap* cappedHeap = pelgc::GCHeap::init(capped);
    cappedHeap->playerInstanceCreated();
    SetUp();
    EXPECT_EQ(utf8(core().atomToString(run("result = [1, 2, 3].join('-');"))), "1-2-3");
    const bool ran = pelgc::runInsideHeap([&] {
        pelgc::GCOwnerScope owner(&gc());
        (void)catchScriptException(
            *core_,
            [&] {
                ScriptEnv* entry = core_->prepareBlock(hog.data(), hog.size(), toplevel_, nullptr, context_.get());
                (void)entry->initGlobal();
            },
            [](ScriptException*) {});
    });
    EXPECT_FALSE(ran);
    TearDown();
    cappedHeap->playerInstanceReleased();
    EXPECT_EQ(pelgc::GCHeap::instance(), nullptr);
    SetUp();
    EXPECT_EQ(utf8(core().atomToString(run("result = [1, 2, 3].join('-');"))), "1-2-3");
}

class ToplevelPreparationTest : public ToplevelTest {
protected:
    // The VerifyError id preparing a block throws: 0 when it prepares, -1 for any other value.
    int32_t preparationError(const std::vector<uint8_t>& bytes) {
        int32_t id = 0;
        (void)catchScriptException(
            core(), [&] { (void)core().prepareBlock(bytes.data(), bytes.size(), toplevel_, nullptr, context_.get()); },
            [&](ScriptException* exception) {
                const Atom verifyErrors = toplevel().builtinClass(BuiltinClassId::VerifyError)->toAtom();
                const bool isVerifyError = toplevel().instanceOf(exception->value(), verifyErrors) == kTrueAtom;
                id = isVerifyError ? errorIdOf(exception->value()) : -1;
            });
        return id;
    }
};

TEST_F(ToplevelPreparationTest, ABlockWithoutScriptsHasNoEntryPoint) {
    auto read = lsc::block::BlockReader::read(compile(""));
    ASSERT_TRUE(read.ok());
    lsc::block::Block block = read.value();
    block.scripts.clear();
    auto bytes = lsc::block::BlockWriter::write(block, lsc::block::InstructionCheck::None);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(preparationError(bytes.value()), 1047);
}

TEST_F(ToplevelPreparationTest, DamagedBlocksAreVerifyErrors) {
    std::vector<uint8_t> bytes = compile("var x:int = 1; x = x + 1;");
    ASSERT_GT(bytes.size(), 40u);
    bytes.resize(bytes.size() / 2);
    EXPECT_GT(preparationError(bytes), 1000);
    EXPECT_GT(preparationError(std::vector<uint8_t>(64, 0xFF)), 1000);
}

TEST_F(ToplevelTest, ErrorsOfSubclassesAreOfTheErrorKind) {
    bool threw = false;
    const Atom value = run("var o:* = null; result = o.x;", &threw);
    ASSERT_TRUE(threw);
    EXPECT_TRUE(core().isBuiltinType(value, BuiltinType::kError));
    EXPECT_EQ(errorIdOf(value), 1009);
    EXPECT_FALSE(core().isBuiltinType(toplevel().newObject()->toAtom(), BuiltinType::kError));
}

}  // namespace
}  // namespace vexcore::testing
