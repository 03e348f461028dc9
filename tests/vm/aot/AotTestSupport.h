#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "tools/lsc/block/BlockReader.h"
#include "vm/aot/AotFrames.h"
#include "vm/core/Binding.h"
#include "vm/core/CallFrame.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/ScriptObject.h"

namespace vexcore::testing {

// A booted core with one script loaded and run, whose environment stands for the running compiled
// method: tests push a CallFrame for it and call the entry points the way generated code does.
class AotTest : public ToplevelTest {
protected:
    // The collector runs as in the engine (and on every allocation under PELGC_STRESS=1), so that
    // values the entry points hold only in native frames are shown to be rooted.
    [[nodiscard]] bool collectsOnItsOwn() const override { return true; }

    // Compiles source (with a public global `result`), prepares and runs it; its entry script is
    // then env().
    void loadScript(const std::string& source) { loadBlock(compileScript(source)); }

    [[nodiscard]] static std::vector<uint8_t> compileScript(const std::string& source) {
        return compile("package { public var result:*; }\n" + source);
    }

    // Prepares and runs a block, bound to glue (a compiled-block record) when given.
    void loadBlock(std::vector<uint8_t> block, const NativeBlockGlue* glue = nullptr) {
        blocks_.push_back(std::move(block));
        const std::vector<uint8_t>& bytes = blocks_.back();
        const bool ran = catchScriptException(
            core(),
            [&] {
                script_ = core_->prepareBlock(bytes.data(), bytes.size(), toplevel_, nullptr, context_.get(), glue);
                (void)script_->initGlobal();
            },
            [&](ScriptException* exception) { ADD_FAILURE() << utf8(core_->atomToString(exception->value())); });
        ASSERT_TRUE(ran);
    }

    // The index of the method named name in a block (-1: none).
    [[nodiscard]] static int32_t methodIndexOf(const std::vector<uint8_t>& bytes, const std::string& name) {
        auto block = lsc::block::BlockReader::read({bytes.data(), bytes.size()});
        EXPECT_TRUE(block.ok());
        if (!block.ok()) return -1;
        const auto& methods = block.value().methods;
        for (std::size_t i = 0; i < methods.size(); ++i) {
            if (block.value().pools.strings[methods[i].name] == name) return static_cast<int32_t>(i);
        }
        return -1;
    }

    [[nodiscard]] MethodEnv* env() const { return script_; }
    [[nodiscard]] Atom global() const { return script_->global()->toAtom(); }
    [[nodiscard]] Atom result() { return toplevel_->getPublicProperty(global(), text("result")); }
    // A public name as the running code's API version sees it.
    [[nodiscard]] Multiname publicName(const char* name) { return toplevel_->publicName(text(name)); }

    // The environment of a public function of the loaded script.
    [[nodiscard]] MethodEnv* functionEnv(const char* name) {
        ScriptObject* object = script_->global();
        const Multiname multiname = publicName(name);
        const Binding binding = toplevel_->getBinding(object->traits(), &multiname);
        EXPECT_EQ(bindingKind(binding), BindingKind::kMethod) << name;
        return object->vtable()->methodEnv(bindingIndex(binding));
    }

    // Runs body(frame) inside a frame of env(), as a compiled method would; answers the errorID of
    // what it threw (-1 for a value that is no error), 0 when it returned.
    template <typename Body>
    int32_t inFrame(Body&& body) {
        int32_t id = 0;
        (void)catchScriptException(
            core(),
            [&] {
                aotCheckStack(env(), core());
                CallFrame frame(core(), env());
                body(&frame);
                aotExitMethod(&frame, env());
            },
            [&](ScriptException* exception) {
                thrown_ = exception->value();
                Traits* errorType = toplevel_->builtinClass(BuiltinClassId::Error)->instanceTraits();
                id = core_->istype(thrown_, errorType) ? errorIdOf(thrown_) : 0;
                if (id == 0) id = -1;
            });
        return id;
    }

    [[nodiscard]] std::string textOf(Atom value) { return utf8(core_->atomToString(value)); }
    [[nodiscard]] Atom string(const char* utf8Text) { return stringAtom(text(utf8Text)); }
    [[nodiscard]] Atom number(double value) { return core_->doubleToAtom(value); }
    [[nodiscard]] Atom boxed(double value) { return core_->allocDouble(value); }

    ScriptEnv* script_ = nullptr;
    Atom thrown_ = kUndefinedAtom;
    std::list<std::vector<uint8_t>> blocks_;
};

}  // namespace vexcore::testing
