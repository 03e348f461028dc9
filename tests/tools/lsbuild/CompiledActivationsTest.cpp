#include <functional>
#include <string>

#include "tests/tools/lsbuild/CompiledProgramSupport.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"
#include "vm/runtime/ActivationInitializers.h"

namespace lumio::lsbuild::testing {
namespace {

class CompiledActivationsTest : public CompiledProgramTest {};

// What one method's activation got as its slot initialiser, after the program ran.
struct ActivationInit {
    uint32_t method = 0;
    bool hasInitializer = false;
    bool compiled = false;
    // Entered without the traits' slot initialiser: the compiled code stores the initial values.
    bool enteredAsCompiledInitializer = false;
    uintptr_t code = 0;
    int32_t methodId = -1;
};

// counter(), nested()'s inner function and ints() keep locals in activations. The record's pair table
// gives a compiled initialiser to those whose locals start with something else than the zero fill
// (counter()'s and the inner function's: an untyped local starts undefined, a Number NaN); the inner
// function's activation takes it when compiled code makes the closure. The compiled initialiser stores
// the values itself (the program's output shows them). ints()'s locals (int, uint, Boolean) need none:
// the table has no entry and the activation has no initialiser at all.
TEST_F(CompiledActivationsTest, ActivationsTakeTheRecordsCompiledInitialiserWhereTheirLocalsNeedOne) {
    const vexcore::aot::CompiledBlock& block = vexcore::aot::compiledBlock_lsbuild_activations();
    const auto* pairs = static_cast<const vexcore::CompiledActivationInitializer*>(block.record->methodExtras);
    ASSERT_NE(pairs, nullptr);
    vexcore::PoolObject* pool = nullptr;
    const NotingBlockSource source({&block}, [&](lsrun::LsrunCore&, vexcore::PoolObject* loaded) { pool = loaded; });
    std::vector<ActivationInit> inits;
    const ProgramRun run = runProgram(source, {&block}, [&](lsrun::LsrunCore&, const std::function<void()>& program) {
        program();
        ASSERT_NE(pool, nullptr);
        for (uint32_t i = 0; i < pool->methodCount(); ++i) {
            vexcore::MethodInfo* method = pool->getMethod(i);
            vexcore::Traits* activation = method->needsActivation() ? method->activationTraits() : nullptr;
            if (activation == nullptr) continue;
            vexcore::MethodInfo* init = activation->init();
            inits.push_back({i, init != nullptr, init != nullptr && init->isCompiled(),
                             init != nullptr && init->invokeEntry() == &vexcore::invokeCompiledActivationInitializer,
                             init != nullptr ? init->nativeEntry().handler : 0, init != nullptr ? init->methodId() : -1});
        }
    });
    ASSERT_EQ(run.outcome, lsrun::RunOutcome::kCompleted) << run.output;
    EXPECT_EQ(run.output, "counter 2 undefined NaN false null undefined\nnested undefined NaN 0\nints 2 0 false\n");

    int compiledInits = 0;
    int withoutInit = 0;
    for (const ActivationInit& seen : inits) {
        const vexcore::CompiledActivationInitializer& pair = pairs[seen.method];
        if (pair.methodIndex < 0) {
            EXPECT_FALSE(seen.hasInitializer) << "method " << seen.method << ": its locals start zero-filled";
            ++withoutInit;
            continue;
        }
        ++compiledInits;
        EXPECT_TRUE(seen.compiled) << "method " << seen.method;
        EXPECT_TRUE(seen.enteredAsCompiledInitializer) << "method " << seen.method;
        EXPECT_EQ(seen.code, pair.function) << "method " << seen.method;
        EXPECT_EQ(seen.methodId, pair.methodIndex) << "method " << seen.method;
    }
    EXPECT_EQ(compiledInits, 2) << "counter() and nested()'s inner function";
    EXPECT_GE(withoutInit, 1) << "ints()";
}

}  // namespace
}  // namespace lumio::lsbuild::testing
