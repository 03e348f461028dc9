// The execution manager's eager mode on compiled scripts: every method of a block is verified when
// the block is prepared, class methods and closures (which come before the script's initialiser in
// pool order) once the code that creates them has given them their scopes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/runtime/ExecutionManager.h"

namespace vexcore::testing {
namespace {

// A class with instance, static and accessor methods and a closure; the script's result is 10.
constexpr const char* kScript = R"(package {
  public class Counter {
    private var count:int = 0;
    public function step(by:int):int { count += by; return count; }
    public function get value():int { return count; }
    public static function make():Counter { return new Counter(); }
  }
  var counter:Counter = Counter.make();
  counter.step(2);
  var twice:Function = function (x:int):int { return x * 2; };
  result = twice(counter.step(3));
}
)";

class ExecutionManagerEagerTest : public ToplevelTest {
protected:
    void SetUp() override {
        ToplevelTest::SetUp();
        core_->execMgr()->settings.verifyAll = true;
    }

    // Prepares the block of source; answers its pool (null when preparing threw, with the error id
    // in preparedError).
    PoolObject* prepare(const std::string& source) {
        const std::vector<uint8_t> bytes = compile("package { public var result:*; }\n" + source);
        PoolObject* pool = nullptr;
        (void)catchScriptException(
            *core_,
            [&] {
                entry_ = core_->prepareBlock(bytes.data(), bytes.size(), toplevel_, nullptr, context_.get());
                pool = entry_->method()->pool();
            },
            [&](ScriptException* exception) { preparedError = errorIdOf(exception->value()); });
        return pool;
    }
    // Runs the prepared block's script; answers its `result`.
    Atom runPrepared() {
        Atom result = kUndefinedAtom;
        (void)catchScriptException(
            *core_,
            [&] {
                ScriptObject* global = entry_->initGlobal();
                result = toplevel_->getPublicProperty(global->toAtom(), text("result"));
            },
            [&](ScriptException* exception) { runError = errorIdOf(exception->value()); });
        return result;
    }

    ScriptEnv* entry_ = nullptr;
    int32_t preparedError = 0;
    int32_t runError = 0;
};

TEST_F(ExecutionManagerEagerTest, VerifyAllPreparesEveryMethodWhoseScopeItsCreatorGives) {
    PoolObject* pool = prepare(kScript);
    ASSERT_NE(pool, nullptr) << "preparing threw #" << preparedError;
    // Every method with a body is verified before anything runs.
    for (uint32_t i = 0; i < pool->methodCount(); ++i) {
        MethodInfo* method = pool->getMethod(i);
        if (!method->hasBody()) continue;
        EXPECT_TRUE(method->hasFlag(MethodInfo::kEagerlyVerified)) << "method " << i;
        EXPECT_TRUE(method->hasFlag(MethodInfo::kInterpreted)) << "method " << i;
    }
    EXPECT_EQ(runPrepared(), VmCore::intToAtom(10));
    EXPECT_EQ(runError, 0);
}

TEST_F(ExecutionManagerEagerTest, VerifyOnlyVerifiesEverythingAndRunsNothing) {
    core_->execMgr()->settings.verifyOnly = true;
    PoolObject* pool = prepare(kScript);
    ASSERT_NE(pool, nullptr) << "preparing threw #" << preparedError;
    // The script's initialiser answers at once: `result` never gets its value.
    EXPECT_NE(runPrepared(), VmCore::intToAtom(10));
    EXPECT_EQ(runError, 0);
}

// A constructor waits for the code that creates its class: its closures capture the class's scopes
// below the instance and the activation, and reach its locals there.
TEST_F(ExecutionManagerEagerTest, ConstructorClosuresCaptureTheClassScopes) {
    PoolObject* pool = prepare(R"(package {
  public class Tally {
    public var total:int;
    public function Tally() {
      var count:int = 1;
      var bump:Function = function ():void { count += 20; };
      bump();
      total = count;
    }
  }
  result = new Tally().total;
}
)");
    ASSERT_NE(pool, nullptr) << "preparing threw #" << preparedError;
    EXPECT_EQ(runPrepared(), VmCore::intToAtom(21));
    EXPECT_EQ(runError, 0);
}

}  // namespace
}  // namespace vexcore::testing
