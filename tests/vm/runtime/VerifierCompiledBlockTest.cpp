/*
 * Compiles the sample programs, writes each to block bytes, loads those and expects the verifier
 * to accept the result. SetUp first loads a block of bare classes, because the samples refer to
 * names that have to resolve in the same domain. verifyAll then gives the scripts a scope and runs
 * the verifier in repeated passes, since verifying one method can hand a scope to the classes and
 * closures it creates. The test passes when the last pass leaves an empty failure list for each
 * source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tests/tools/lsc/compiler/CompileTestSupport.h"
#include "tests/tools/lsc/compiler/SampleSources.h"
#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/ScopeTypeList.h"
#include "vm/runtime/CodeWriter.h"
#include "vm/runtime/Verifier.h"
#include "vm/runtime/VerifierEnvironment.h"

namespace vexcore::testing {
namespace {

// Every method body the compiler produces for its sample programs passes the verifier.
class VerifierCompiledBlockTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        // The rest of the classes the sample programs name, as plain classes.
        BlockModel more;
        for (const char* name : {"Array", "Error", "TypeError", "RangeError", "ArgumentError", "Math", "Date",
                                 "RegExp", "XML", "XMLList", "QName"}) {
            // The string_view wrapping makes these comparisons look at the text; two const char
            // pointers would be compared by address. Error itself falls through to Object, and it
            // stands before its three subclasses in the list.
            more.addClass(name, name == std::string_view("TypeError") || name == std::string_view("RangeError") ||
                                        name == std::string_view("ArgumentError")
                                    ? "Error"
                                    : "Object");
        }
        more.addScript();
        ASSERT_NE(load(more.bytes()), nullptr);
    }
    // What a script's environment gives the functions and classes it declares: the global object
    // as their outermost scope.
    void giveScriptsTheirGlobalScope(PoolObject* pool) {
        for (uint32_t i = 0; i < pool->scriptCount(); ++i) {
            Traits* script = pool->getScript(i);
            const ScopeTypeList::Entry global{script, false};
            script->setDeclaringScope(ScopeTypeList::create(&gc(), script, nullptr, &global, 1, nullptr, nullptr));
        }
    }

    // Verifies every method of the pool: script initialisers first (they give classes and closures
    // their scopes), then the rest until no more become verifiable. Answers the failures.
    std::string verifyAll(PoolObject* pool) {
        RecordingErrorClass typeErrors(core().thrower);
        VerifierEnvironment environment(*reporter_, typeErrors);
        giveScriptsTheirGlobalScope(pool);
        std::vector<MethodInfo*> pending;
        // An initialiser that has a body is also found by the method loop below, so it can be
        // queued twice. The lookup in verified skips the second entry once the first has passed.
        for (uint32_t i = 0; i < pool->scriptCount(); ++i) pending.push_back(pool->getScript(i)->init());
        for (uint32_t i = 0; i < pool->methodCount(); ++i) {
            MethodInfo* method = pool->getMethod(i);
            if (method->hasBody() && !method->isNative()) pending.push_back(method);
        }
        std::string failures;
        std::vector<MethodInfo*> verified;
        bool progress = true;
        while (progress) {
            progress = false;
            // Clearing here keeps only what the latest pass reports. A method that failed for want
            // of a scope and passes later leaves no trace, and the loop ends after a pass in which
            // nothing new verified.
            failures.clear();
            for (MethodInfo* method : pending) {
                if (std::find(verified.begin(), verified.end(), method) != verified.end()) continue;
                CodeWriter nothing;
                const int32_t error = errorOf([&] {
                    Verifier verifier(method, environment);
                    verifier.verify(nothing);
                });
                if (error == 0) {
                    verified.push_back(method);
                    progress = true;
                } else {
                    failures += utf8(method->getMethodName()) + ": " + std::to_string(error) + " " + lastMessage() + "\n";
                }
            }
        }
        return failures;
    }
};

TEST_F(VerifierCompiledBlockTest, SampleProgramsVerify) {
    using lsc::compiler::testing::compileSource;
    for (const char* source : {lsc::compiler::testing::kShapesSource, lsc::compiler::testing::kStatementsSource,
                               lsc::compiler::testing::kClosuresSource, lsc::compiler::testing::kExceptionsSource,
                               lsc::compiler::testing::kTopLevelSource}) {
        const auto compiled = compileSource(source);
        ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
        auto bytes = lsc::block::BlockWriter::write(*compiled.block);
        ASSERT_TRUE(bytes.ok());
        PoolObject* pool = load(bytes.value());
        ASSERT_NE(pool, nullptr);
        // EXPECT lets the remaining sources run after a failure, while the ASSERT lines above end
        // the test.
        EXPECT_EQ(verifyAll(pool), "") << source;
    }
}

}  // namespace
}  // namespace vexcore::testing
