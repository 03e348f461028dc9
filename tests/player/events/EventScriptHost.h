/*
 * Runs a compiled script on a fresh virtual machine inside a gtest fixture. The script is compiled
 * first, against the same builtin and API blocks that the core then loads, and runs inside the
 * entered heap. The test's callback follows in that same scope, where it may use the lookup
 * helpers to turn script values into typed native objects. Those helpers and the callback share
 * the core that runWith creates, so they work only while runWith is on the stack. Script errors
 * end up as text in a failed expectation.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api_glue.h"
#include "builtin_glue.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCOwnerScope.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/compiler/Compiler.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/CodeContext.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptException.h"
#include "vm/core/String.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::testing {

// Timeouts and stack overflows are thrown as script errors, so runWith's catch sees them like an
// error the script threw itself.
class EventTestCore final : public VmCore {
public:
    explicit EventTestCore(pelgc::GC* gc) : VmCore(gc, 0) {}

    int32_t defaultApiVersion() override { return ApiVersions::kHighestVersion; }
    void interrupt(Toplevel* toplevel, int32_t) override { toplevel->throwError(ErrorId::ScriptTimeout); }
    void stackOverflow(Toplevel* toplevel) override { toplevel->throwError(ErrorId::StackOverflow); }
};

class EventTestContext final : public CodeContext {
public:
    explicit EventTestContext(const CompatibilityFlags* flags) : CodeContext(flags) {}
    [[nodiscard]] int32_t apiVersion() const override { return ApiVersions::kHighestVersion; }
};

// A core over the builtin and engine API blocks that runs a script compiled against both, then hands
// the test the toplevel and the script's global object while the heap is still entered, so that the
// test can reach the events the script made and call their methods.
class EventScriptHost : public pelgc::testing::CollectorFixture {
protected:
    using Body = std::function<void(Toplevel& toplevel, ScriptObject& global)>;

    // The core was built on the collector that gc() returns, so it has to go before the base
    // fixture tears down.
    void TearDown() override {
        core_.reset();
        CollectorFixture::TearDown();
    }

    // Compilation happens before the heap is entered, because it needs only the block bytes and
    // not the running core. An exception thrown by the script or by body ends the run, leaves ran
    // false and is reported by the last expectation.
    void runWith(const char* source, const Body& body) {
        core_ = std::make_unique<EventTestCore>(&gc());
        core_->initDefaultCompatibilityFlags();
        context_ = std::make_unique<EventTestContext>(core_->defaultCompatibilityFlags());
        const std::vector<uint8_t> script = compileScript(source);
        std::string error;
        bool ran = false;
        EXPECT_TRUE(pelgc::runInsideHeap([&] {
            pelgc::GCOwnerScope owner(&gc());
            ran = catchScriptException(
                *core_,
                [&] {
                    core_->initBuiltinPool(glue::builtinGlue());
                    Toplevel* toplevel = core_->initBuiltinClasses([](DomainEnv*, const CompatibilityFlags* flags) {
                        return std::make_unique<EventTestContext>(flags);
                    });
                    // The order matters: the builtin classes give the toplevel, the API block is
                    // initialised on it, and the script's block comes last because its code refers
                    // to both. The API block gets no bytes here, only its glue.
                    core_->prepareBlock(nullptr, 0, toplevel, nullptr, context_.get(), &glue::apiGlue())->initGlobal();
                    ScriptObject* global =
                        core_->prepareBlock(script.data(), script.size(), toplevel, nullptr, context_.get())->initGlobal();
                    body(*toplevel, *global);
                },
                [&](ScriptException* exception) { error = utf8(core_->atomToString(exception->value())); });
        }));
        EXPECT_TRUE(ran) << error;
    }

    // The object the script stored in its public variable name.
    template <class Object>
    Object* global(Toplevel& toplevel, ScriptObject& global, const char* name) {
        const Atom value = toplevel.getPublicProperty(global.toAtom(), core_->internConstantStringLatin1(name));
        // A value that is no object and an object of another class both become null here. The
        // expectation records the failure but does not stop the test, so the caller still receives
        // the null.
        auto* object = dynamic_cast<Object*>(isObjectAtom(value) ? atomObject(value) : nullptr);
        EXPECT_NE(object, nullptr) << name;
        return object;
    }

    // The object a public method of receiver answers when called without arguments.
    template <class Object>
    Object* callMethod(Toplevel& toplevel, ScriptObject& receiver, const char* name) {
        const Atom value = toplevel.callPublicMethod(receiver.toAtom(), core_->internConstantStringLatin1(name));
        auto* object = dynamic_cast<Object*>(isObjectAtom(value) ? atomObject(value) : nullptr);
        EXPECT_NE(object, nullptr) << name;
        return object;
    }

private:
    // Copies the block bytes, so the reader works on a buffer owned by compileScript.
    static std::vector<uint8_t> blockOf(const NativeBlockGlue& glue) {
        return {glue.record->blockBytes, glue.record->blockBytes + glue.record->blockLength};
    }

    static std::vector<uint8_t> compileScript(const char* source) {
        const std::vector<uint8_t> builtinBytes = blockOf(glue::builtinGlue());
        const std::vector<uint8_t> apiBytes = blockOf(glue::apiGlue());
        auto builtin = lsc::block::BlockReader::read({builtinBytes.data(), builtinBytes.size()});
        auto api = lsc::block::BlockReader::read({apiBytes.data(), apiBytes.size()});
        EXPECT_TRUE(builtin.ok() && api.ok());
        lsc::compiler::Compiler compiler;
        compiler.addDependency(std::move(builtin.value()));
        compiler.addDependency(std::move(api.value()));
        compiler.addSource("script.ls", source);
        auto block = compiler.compile();
        EXPECT_TRUE(block.has_value()) << compiler.errors();
        // The failed expectation above has already recorded the compiler's errors; the caller gets
        // an empty vector.
        if (!block) return {};
        auto bytes = lsc::block::BlockWriter::write(*block);
        return bytes.ok() ? bytes.value() : std::vector<uint8_t>{};
    }

    // Keeps the low byte of each code unit, which is exact for ASCII messages. A null string gives
    // an empty result.
    static std::string utf8(const String* text) {
        std::string out;
        for (int32_t i = 0; text != nullptr && i < text->length(); ++i) out.push_back(static_cast<char>(text->codeUnitAt(i)));
        return out;
    }

    std::unique_ptr<EventTestCore> core_;
    std::unique_ptr<EventTestContext> context_;
};

}  // namespace vexcore::testing
