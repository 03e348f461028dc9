// The generated glue of the sample block (tests/tools/lsgluegen/GlueSample.ls), compiled and run:
// the thunks unbox receivers and arguments, supply the defaults of missing optional arguments, pass
// rest arguments and box results; natives without a handler get the not-implemented entry; the
// class table and the descriptor describe the block; the generated creation procedure makes a class
// object whose instances are the native class's; the constants header holds the declared values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <vector>

#include "glue_sample_constants.h"
#include "glue_sample_glue.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lsgluegen/runtime/SampleObject.h"
#include "tests/vm/core/ClassClosureTestSupport.h"
#include "tools/lsgluegen/runtime/GlueSupport.h"

namespace vexcore {
namespace {

VmCore* testCore = nullptr;

// What the last handler call received.
struct Received {
    double n = 0;
    uint32_t u = 0;
    bool flag = false;
    String* s = nullptr;
    Atom any = kNoAtom;
    String* none = nullptr;
    uint32_t big = 0;
    int32_t negative = 0;
    Atom* rest = nullptr;
    int32_t restCount = -1;
    const void* receiver = nullptr;
};
Received received;

}  // namespace

// The glue reaches the core through the method environment; these tests have a core and no
// environments, so they stand in for that lookup (the runtime library's own definitions are then
// not linked).
namespace glue {
VmCore* coreOf(MethodEnv*) { return testCore; }
String* constantString(MethodEnv*, const char* utf8, int32_t length) {
    return testCore->internStringUTF8(utf8, length, true);
}
}  // namespace glue

// ---- Handlers of the sample block (Sample_set_size, Sample_static__describe, Global_sampleMissing
// and Sealed's class creation are left unwritten on purpose; Sample's is generated) ----

int32_t Global_sampleAdd(MethodEnv*, ScriptObject*, int32_t a, int32_t b) { return a + b; }

String* Global_sampleDefaults(MethodEnv*, ScriptObject* global, double n, uint32_t u, bool flag, String* s, Atom any,
                              String* none, uint32_t big, int32_t negative) {
    received = {n, u, flag, s, any, none, big, negative, nullptr, -1, global};
    return s;
}

uint32_t Global_sampleRest(MethodEnv*, ScriptObject*, String* first, Atom* rest, int32_t restCount) {
    received.s = first;
    received.rest = rest;
    received.restCount = restCount;
    return static_cast<uint32_t>(restCount);
}

double Global_sampleHalf(MethodEnv*, ScriptObject*, double x) { return x / 2; }

bool Global_sampleFlags(MethodEnv*, ScriptObject*, bool a, Atom b) {
    received.any = b;
    return !a;
}

int32_t Sample_get_size(MethodEnv*, SampleObject* self) {
    received.receiver = self;
    return 7;
}

double Sample_LS3_twice(MethodEnv*, SampleObject*, double x) { return 2 * x; }

Atom Sample_static_make(MethodEnv*, ClassClosure* cls, Atom* rest, int32_t restCount) {
    received.receiver = cls;
    received.restCount = restCount;
    return restCount > 0 ? rest[0] : kNullObjectAtom;
}

namespace {

using Thunk = Atom (*)(MethodEnv*, int32_t, Atom*);

const NativeMethodEntry* entryOf(uintptr_t handler) {
    for (const NativeMethodEntry* entry = glue::glue_sampleGlue().methods; entry->methodId != -1; ++entry) {
        if (entry->handler == handler) return entry;
    }
    return nullptr;
}

template <typename Handler>
uintptr_t address(Handler* handler) {
    return reinterpret_cast<uintptr_t>(handler);
}

// Receivers are real objects of the classes the thunks name: a plain Object for the globals, a
// SampleObject and a class object of a sealed class loaded for the test.
class GlueThunkTest : public testing::ClassClosureTest {
protected:
    // No collection behind the test's back; the receivers are rooted all the same.
    bool collectsOnItsOwn() const override { return false; }
    void SetUp() override {
        ClassClosureTest::SetUp();
        testCore = &core();
        received = {};
        receiverRoot_ = std::make_unique<pelgc::GCRoot>(&gc(), &receivers_, sizeof(receivers_));
        testing::BlockModel model;
        model.addClass("Sample", "Object", {}, lsc::block::instance_flags::kSealed);
        model.addScript();
        receivers_.pool = load(model.bytes());
        receivers_.sampleClass = classObject(receivers_.pool, 0);
        DispatchTable* instances = receivers_.sampleClass->instanceTable();
        receivers_.sample = new (&gc(), instances->traits()) SampleObject(instances);
    }
    void TearDown() override {
        receiverRoot_.reset();
        testCore = nullptr;
        ClassClosureTest::TearDown();
    }

    // Calls the handler's thunk with a receiver and the arguments (argv[0] the receiver).
    template <typename Handler>
    Atom call(Handler* handler, Atom receiver, std::vector<Atom> arguments) {
        const NativeMethodEntry* entry = entryOf(address(handler));
        EXPECT_NE(entry, nullptr);
        if (entry == nullptr) return kNoAtom;
        arguments.insert(arguments.begin(), receiver);
        argv_ = std::move(arguments);
        const auto thunk = reinterpret_cast<Thunk>(entry->argumentThunk);
        return thunk(nullptr, static_cast<int32_t>(argv_.size() - 1), argv_.data());
    }

    [[nodiscard]] ScriptObject* global() { return toplevel_->objectPrototype_; }
    [[nodiscard]] Atom globalAtom() { return objectAtom(global()); }
    [[nodiscard]] Atom sampleAtom() { return objectAtom(receivers_.sample); }
    [[nodiscard]] Atom sampleClassAtom() { return objectAtom(receivers_.sampleClass); }
    [[nodiscard]] Atom str(const char* latin1) { return stringAtom(core().newStringLatin1(latin1)); }
    [[nodiscard]] Atom boxed(double value) { return core().allocDouble(value); }

    std::vector<Atom> argv_;
    struct Receivers {
        PoolObject* pool = nullptr;
        ClassClosure* sampleClass = nullptr;
        SampleObject* sample = nullptr;
    } receivers_;
    std::unique_ptr<pelgc::GCRoot> receiverRoot_;
};

TEST_F(GlueThunkTest, MissingOptionalArgumentsGetTheirDefaults) {
    EXPECT_EQ(call(&Global_sampleAdd, globalAtom(), {VmCore::intToAtom(2)}), VmCore::intToAtom(7));
    EXPECT_EQ(call(&Global_sampleAdd, globalAtom(), {VmCore::intToAtom(2), VmCore::intToAtom(40)}), VmCore::intToAtom(42));

    const Atom result = call(&Global_sampleDefaults, globalAtom(), {});
    EXPECT_TRUE(std::isnan(received.n));
    EXPECT_EQ(received.u, 7u);
    EXPECT_TRUE(received.flag);
    ASSERT_NE(received.s, nullptr);
    EXPECT_EQ(received.s, core().internStringUTF16(u"d\u00e9j\u00e0 \"vu\""));
    EXPECT_EQ(received.any, kNullObjectAtom);
    EXPECT_EQ(received.none, nullptr);
    EXPECT_EQ(received.big, 4294967295u);
    EXPECT_EQ(received.negative, INT32_MIN);
    EXPECT_EQ(result, stringAtom(received.s));
    EXPECT_EQ(received.receiver, global());

    EXPECT_EQ(call(&Sample_LS3_twice, sampleAtom(), {}), core().doubleToAtom(3.0));
    EXPECT_EQ(call(&Global_sampleFlags, globalAtom(), {kTrueAtom}), kFalseAtom);
    EXPECT_EQ(received.any, kUndefinedAtom);
}

TEST_F(GlueThunkTest, PassedArgumentsReplaceTheDefaults) {
    const Atom text = str("given");
    (void)call(&Global_sampleDefaults, globalAtom(),
               {core().doubleToAtom(0.5), VmCore::uintToAtom(3), kFalseAtom, text, VmCore::intToAtom(9), kNullStringAtom,
                VmCore::uintToAtom(1), VmCore::intToAtom(-1)});
    EXPECT_EQ(received.n, 0.5);
    EXPECT_EQ(received.u, 3u);
    EXPECT_FALSE(received.flag);
    EXPECT_EQ(received.s, atomString(text));
    EXPECT_EQ(received.any, VmCore::intToAtom(9));
    EXPECT_EQ(received.none, nullptr);
    EXPECT_EQ(received.big, 1u);
    EXPECT_EQ(received.negative, -1);
}

// The invoker coerces already; values in another form still convert instead of being misread.
TEST_F(GlueThunkTest, ArgumentsInAnotherFormStillConvert) {
    EXPECT_EQ(call(&Global_sampleAdd, globalAtom(), {boxed(2.9), str("40")}), VmCore::intToAtom(42));
    const Atom half = call(&Global_sampleHalf, globalAtom(), {VmCore::intToAtom(5)});
    ASSERT_TRUE(isDoubleAtom(half));
    EXPECT_EQ(atomDouble(half), 2.5);
    EXPECT_EQ(call(&Global_sampleFlags, globalAtom(), {VmCore::intToAtom(0)}), kTrueAtom);
    (void)call(&Global_sampleRest, globalAtom(), {kUndefinedAtom});
    EXPECT_EQ(received.s, nullptr);
}

TEST_F(GlueThunkTest, RestArgumentsFollowTheDeclaredOnes) {
    EXPECT_EQ(call(&Global_sampleRest, globalAtom(), {str("first")}), VmCore::uintToAtom(0));
    EXPECT_EQ(received.rest, nullptr);
    EXPECT_EQ(received.restCount, 0);

    EXPECT_EQ(call(&Global_sampleRest, globalAtom(), {str("first"), VmCore::intToAtom(1), kTrueAtom}),
              VmCore::uintToAtom(2));
    EXPECT_EQ(utf8(received.s), "first");
    EXPECT_EQ(received.rest, argv_.data() + 2);
    EXPECT_EQ(received.restCount, 2);

    // A method with a rest parameter only, on a class object receiver.
    EXPECT_EQ(call(&Sample_static_make, sampleClassAtom(), {VmCore::intToAtom(5), kFalseAtom}), VmCore::intToAtom(5));
    EXPECT_EQ(received.restCount, 2);
    EXPECT_EQ(received.receiver, receivers_.sampleClass);
}

TEST_F(GlueThunkTest, ResultsAreBoxedByTheirDeclaredType) {
    const Atom half = call(&Global_sampleHalf, globalAtom(), {VmCore::intToAtom(6)});
    EXPECT_EQ(half, VmCore::intToAtom(3));
    const Atom fraction = call(&Global_sampleHalf, globalAtom(), {core().doubleToAtom(5.0)});
    ASSERT_TRUE(isDoubleAtom(fraction));
    EXPECT_EQ(atomDouble(fraction), 2.5);
    EXPECT_EQ(call(&Sample_get_size, sampleAtom(), {}), VmCore::intToAtom(7));
    EXPECT_EQ(received.receiver, receivers_.sample);
}

TEST_F(GlueThunkTest, NativesWithoutAHandlerThrowNotImplemented) {
    const uintptr_t notImplemented = address(&glue::notImplemented);
    int entries = 0;
    int unwritten = 0;
    for (const NativeMethodEntry* entry = glue::glue_sampleGlue().methods; entry->methodId != -1; ++entry) {
        ++entries;
        if (entry->handler == notImplemented) {
            ++unwritten;
            EXPECT_EQ(entry->argumentThunk, notImplemented);
        } else {
            EXPECT_NE(entry->argumentThunk, notImplemented);
        }
        EXPECT_EQ(entry->adjustment, 0);
    }
    EXPECT_EQ(entries, 11);
    EXPECT_EQ(unwritten, 3);  // Sample_set_size, Sample_static__describe, Global_sampleMissing
}

TEST_F(GlueThunkTest, TheClassTableGivesCreationProceduresAndNativeSizes) {
    const NativeClassEntry* classes = glue::glue_sampleGlue().classes;
    EXPECT_EQ(classes[0].classId, 0);
    EXPECT_EQ(classes[0].createClass, address(&Sample_createClass));
    EXPECT_EQ(classes[0].classSize, 0);  // SampleClass has no header in the scanned folder
    EXPECT_EQ(classes[0].instanceSize, sizeof(SampleObject));
    EXPECT_EQ(classes[0].instanceSlotsOffset, sizeof(SampleObject));
    EXPECT_EQ(classes[1].classId, 1);
    EXPECT_EQ(classes[1].createClass, address(&glue::createNotInstantiableClass));
    EXPECT_EQ(classes[1].instanceSize, 0);
    EXPECT_EQ(classes[2].classId, -1);
}

// create="instance": a plain class object over the class table, with a prototype, whose instances
// SampleObject::createInstance makes.
TEST_F(GlueThunkTest, TheGeneratedCreationUsesTheInstanceTypesCreateInstance) {
    ClassClosure* made = Sample_createClass(receivers_.sampleClass->vtable());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->vtable(), receivers_.sampleClass->vtable());
    EXPECT_EQ(made->savedCreateInstance(), &SampleObject::createInstance);
    EXPECT_NE(made->prototypePtr(), nullptr);
}

// The constants of SampleMode, in declaration order, without the private, instance and computed ones.
namespace mode = glue_sample_constants::SampleMode;
static_assert(std::string_view(mode::FIRST) == "first");
static_assert(std::string_view(mode::SECOND_ONE) == "d\xc3\xa9j\xc3\xa0 \"vu\"");
static_assert(std::is_same_v<decltype(mode::COUNT), const int32_t> && mode::COUNT == -3);
static_assert(std::is_same_v<decltype(mode::MASK), const uint32_t> && mode::MASK == 4294967295u);
static_assert(std::is_same_v<decltype(mode::RATIO), const double> && mode::RATIO == 0.5);
static_assert(std::is_same_v<decltype(mode::ON), const bool> && mode::ON);
static_assert(std::string_view(mode::EOF_) == "eof");
static_assert(std::size(mode::kStrings) == 4);
static_assert(mode::kStrings[0] == mode::FIRST && mode::kStrings[1] == mode::SECOND_ONE && mode::kStrings[2] == mode::EOF_ &&
              mode::kStrings[3] == mode::LAST);

TEST_F(GlueThunkTest, TheDescriptorHoldsTheBlock) {
    const NativeBlockGlue& glue = glue::glue_sampleGlue();
    EXPECT_STREQ(glue.name, "glue_sample");
    EXPECT_EQ(glue.classCount, 3u);
    EXPECT_GT(glue.methodCount, 11u);
    EXPECT_EQ(glue.versionedUris[0], nullptr);
    std::ifstream file(lumio::testing::buildPath(GLUE_SAMPLE_BLOCK_FILE), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_EQ(glue.record->blockLength, bytes.size());
    EXPECT_EQ(std::memcmp(glue.record->blockBytes, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(glue.record->methodTable, nullptr);
}

}  // namespace
}  // namespace vexcore
