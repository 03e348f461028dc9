#pragma once

#include <gtest/gtest.h>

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
#include "vm/engine/VmEngineCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/sampler/Sampler.h"

namespace vexcore::testing {

// A toplevel whose answer to the sampler question the test chooses.
class GatedToplevel final : public Toplevel {
public:
    GatedToplevel(BlockEnv* blockEnv, bool allowed) : Toplevel(blockEnv), allowed_(allowed) {}
    bool samplerAllowed() override { return allowed_; }

private:
    bool allowed_;
};

class GatedCore final : public VmEngineCore {
public:
    GatedCore(pelgc::GC* gc, bool allowed) : VmEngineCore(gc, 0), allowed_(allowed) {}

    int32_t defaultApiVersion() override { return ApiVersions::kHighestVersion; }
    void interrupt(InterpreterToplevel* toplevel, int32_t) override { toplevel->throwError(ErrorId::ScriptTimeout); }
    void stackOverflow(InterpreterToplevel* toplevel) override { toplevel->throwError(ErrorId::StackOverflow); }
    Toplevel* createToplevel(BlockEnv* blockEnv) override {
        return new (blockEnv->core().gc()) GatedToplevel(blockEnv, allowed_);
    }

private:
    bool allowed_;
};

class GatedContext final : public CodeContext {
public:
    explicit GatedContext(const CompatibilityFlags* flags) : CodeContext(flags) {}
    [[nodiscard]] int32_t apiVersion() const override { return ApiVersions::kHighestVersion; }
};

inline std::vector<uint8_t> blockOf(const NativeBlockGlue& glue) {
    return {glue.record->blockBytes, glue.record->blockBytes + glue.record->blockLength};
}

// A core over the builtin and engine API blocks, with a sampler, whose toplevel answers the sampler
// question as the test chooses; scripts are compiled against both blocks and run inside the heap.
class SamplerScriptTest : public pelgc::testing::CollectorFixture {
protected:
    void TearDown() override {
        dropCore();
        CollectorFixture::TearDown();
    }

    // The sampler goes before its core, which it detaches itself from.
    void dropCore() {
        if (core_) core_->setSampler(nullptr);
        sampler_.reset();
        core_.reset();
    }

    // Boots a core whose toplevel answers allowed and runs source in it (inside around, when given);
    // answers the String the script stored in its public `result`.
    std::string runScript(const char* source, bool allowed,
                          const std::function<void(VmCore&, const std::function<void()>&)>& around = {}) {
        // A test that runs a second script gets a new core and sampler.
        dropCore();
        core_ = std::make_unique<GatedCore>(&gc(), allowed);
        core_->initDefaultCompatibilityFlags();
        context_ = std::make_unique<GatedContext>(core_->defaultCompatibilityFlags());
        sampler_ = std::make_unique<Sampler>(*core_, Sampler::kSmallestBuffer);
        core_->setSampler(sampler_.get());
        const std::vector<uint8_t> script = compileScript(source);
        std::string result;
        std::string error;
        bool ran = false;
        // Inside the heap, as a host runs script: the engine API block registers its classes with the
        // thread's current core.
        EXPECT_TRUE(pelgc::runInsideHeap([&] {
            pelgc::GCOwnerScope owner(&gc());
            ran = catchScriptException(
                *core_,
                [&] {
                    core_->initBuiltinPool(glue::builtinGlue());
                    Toplevel* toplevel = core_->initBuiltinClasses([](DomainEnv*, const CompatibilityFlags* flags) {
                        return std::make_unique<GatedContext>(flags);
                    });
                    core_->prepareBlock(nullptr, 0, toplevel, nullptr, context_.get(), &glue::apiGlue())->initGlobal();
                    const auto run = [&] {
                        ScriptObject* global =
                            core_->prepareBlock(script.data(), script.size(), toplevel, nullptr, context_.get())->initGlobal();
                        result = utf8(core_->atomToString(
                            toplevel->getPublicProperty(global->toAtom(), core_->internConstantStringLatin1("result"))));
                    };
                    if (around) {
                        around(*core_, run);
                    } else {
                        run();
                    }
                },
                [&](ScriptException* exception) { error = utf8(core_->atomToString(exception->value())); });
        }));
        EXPECT_TRUE(ran) << error;
        return result;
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
        if (!block) return {};
        auto bytes = lsc::block::BlockWriter::write(*block);
        return bytes.ok() ? bytes.value() : std::vector<uint8_t>{};
    }

    static std::string utf8(const String* text) {
        std::string out;
        for (int32_t i = 0; text != nullptr && i < text->length(); ++i) out.push_back(static_cast<char>(text->codeUnitAt(i)));
        return out;
    }

    std::unique_ptr<GatedCore> core_;
    std::unique_ptr<GatedContext> context_;
    std::unique_ptr<Sampler> sampler_;
};

}  // namespace vexcore::testing
