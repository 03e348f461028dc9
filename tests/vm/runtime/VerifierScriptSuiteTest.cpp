// Every method of every block the end-to-end script tests compile to passes the verifier of a core
// booted over the real builtin block.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "api_glue.h"
#include "tests/support/TestPaths.h"
#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/runtime/CodeWriter.h"
#include "vm/runtime/Verifier.h"

namespace vexcore::testing {
namespace {

// The script tests' sources: tests/script/<area>/<name>.ls, found from this file's place.
std::vector<std::filesystem::path> scriptSources() {
    const std::filesystem::path root = lumio::testing::sourcePath(__FILE__).parent_path().parent_path().parent_path() / "script";
    std::vector<std::filesystem::path> sources;
    for (const auto& area : std::filesystem::directory_iterator(root)) {
        if (!area.is_directory()) continue;
        for (const auto& file : std::filesystem::directory_iterator(area.path())) {
            // Registered script tests have their expected output beside them.
            if (file.path().extension() != ".ls") continue;
            std::filesystem::path expected = file.path();
            if (std::filesystem::exists(expected.replace_extension(".out"))) sources.push_back(file.path());
        }
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What lsrun's own block gives the scripts, as plain script code: verification needs its names, not
// its natives (trace is the engine API block's).
constexpr const char* kRunnerStandIn =
    "package { import lumio.utils.ByteArray;\n"
    "public function currentWorkerCode():ByteArray { return null; } }\n";

// A block compiled into the program (its glue's record).
std::vector<uint8_t> glueBlockBytes(const NativeBlockGlue& glue) {
    const CompiledBlockRecord* record = glue.record;
    return {record->blockBytes, record->blockBytes + record->blockLength};
}

// One core per script: the scripts may define the same public names.
// One core per script: the scripts may define the same public names.
class VerifierScriptSuiteTest : public ToplevelTest, public ::testing::WithParamInterface<std::filesystem::path> {
protected:
    // The block of a source compiled against the builtin block, the engine API block and the runner's
    // stand-in block.
    static std::vector<uint8_t> compileScript(const std::string& name, const std::string& source) {
        const CompiledBlockRecord* record = glue::builtinGlue().record;
        auto builtin = lsc::block::BlockReader::read({record->blockBytes, static_cast<std::size_t>(record->blockLength)});
        EXPECT_TRUE(builtin.ok());
        const std::vector<uint8_t> apiBytes = glueBlockBytes(glue::apiGlue());
        auto api = lsc::block::BlockReader::read({apiBytes.data(), apiBytes.size()});
        EXPECT_TRUE(api.ok());
        lsc::compiler::Compiler standIn;
        standIn.addDependency(builtin.value());
        standIn.addSource("runner.ls", kRunnerStandIn);
        auto runner = standIn.compile();
        EXPECT_TRUE(runner.has_value()) << standIn.errors();
        lsc::compiler::Compiler compiler;
        compiler.addDependency(std::move(builtin.value()));
        compiler.addDependency(std::move(api.value()));
        if (runner) compiler.addDependency(std::move(*runner));
        compiler.addSource(name, source);
        auto block = compiler.compile();
        EXPECT_TRUE(block.has_value()) << compiler.errors();
        if (!block) return {};
        auto bytes = lsc::block::BlockWriter::write(*block);
        EXPECT_TRUE(bytes.ok());
        return bytes.ok() ? bytes.value() : std::vector<uint8_t>{};
    }

    // Prepares the block and verifies each of its bytecode methods, over and over while more pass:
    // a class or closure gets its scope when the method that creates it is verified. Answers one
    // line per method that still fails.
    std::string verifyBlock(const std::vector<uint8_t>& bytes) {
        PoolObject* pool = nullptr;
        std::string failures;
        const bool prepared = catchScriptException(
            core(),
            [&] {
                ScriptEnv* entry = core().prepareBlock(bytes.data(), bytes.size(), toplevel_, nullptr, context_.get());
                pool = entry->method()->pool();
            },
            [&](ScriptException* exception) { failures = "prepareBlock: " + describe(exception) + "\n"; });
        if (!prepared) return failures;
        std::vector<MethodInfo*> pending;
        for (uint32_t i = 0; i < pool->methodCount(); ++i) {
            MethodInfo* method = pool->getMethod(i);
            if (!method->isNative() && method->hasBody()) pending.push_back(method);
        }
        bool progress = true;
        while (progress && !pending.empty()) {
            progress = false;
            failures.clear();
            for (auto it = pending.begin(); it != pending.end();) {
                MethodInfo* method = *it;
                CodeWriter nothing;
                const bool verified = catchScriptException(
                    core(), [&] { Verifier::verifyMethod(method, toplevel().verifierEnvironment(), nothing); },
                    [&](ScriptException* exception) {
                        failures += utf8(method->getMethodName()) + ": " + describe(exception) + "\n";
                    });
                progress = progress || verified;
                it = verified ? pending.erase(it) : it + 1;
            }
        }
        return failures;
    }

    std::string describe(ScriptException* exception) { return utf8(core().atomToString(exception->value())); }
};

TEST_P(VerifierScriptSuiteTest, EveryMethodVerifies) {
    ASSERT_TRUE(catchScriptException(
        core(), [&] { (void)core().prepareBlock(nullptr, 0, toplevel_, nullptr, context_.get(), &glue::apiGlue()); },
        [](ScriptException*) {}));
    ASSERT_EQ(verifyBlock(compile(kRunnerStandIn)), "");
    const std::vector<uint8_t> bytes = compileScript(GetParam().filename().string(), readText(GetParam()));
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(verifyBlock(bytes), "");
}

INSTANTIATE_TEST_SUITE_P(ScriptTests, VerifierScriptSuiteTest, ::testing::ValuesIn(scriptSources()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& info) {
                             return info.param.parent_path().filename().string() + "_" + info.param.stem().string();
                         });

}  // namespace
}  // namespace vexcore::testing
