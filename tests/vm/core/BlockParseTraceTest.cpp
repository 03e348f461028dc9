/*
 * Checks the text that loading a block writes when the parse flag is set. A helper builds one
 * small block; one test loads it with the flag on and compares the output with a golden file
 * beside this source, and another loads it with the flags clear and expects no output. Both attach
 * the console stream after the fixture has loaded the builtins, so only this block can show up.
 * The last test calls the kind-name functions directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GoldenFile.h"
#include "tests/support/TestPaths.h"
#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/BlockParseTrace.h"
#include "vm/core/VmCore.h"
#include "vm/format/BlockFormat.h"

namespace vexcore::testing {
namespace {

// A small block touching every line of the trace: each constant pool, a method with typed and named
// parameters, metadata on a trait, a class with an interface-free base, slot, method and class
// traits, a script, and a body with an exception handler and activation traits.
std::vector<uint8_t> tracedBlock() {
    BlockModel model;
    auto& pools = model.pools;
    (void)pools.intIndex(-7);
    (void)pools.uintIndex(4000000000u);
    (void)pools.doubleIndex(2.5);
    const uint32_t internalNs = pools.namespaceIndex(lb::ConstantKind::PackageInternalNamespace, "geo");
    const uint32_t set = pools.namespaceSetIndex({pools.publicNamespace(), internalNs});
    const uint32_t anyInSet = pools.multinameIndex(lb::Multiname::of(lb::ConstantKind::Multiname, 0, pools.stringIndex("x"), set));

    const uint32_t intType = model.name("int");
    const uint32_t numberType = model.name("Number");
    // The first method made in the model, so scale is 0; addClass and addScript append their
    // initialisers after it.
    const uint32_t scale = model.method({intType, numberType}, intType, "scale");
    const uint32_t policyName = pools.stringIndex("ExecPolicy");
    model.block.metadata.push_back({policyName, {{pools.stringIndex("OSR"), pools.stringIndex("5")}}});
    model.block.metadata.push_back({pools.stringIndex("Marker"), {}});

    lb::Trait slot = lb::Trait::slot(model.name("x"), intType, 1);
    lb::Trait method;
    method.kind = lb::TraitKind::Method;
    method.name = model.name("scale");
    method.method = scale;
    method.isFinal = true;
    // Indexes into block.metadata in push order: 0 is ExecPolicy with its one item, 1 is Marker
    // with none.
    method.metadata = {0, 1};
    model.addClass("Point", "Object", {slot, method});
    model.addScript();
    model.body(scale, {lb::Trait::slot(model.name("tmp"), 0, 1)});
    // back() is the body of scale because addClass and addScript make methods but no bodies.
    model.block.bodies.back().handlers.push_back({0, 1, 0, numberType, anyInSet});
    return model.bytes();
}

class BlockParseTraceTest : public BlockTest {
protected:
    // The stream is a local of the test body and is gone by now, so the core must drop its pointer
    // before the base teardown runs. Doing it here also covers a test that a failed ASSERT ended
    // early.
    void TearDown() override {
        core().setVerboseFlags(0);
        core().setConsoleStream(nullptr);
        BlockTest::TearDown();
    }
};

TEST_F(BlockParseTraceTest, TraceOfASmallBlockMatchesTheGoldenText) {
    const std::vector<uint8_t> bytes = tracedBlock();
    CapturingStream out;
    core().setConsoleStream(&out);
    core().setVerboseFlags(VmCore::kVerboseParse);
    ASSERT_NE(load(bytes), nullptr) << lastMessage();

    const auto golden = lumio::testing::sourcePath(__FILE__).parent_path() / "BlockParseTrace.golden.txt";
    lumio::testing::expectGoldenFile(golden, out.captured);
}

TEST_F(BlockParseTraceTest, NothingIsWrittenWithoutTheParseWord) {
    const std::vector<uint8_t> bytes = tracedBlock();
    CapturingStream out;
    // With a stream attached, silence can only come from the flags.
    core().setConsoleStream(&out);
    core().setVerboseFlags(0);
    ASSERT_NE(load(bytes), nullptr) << lastMessage();
    EXPECT_EQ(out.captured, "");
}

TEST_F(BlockParseTraceTest, KindNamesFollowTheSharedNumbering) {
    // Kind 0 gets a made-up name, while 19 and 30, one past typename, give an empty string.
    EXPECT_EQ(constantKindName(0), "const-0");
    EXPECT_EQ(constantKindName(2), "float");
    EXPECT_EQ(constantKindName(19), "");
    EXPECT_EQ(constantKindName(22), "namespace");
    EXPECT_EQ(constantKindName(29), "typename");
    EXPECT_EQ(constantKindName(30), "");
    EXPECT_EQ(traitKindName(5), "");
    EXPECT_EQ(traitKindName(6), "const");
}

}  // namespace
}  // namespace vexcore::testing
