#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "builtin_glue.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "tests/support/TestPaths.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/CodeContext.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptException.h"
#include "vm/core/String.h"
#include "vm/core/ThrowHooks.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/engine/VmEngineCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::testing {

// A core that runs every block at the newest API version.
class ScriptTestCore final : public VmEngineCore {
public:
    explicit ScriptTestCore(pelgc::GC* gc) : VmEngineCore(gc, 0) {}
    int32_t defaultApiVersion() override { return ApiVersions::kHighestVersion; }
    void interrupt(InterpreterToplevel* toplevel, int32_t /*reason*/) override { toplevel->throwError(ErrorId::ScriptTimeout); }
    void stackOverflow(InterpreterToplevel* toplevel) override { toplevel->throwError(ErrorId::StackOverflow); }
};

// Attached so that error messages carry their text.
class MessageTextDebugger final : public ExceptionDebugger {
public:
    bool reportException(ScriptException&, bool) override { return false; }
};

class ScriptTestCodeContext final : public CodeContext {
public:
    explicit ScriptTestCodeContext(const CompatibilityFlags* flags) : CodeContext(flags) {}
    [[nodiscard]] int32_t apiVersion() const override { return ApiVersions::kHighestVersion; }
};

// A core with the builtin toplevel booted, and script source compiled by lsc against the builtin
// block and loaded as one block each. What a test reads back (results, thrown errors) it reads
// through the toplevel, as script code would.
class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override {
        pelgc::GCHeap::initInstanceLock();
        heap_ = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        gc_ = std::make_unique<pelgc::GC>(*heap_, collectorConfig());
        owner_ = std::make_unique<pelgc::GCOwnerScope>(gc_.get());
        core_ = std::make_unique<ScriptTestCore>(gc_.get());
        core_->initDefaultCompatibilityFlags();
        core_->throwHooks().setDebugger(&debugger_);
        context_ = std::make_unique<ScriptTestCodeContext>(core_->defaultCompatibilityFlags());
        const bool booted = catchScriptException(
            *core_,
            [&] {
                core_->initBuiltinPool(glue::builtinGlue());
                toplevel_ = core_->initBuiltinClasses([](DomainEnv*, const CompatibilityFlags* flags) {
                    return std::make_unique<ScriptTestCodeContext>(flags);
                });
            },
            [&](ScriptException* exception) { bootError_ = describe(exception->value()); });
        ASSERT_TRUE(booted) << "the builtin toplevel did not boot: " << bootError_;
    }
    // The settings of the core's collector (tests of collection while scripts run change them).
    [[nodiscard]] virtual pelgc::GCConfig collectorConfig() const { return pelgc::GCConfig{}; }
    void TearDown() override {
        core_.reset();
        owner_.reset();
        gc_.reset();
    }

    // The block lsc makes of the sources (one script each, the last the entry script); an empty
    // vector (and a test failure) when they do not compile.
    std::vector<uint8_t> compile(const std::vector<std::string_view>& sources) {
        const std::string base = ::testing::TempDir() + "methodenv_" + std::to_string(getpid()) + "_" +
                                 std::to_string(++compiled_);
        const std::string blockPath = base + ".abc";
        std::string command = lumio::testing::buildPath(LSC_COMMAND).string() + " -o " + blockPath +
                              " --no-default-blocks -L " + lumio::testing::buildPath(BUILTIN_BLOCK_FILE).string() +
                              // The programs make the run-time checks fail on purpose.
                              " --no-strict";
        std::vector<std::string> sourcePaths;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            sourcePaths.push_back(base + "_" + std::to_string(i) + ".ls");
            std::ofstream(sourcePaths.back()) << sources[i];
            command += " " + sourcePaths.back();
        }
        EXPECT_EQ(std::system((command + " 2>&1").c_str()), 0) << "lsc failed on:\n" << sources.back();
        std::ifstream in(blockPath, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& path : sourcePaths) std::remove(path.c_str());
        std::remove(blockPath.c_str());
        return bytes;
    }

    // The entry script of a block made of the sources, prepared and not run yet.
    ScriptEnv* load(const std::vector<std::string_view>& sources) {
        blocks_.push_back(compile(sources));
        const std::vector<uint8_t>& bytes = blocks_.back();
        ScriptEnv* env = nullptr;
        const bool loaded = catchScriptException(
            *core_, [&] { env = core_->prepareBlock(bytes.data(), bytes.size(), toplevel_, nullptr, context_.get()); },
            [&](ScriptException* exception) { ADD_FAILURE() << "loading threw " << describe(exception->value()); });
        return loaded ? env : nullptr;
    }

    // Runs body; answers the text of what it threw ("" when it returned).
    template <typename Body>
    std::string thrown(Body&& body) {
        std::string text;
        (void)catchScriptException(*core_, body, [&](ScriptException* exception) { text = describe(exception->value()); });
        return text;
    }

    // Loads and runs the sources; answers the text of what they threw ("" when they ran through).
    std::string run(const std::vector<std::string_view>& sources) {
        ScriptEnv* env = load(sources);
        if (env == nullptr) return "load failed";
        lastScript_ = env;
        return thrown([&] { env->initGlobal(); });
    }

    // A property of the last script run's global object: a variable of the script (in whatever
    // namespace the script declared it), else a public dynamic one.
    Atom global(std::string_view name) {
        // A script whose initialiser threw has no global object.
        ScriptObject* object = lastScript_ != nullptr ? lastScript_->global() : nullptr;
        if (object == nullptr) {
            ADD_FAILURE() << "no script ran through to read " << name << " from";
            return kUndefinedAtom;
        }
        String* local = core_->internStringLatin1(name.data(), static_cast<int32_t>(name.size()));
        const TraitsBindings::Found declared = object->traits()->getTraitsBindings()->findByName(local);
        Multiname multiname(declared.binding != kNoBinding ? declared.ns : core_->publicNamespace(), local);
        return toplevel_->getproperty(object->toAtom(), &multiname, object->vtable());
    }
    std::string globalText(std::string_view name) { return text(core_->atomToString(global(name))); }

    // The function name of the last script run (its display name ends in "::" and the name; null and a
    // failure when none).
    MethodInfo* method(std::string_view name) {
        PoolObject* pool = lastScript_->blockEnv()->pool();
        const std::string suffix = "::" + std::string(name);
        for (uint32_t i = 0; i < pool->methodCount(); ++i) {
            const std::string display = text(pool->getMethod(i)->getMethodName());
            if (display.size() > suffix.size() && display.ends_with(suffix)) return pool->getMethod(i);
        }
        std::string names;
        for (uint32_t i = 0; i < pool->methodCount(); ++i) names += " " + text(pool->getMethod(i)->getMethodName());
        ADD_FAILURE() << "no method " << name << " among" << names;
        return nullptr;
    }

    // The string form of a value ("Error #id: message" for errors through their toString).
    std::string describe(Atom value) {
        std::string result;
        (void)catchScriptException(*core_, [&] { result = text(core_->atomToString(value)); },
                                   [&](ScriptException*) { result = "<unprintable>"; });
        return result;
    }
    static std::string text(const String* string) {
        std::string out;
        for (int32_t i = 0; string != nullptr && i < string->length(); ++i) {
            out.push_back(static_cast<char>(string->codeUnitAt(i)));
        }
        return out;
    }
    String* latin1(std::string_view text) { return core_->newStringLatin1(text.data(), static_cast<int32_t>(text.size())); }

    MessageTextDebugger debugger_;
    pelgc::GCHeap* heap_ = nullptr;
    std::unique_ptr<pelgc::GC> gc_;
    std::unique_ptr<pelgc::GCOwnerScope> owner_;
    std::unique_ptr<ScriptTestCore> core_;
    std::unique_ptr<ScriptTestCodeContext> context_;
    Toplevel* toplevel_ = nullptr;
    ScriptEnv* lastScript_ = nullptr;
    std::vector<std::vector<uint8_t>> blocks_;
    int compiled_ = 0;
    std::string bootError_;
};

}  // namespace vexcore::testing
