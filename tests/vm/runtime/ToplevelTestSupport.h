#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "builtin_glue.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tools/lsc/compiler/SourceCompile.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/CodeContext.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptException.h"
#include "vm/core/String.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/engine/VmEngineCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::testing {

// A core for running script code: the newest API version, errors delivered as script errors.
class RunCore final : public VmEngineCore {
public:
    explicit RunCore(pelgc::GC* gc) : VmEngineCore(gc, 0) {}

    int32_t defaultApiVersion() override { return ApiVersions::kHighestVersion; }
    void interrupt(InterpreterToplevel* toplevel, int32_t) override { toplevel->throwError(ErrorId::ScriptTimeout); }
    // The error is made without the limit (its constructor is script code, which checks the stack
    // too), then thrown under the limit again.
    void stackOverflow(InterpreterToplevel* toplevel) override {
        const uintptr_t limit = realStackLimit();
        setStackLimit(0);
        const Atom error = toplevel->errorClass().constructError(formatErrorMessage(errorNumber(ErrorId::StackOverflow)),
                                                                 errorNumber(ErrorId::StackOverflow));
        setStackLimit(limit);
        throwAtom(error);
    }
};

class RunContext final : public CodeContext {
public:
    explicit RunContext(const CompatibilityFlags* flags) : CodeContext(flags) {}
    [[nodiscard]] int32_t apiVersion() const override { return ApiVersions::kHighestVersion; }
};

// A core booted over the builtin block, with its builtin toplevel, and blocks compiled from source
// against the builtin block.
class ToplevelTest : public pelgc::testing::CollectorFixture {
protected:
    void SetUp() override {
        CollectorFixture::SetUp();
        core_ = std::make_unique<RunCore>(&gc());
        core_->initDefaultCompatibilityFlags();
        context_ = std::make_unique<RunContext>(core_->defaultCompatibilityFlags());
        core_->initBuiltinPool(glue::builtinGlue());
        const bool booted = catchScriptException(
            *core_,
            [&] {
                toplevel_ = core_->initBuiltinClasses([](DomainEnv*, const CompatibilityFlags* flags) {
                    return std::make_unique<RunContext>(flags);
                });
            },
            [&](ScriptException* exception) { bootError_ = utf8(core_->atomToString(exception->value())); });
        ASSERT_TRUE(booted) << bootError_;
    }
    void TearDown() override {
        core_.reset();
        CollectorFixture::TearDown();
    }

    [[nodiscard]] VmEngineCore& core() { return *core_; }
    [[nodiscard]] Toplevel& toplevel() { return *toplevel_; }
    [[nodiscard]] String* text(const char* utf8) { return core_->internStringUTF8(utf8); }
    [[nodiscard]] static std::string utf8(const String* text) {
        std::string out;
        for (int32_t i = 0; text != nullptr && i < text->length(); ++i) out.push_back(static_cast<char>(text->codeUnitAt(i)));
        return out;
    }

    // The block of a script source, compiled against the builtin block.
    [[nodiscard]] static std::vector<uint8_t> compile(const std::string& source) {
        const CompiledBlockRecord* record = glue::builtinGlue().record;
        auto block = lsc::compiler::compileSourceToBlockBytes(
            {record->blockBytes, static_cast<std::size_t>(record->blockLength)}, "test.ls", source);
        EXPECT_TRUE(block.dependencyRead);
        EXPECT_TRUE(block.compiled) << block.errors;
        if (!block.compiled) return {};
        EXPECT_TRUE(block.written);
        return std::move(block.bytes);
    }

    // Runs a script; answers the value it stored in the public global `result` (or the value it
    // threw, with threw set).
    Atom run(const std::string& source, bool* threw = nullptr) {
        const std::vector<uint8_t> bytes = compile("package { public var result:*; }\n" + source);
        Atom result = kUndefinedAtom;
        bool caught = false;
        caught = !catchScriptException(
            *core_,
            [&] {
                ScriptEnv* entry = core_->prepareBlock(bytes.data(), bytes.size(), toplevel_, nullptr, context_.get());
                ScriptObject* global = entry->initGlobal();
                result = toplevel_->getPublicProperty(global->toAtom(), text("result"));
            },
            [&](ScriptException* exception) { result = exception->value(); });
        if (threw != nullptr) *threw = caught;
        return result;
    }
    // The error id of a thrown Error value (0 for anything else).
    int32_t errorIdOf(Atom value) { return core_->atomToInt32(toplevel_->getPublicProperty(value, text("errorID"))); }

    std::unique_ptr<RunCore> core_;
    std::unique_ptr<RunContext> context_;
    Toplevel* toplevel_ = nullptr;
    std::string bootError_;
};

}  // namespace vexcore::testing
