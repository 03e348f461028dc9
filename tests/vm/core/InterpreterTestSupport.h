#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builtin_glue.h"
#include "platform/gc/GCOwnerScope.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/CodeContext.h"
#include "vm/core/ErrorMessages.h"
#include "vm/core/ErrorTable.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptException.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/engine/VmEngineCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::testing {

// A core with the builtin toplevel booted on the interpreter.
class BootedCore final : public VmEngineCore {
public:
    explicit BootedCore(pelgc::GC* gc) : VmEngineCore(gc, 0) {}
    int32_t defaultApiVersion() override { return 78; }
    void interrupt(InterpreterToplevel* toplevel, int32_t) override { toplevel->throwError(ErrorId::ScriptTimeout); }
    void stackOverflow(InterpreterToplevel* toplevel) override { toplevel->throwError(ErrorId::StackOverflow); }
};

class BootedContext final : public CodeContext {
public:
    explicit BootedContext(const CompatibilityFlags* flags) : CodeContext(flags) {}
    [[nodiscard]] int32_t apiVersion() const override { return 78; }
};

// What running a crafted script gave: its result, or the error id of what it threw (-1 for a
// thrown value that is no Error).
struct RunResult {
    Atom value = kUndefinedAtom;
    int32_t errorId = 0;
};

class InterpreterTest : public pelgc::testing::CollectorFixture {
protected:
    void SetUp() override {
        CollectorFixture::SetUp();
        owner_ = std::make_unique<pelgc::GCOwnerScope>(&gc());
        core_ = std::make_unique<BootedCore>(&gc());
        core_->initDefaultCompatibilityFlags();
        context_ = std::make_unique<BootedContext>(core_->defaultCompatibilityFlags());
        core_->initBuiltinPool(glue::builtinGlue());
        toplevel_ = core_->initBuiltinClasses([](DomainEnv*, const CompatibilityFlags* flags) {
            return std::make_unique<BootedContext>(flags);
        });
        ASSERT_NE(toplevel_, nullptr);
    }
    void TearDown() override {
        context_.reset();
        core_.reset();
        owner_.reset();
        CollectorFixture::TearDown();
    }

    // A block whose script initialiser has the given code, frame and handlers (returnType: a
    // multiname index of the model, 0 for any).
    struct Script {
        std::vector<uint8_t> code;
        std::vector<lb::ExceptionHandler> handlers = {};
        uint32_t maxStack = 4;
        uint32_t localCount = 2;
        uint32_t maxScopeDepth = 2;
    };
    std::vector<uint8_t> scriptBlock(BlockModel& model, const Script& script, uint32_t returnType = 0) {
        model.addScript();
        const uint32_t init = model.block.scripts[0].initializer;
        model.block.methods[init].returnType = returnType;
        lb::MethodBody body;
        body.method = init;
        body.maxStack = script.maxStack;
        body.localCount = script.localCount;
        body.maxScopeDepth = script.maxScopeDepth;
        body.code = script.code;
        body.handlers = script.handlers;
        model.block.bodies.push_back(body);
        return model.bytes();
    }

    // Prepares a block and calls its entry script's initialiser with the global object as receiver;
    // the observer, when given, watches the call alone (it is set once the block is prepared).
    RunResult runBlock(const std::vector<uint8_t>& bytes, ExecutionObserver* observer = nullptr) {
        RunResult result;
        (void)catchScriptException(
            *core_,
            [&] {
                ScriptEnv* env = core_->prepareBlock(bytes.data(), bytes.size(), toplevel_, nullptr, context_.get());
                Atom argv[1] = {env->globalObject()->toAtom()};
                core_->setExecutionObserver(observer);
                result.value = env->invoke(0, argv);
            },
            [&](ScriptException* exception) { result.errorId = errorIdOf(exception->value()); });
        core_->setExecutionObserver(nullptr);
        return result;
    }
    RunResult run(const Script& script, uint32_t returnType = 0, ExecutionObserver* observer = nullptr) {
        BlockModel model;
        return runBlock(scriptBlock(model, script, returnType), observer);
    }

    // The errorID of an Error value; -1 for anything else.
    int32_t errorIdOf(Atom value) {
        if (!isObjectAtom(value)) return -1;
        Atom id = kUndefinedAtom;
        (void)catchScriptException(
            *core_, [&] { id = toplevel_->getPublicProperty(value, core_->internConstantStringLatin1("errorID")); },
            [](ScriptException*) {});
        return isIntegerAtom(id) ? static_cast<int32_t>(atomIntegerValue(id)) : -1;
    }

    std::unique_ptr<pelgc::GCOwnerScope> owner_;
    std::unique_ptr<BootedCore> core_;
    std::unique_ptr<BootedContext> context_;
    Toplevel* toplevel_ = nullptr;
};

}  // namespace vexcore::testing
