#include <cstdint>
#include <limits>

#include "tests/vm/aot/AotTestSupport.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/DomainEnv.h"
#include "vm/runtime/GlobalFunctions.h"
#include "vm/aot/AotElements.h"
#include "vm/aot/AotMemory.h"

namespace vexcore::testing {
namespace {

class AotMemoryTest : public AotTest {
protected:
    void SetUp() override {
        AotTest::SetUp();
        loadScript("var a:Array = [10, 20, 30]; a.x = \"named\"; a[\"2.5\"] = \"half\"; result = a;");
    }
};

TEST_F(AotMemoryTest, DefaultMemoryBounds) {
    ASSERT_EQ(env()->blockEnv()->domainEnv()->memorySize(), DomainEnv::kDefaultMemorySize);
    const struct {
        int32_t address;
        int32_t width;  // 1, 2, 4 or 8
        bool inside;
    } cases[] = {{1020, 4, true},  {1021, 4, false}, {1023, 1, true},  {1024, 1, false}, {1022, 2, true},
                 {1023, 2, false}, {1016, 8, true},  {1017, 8, false}, {-1, 1, false},   {std::numeric_limits<int32_t>::min(), 4, false}};
    for (const auto& c : cases) {
        const int32_t id = inFrame([&](CallFrame*) {
            (void)aotDomainMemoryView(env(), static_cast<uint32_t>(c.address), static_cast<uint32_t>(c.width));
        });
        EXPECT_EQ(id, c.inside ? 0 : 1506) << c.address << " width " << c.width;
    }
    EXPECT_EQ(inFrame([&](CallFrame*) { aotThrowDomainMemoryRangeError(env()); }), 1506);
}

// The iterations of a counted loop that run without bounds tests: all that remain when the last
// one's accesses end inside the view, at most a run's worth, none when any access would leave it
// or the counter would wrap.
TEST(AotCountedLoopRun, RunsOnlyIterationsInsideTheView) {
    uint8_t byte = 0;
    const GlobalMemoryView view{&byte, 4096};
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const struct {
        uint64_t size;
        int32_t counter, limit, stride, reach, run;
    } cases[] = {
        {4096, 1, 4096, 1, 1, 4095},        // bytes to the last one
        {4096, 4, 4096, 4, 4, 1023},        // words to the last one
        {4098, 4, 4097, 4, 4, 0},           // the word at 4096, below the limit, would straddle the end
        {4096, 4, 4093, 4, 4, 1023},        // the last counter below the limit is 4092
        {4096, 0, 4093, 4, 8, 0},           // after the step, the last access would read 4096..4099
        {4096, 0, 4092, 4, 8, 1023},        // ... and with 4092 it reads 4092..4095
        {4096, 4000, 5000, 1, 1, 0},        // the limit past the end
        {4096, -1, 10, 1, 1, 0},            // a negative counter
        {0, 0, 10, 1, 1, 0},                // a view dropped after a call or an interrupt
        {uint64_t{1} << 31, 0, 1 << 30, 1, 1, 1 << 16},                // a long loop runs in bounded parts
        {uint64_t{1} << 32, kMax - 10, kMax, 16, 1, 0},                // the step would wrap the counter
    };
    for (const auto& c : cases) {
        const GlobalMemoryView sized{view.base, c.size};
        EXPECT_EQ(aot::typed::countedLoopRun(sized, c.counter, c.limit, c.stride, c.reach), c.run)
            << c.size << " " << c.counter << " < " << c.limit << " by " << c.stride << " reach " << c.reach;
    }
}

TEST_F(AotMemoryTest, ArrayAndObjectElements) {
    auto* array = static_cast<ArrayObject*>(atomObject(result()));
    EXPECT_EQ(aotArrayGetUint(1, array), integerAtom(20));
    EXPECT_EQ(aotArrayGetDouble(array, 2.0), integerAtom(30));
    EXPECT_EQ(textOf(aotArrayGetDouble(array, 2.5)), "half");
    EXPECT_EQ(aotArrayGetUint(7, array), kUndefinedAtom);
    aotArraySetUint(5, array, integerAtom(50));
    EXPECT_EQ(array->arrayLength(), 6u);
    aotArraySetDouble(array, integerAtom(60), 6.0);
    EXPECT_EQ(aotObjectGetUint(6, array), integerAtom(60));
    aotArraySetDouble(array, integerAtom(1), -1.0);
    EXPECT_EQ(array->arrayLength(), 7u);
    aotObjectSetUint(0, array, integerAtom(0));
    EXPECT_EQ(aotArrayGetUint(0, array), integerAtom(0));
}

class AotVectorTest : public AotTest {
protected:
    void SetUp() override {
        AotTest::SetUp();
        loadScript(
            "package { public var ints:Vector.<int> = new <int>[1, -2, 3];\n"
            "  public var fixed:Vector.<uint> = new Vector.<uint>(2, true);\n"
            "  public var numbers:Vector.<Number> = new <Number>[0.5, 1.5]; }\n");
    }
    [[nodiscard]] ScriptObject* vector(const char* name) { return atomObject(toplevel().getPublicProperty(global(), text(name))); }
};

TEST_F(AotVectorTest, TypedElementsInNativeForm) {
    ScriptObject* ints = vector("ints");
    ScriptObject* fixed = vector("fixed");
    ScriptObject* numbers = vector("numbers");
    ASSERT_EQ(inFrame([&](CallFrame* frame) {
                  EXPECT_EQ(aotIntVectorGetInt(frame, 1, ints), -2);
                  EXPECT_EQ(aotIntVectorGetUint(frame, 2u, ints), 3);
                  EXPECT_EQ(aotIntVectorGetDouble(frame, ints, 0.0), 1);
                  // Writing at the length appends to a vector that is not fixed.
                  aotIntVectorSetUint(frame, 3u, ints, 40);
                  EXPECT_EQ(aotIntVectorGetInt(frame, 3, ints), 40);
                  aotUintVectorSetInt(frame, 1, fixed, 4000000000u);
                  EXPECT_EQ(aotUintVectorGetUint(frame, 1u, fixed), 4000000000u);
                  EXPECT_EQ(aotDoubleVectorGetDouble(frame, numbers, 1.0), 1.5);
                  aotDoubleVectorSetInt(frame, 0, numbers, -0.25);
                  EXPECT_EQ(aotDoubleVectorGetUint(frame, 0u, numbers), -0.25);
              }),
              0);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotIntVectorGetInt(frame, 9, ints); }), 1125);
    EXPECT_EQ(inFrame([&](CallFrame* frame) { aotUintVectorSetUint(frame, 2u, fixed, 1u); }), 1125);
    // A fractional index names no element: ReferenceError #1069, or RangeError #1125 under the
    // content's index-error switch (bit 2 of the compatibility word).
    const bool rangeErrors = (GlobalFunctions::compatibilityWord(core()) & (1u << 2)) != 0;
    EXPECT_EQ(inFrame([&](CallFrame* frame) { (void)aotDoubleVectorGetDouble(frame, numbers, 0.5); }),
              rangeErrors ? 1125 : 1069);
}

}  // namespace
}  // namespace vexcore::testing
