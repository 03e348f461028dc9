#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "api_glue.h"
#include "builtin_glue.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/core/EngineHost.h"
#include "base/errors/PlayerErrorTable.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/CodeContext.h"
#include "vm/core/ErrorMessages.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptException.h"
#include "vm/core/String.h"
#include "vm/core/TryFrame.h"
#include "vm/core/VmCore.h"
#include "vm/engine/VmEngineCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::testing {

// A core with an engine host, as lsrun and the player make them, answering the player's ids too.
class EngineCore final : public vexcore::VmEngineCore {
public:
    explicit EngineCore(pelgc::GC* gc) : VmEngineCore(gc, 0) {}

    int32_t defaultApiVersion() override { return vexcore::ApiVersions::kHighestVersion; }
    void interrupt(vexcore::InterpreterToplevel* toplevel, int32_t) override { toplevel->throwError(vexcore::ErrorId::ScriptTimeout); }
    void stackOverflow(vexcore::InterpreterToplevel* toplevel) override { toplevel->throwError(vexcore::ErrorId::StackOverflow); }
    vexcore::String* getErrorMessage(int32_t id) override {
        return vexcore::ErrorMessages::lookup(this, errorTableFor(id), id, true, localeIndex());
    }

    [[nodiscard]] EngineHost& engineHost() { return engineHost_; }

private:
    EngineHost engineHost_{*this};
};

class EngineContext final : public vexcore::CodeContext {
public:
    explicit EngineContext(const vexcore::CompatibilityFlags* flags) : CodeContext(flags) {}
    [[nodiscard]] int32_t apiVersion() const override { return vexcore::ApiVersions::kHighestVersion; }
};

// Boots a core over the builtin and engine API blocks inside the heap and runs a test body there, with
// the toplevel and the API block's script environment; a script exception escaping the body is
// returned as its message text (empty when none escaped).
class EngineFixture : public pelgc::testing::CollectorFixture {
protected:
    using Body = std::function<void(EngineCore&, vexcore::Toplevel&, vexcore::ScriptEnv& api)>;

    void TearDown() override {
        core_.reset();
        CollectorFixture::TearDown();
    }

    // Loads both blocks; the API classes are resolved before body runs unless resolveApiClasses is false.
    std::string runInEngine(const Body& body, bool resolveApiClasses = true) {
        core_ = std::make_unique<EngineCore>(&gc());
        core_->initDefaultCompatibilityFlags();
        context_ = std::make_unique<EngineContext>(core_->defaultCompatibilityFlags());
        std::string error;
        EXPECT_TRUE(pelgc::runInsideHeap([&] {
            pelgc::GCOwnerScope owner(&gc());
            (void)vexcore::catchScriptException(
                *core_,
                [&] {
                    core_->initBuiltinPool(vexcore::glue::builtinGlue());
                    vexcore::Toplevel* toplevel = core_->initBuiltinClasses(
                        [](vexcore::DomainEnv*, const vexcore::CompatibilityFlags* flags) {
                            return std::make_unique<EngineContext>(flags);
                        });
                    vexcore::ScriptEnv* api =
                        core_->prepareBlock(nullptr, 0, toplevel, nullptr, context_.get(), &vexcore::glue::apiGlue());
                    api->initGlobal();
                    if (resolveApiClasses) core_->engineHost().apiClasses().resolve(*toplevel, api->blockEnv());
                    body(*core_, *toplevel, *api);
                },
                [&](vexcore::ScriptException* exception) { error = text(core_->atomToString(exception->value())); });
        }));
        return error;
    }

    static std::string text(const vexcore::String* string) {
        std::string out;
        for (int32_t i = 0; string != nullptr && i < string->length(); ++i) {
            out.push_back(static_cast<char>(string->codeUnitAt(i)));
        }
        return out;
    }

    std::unique_ptr<EngineCore> core_;
    std::unique_ptr<EngineContext> context_;
};

}  // namespace lumio::testing
