#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/player/support/EngineFixture.h"
#include "tests/player/support/EngineScriptCompiler.h"

namespace lumio::testing {

// The engine fixture running a script compiled against the builtin and API blocks, then handing the
// test the toplevel and the script's global object while the heap is still entered, so that the test
// can reach the events the script made and call their methods.
class EventScriptHost : public EngineFixture {
protected:
    using ScriptBody = std::function<void(vexcore::Toplevel& toplevel, vexcore::ScriptObject& global)>;

    void runWith(const char* source, const ScriptBody& body) {
        const std::vector<uint8_t> script = compileAgainstEngine(source);
        const std::string error = runInEngine([&](EngineCore& core, vexcore::Toplevel& toplevel, vexcore::ScriptEnv&) {
            vexcore::ScriptObject* global =
                core.prepareBlock(script.data(), script.size(), &toplevel, nullptr, context_.get())->initGlobal();
            body(toplevel, *global);
        });
        EXPECT_EQ(error, "");
    }

    // The object the script stored in its public variable name.
    template <class Object>
    Object* global(vexcore::Toplevel& toplevel, vexcore::ScriptObject& global, const char* name) {
        return objectOf<Object>(toplevel.getPublicProperty(global.toAtom(), core_->internConstantStringLatin1(name)), name);
    }

    // The object a public method of receiver answers when called without arguments.
    template <class Object>
    Object* callMethod(vexcore::Toplevel& toplevel, vexcore::ScriptObject& receiver, const char* name) {
        return objectOf<Object>(toplevel.callPublicMethod(receiver.toAtom(), core_->internConstantStringLatin1(name)), name);
    }

private:
    template <class Object>
    static Object* objectOf(vexcore::Atom value, const char* name) {
        auto* object = dynamic_cast<Object*>(vexcore::isObjectAtom(value) ? vexcore::atomObject(value) : nullptr);
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
};

}  // namespace lumio::testing
