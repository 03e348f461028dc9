#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "net/security/SecurityContextTable.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/legacy/LegacyClipFixture.h"
#include "tests/player/legacy/LegacyLoopbackServer.h"

namespace lumio::testing {

// A real player whose legacy natives are called as script calls them, with native event handlers that
// write what they hear ("name(first argument, second argument)") into one list.
class LegacyLoadsFixture : public LegacyClipFixture {
protected:
    void SetUp() override {
        LegacyClipFixture::SetUp();
        heard().clear();
        handlerNames().clear();
    }

    ScriptAtom callNative(uint32_t classId, uint32_t method, ScriptAtom self, const std::vector<ScriptAtom>& args,
                          bool constructing = false) {
        LumioScriptStack& stack = LegacyPlayerState::of(*player_).actionStack();
        ScriptAtom function;
        EXPECT_TRUE(runtime().makeNativeFunction(classId, method, constructing, &function));
        for (auto arg = args.rbegin(); arg != args.rend(); ++arg) stack.push(*arg);
        EXPECT_TRUE(runtime().callNativeFunction(*function.objectValue(), stack, static_cast<int32_t>(args.size()), self,
                                                 constructing, nullptr));
        return stack.pop().unwrapped();
    }
    // A new object made by the native constructor of the class and method.
    ScriptAtom construct(uint32_t classId, uint32_t method) {
        ScriptAtom object;
        object.makeObject(runtime().newLegacyObject(0));
        return callNative(classId, method, object, {}, true);
    }
    // Gives the object a native method of the name that records its calls.
    void listen(ScriptObject& object, const char* name) {
        ScriptObject* function = runtime().newPlainObject();
        function->setNativeDispatcher(&recordCall);
        handlerNames()[function] = name;
        ScriptAtom value;
        value.makeObject(function);
        (void)object.setVariable(runtime().internName(name), value, 0);
    }
    // Runs the player's messages until the condition holds or 5 s passed.
    void runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) player_->processMessages(10);
    }
    // Runs the player's messages and frames until a heard event starts with one of the prefixes, or 5 s
    // passed.
    void runUntilHeard(std::initializer_list<const char*> prefixes) {
        runUntil([this, prefixes] {
            player_->doPlay(false);
            for (const std::string& line : heard()) {
                for (const char* prefix : prefixes) {
                    if (line.starts_with(prefix)) return true;
                }
            }
            return false;
        });
    }
    // A member of the object as shown.
    std::string member(ScriptObject& object, const char* name) {
        return shown(runtime().readMember(object, runtime().internName(name)).unwrapped());
    }

    static std::vector<std::string>& heard() {
        static std::vector<std::string> calls;
        return calls;
    }

private:
    static std::map<const ScriptObject*, std::string>& handlerNames() {
        static std::map<const ScriptObject*, std::string> names;
        return names;
    }
    static void recordCall(NativeCallRecord* call) {
        std::string line = handlerNames()[call->callee] + "(";
        for (int32_t index = 0; index < call->argc; ++index) {
            if (index > 0) line += ", ";
            const ScriptAtom argument = call->args[index].unwrapped();
            // Clips show as their kind; the loader's events carry them first.
            line += argument.kind() == ScriptAtom::Kind::kMovieClip ? std::string("clip") : shown(argument);
        }
        heard().push_back(line + ")");
    }
};

// The loads fixture with the loopback server answering files from its folder, and a table of
// security contexts for the senders.
class LegacyServedLoadsFixture : public LegacyLoadsFixture {
protected:
    void SetUp() override {
        LegacyLoadsFixture::SetUp();
        ASSERT_FALSE(server_.url().empty()) << "the loopback server did not come up";
    }
    // The context of content at url.
    SecurityContext* contextOf(const std::string& url) { return table_.contextForURL(UrlResolution(url), 8, true, 1); }

    LoopbackServer server_;
    SecurityTestHost host_;
    SecurityContextTable table_{host_};
};

}  // namespace lumio::testing
