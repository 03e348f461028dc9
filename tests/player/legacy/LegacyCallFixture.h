#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/list/ActionList.h"
#include "display/list/TimelineRegistry.h"
#include "player/legacy/LegacyActivation.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"

namespace lumio::testing {

// A test runtime whose calls go through the real call entry: native functions run code of the test,
// the modal dialog, removed clips and the debugger's limit reports are fields, and the global object is
// the fixture's when it set one, else the runtime's own.
class CallRuntime final : public TestLegacyRuntime {
public:
    using TestLegacyRuntime::TestLegacyRuntime;

    bool callMethod(ScriptObject& self, ScriptObject& function, const ScriptAtom* arguments, int count,
                    RCScriptAtom* result) override {
        return LegacyRuntime::callMethod(self, function, arguments, count, result);
    }
    ScriptAtom callMethodByName(ScriptObject& self, const char* method) override {
        return LegacyRuntime::callMethodByName(self, method);
    }
    ScriptObject* getGlobalObject(bool create) override {
        return global != nullptr ? global : LegacyRuntime::getGlobalObject(create);
    }
    bool modalDialogOpen() const override { return dialogOpen || LegacyRuntime::modalDialogOpen(); }
    void reportScriptLimit(int32_t code) override { limitReports.push_back(code); }
    bool clipRemoved(const ScriptThread& clip) const override { return removed.count(&clip) != 0; }
    void runConstructEvent(ScriptThread& clip) override {
        ++constructEvents;
        if (removeOnConstruct) removed.insert(&clip);
    }

    TimelineRegistry* actionRegistry() override { return registry; }
    bool broadcastAllowed(const SecurityContext* context) const override { return privileged.count(context) != 0; }
    const void* securityContextView(SecurityContext* context) override {
        const auto found = views.find(context);
        return found != views.end() ? found->second : nullptr;
    }
    void processLoadRequest(LegacyLoad&, const std::string& url, bool, SecurityContext*) override {
        loadsProcessed.emplace_back(url, currentSecurityContext());
    }

    // Runs the code the test gave the called native function.
    static void dispatch(NativeCallRecord* call) {
        auto& runtime = static_cast<CallRuntime&>(*call->runtime);
        const auto found = runtime.natives.find(call->callee);
        if (found != runtime.natives.end()) found->second(*call);
    }

    TimelineRegistry* registry = nullptr;
    // The contexts that may hear privileged broadcasts, and the view each context's window shows.
    std::set<const SecurityContext*> privileged;
    std::map<const SecurityContext*, const void*> views;
    bool dialogOpen = false;
    bool removeOnConstruct = false;
    int constructEvents = 0;
    std::vector<int32_t> limitReports;
    std::set<const ScriptThread*> removed;
    std::map<const ScriptObject*, std::function<void(NativeCallRecord&)>> natives;
    // The loads processed: their URL and the running context.
    std::vector<std::pair<std::string, SecurityContext*>> loadsProcessed;
};

// The call runtime with its three stacks, and native functions made of test code.
class LegacyCallFixture : public LegacyRuntimeFixture {
protected:
    void SetUp() override {
        LegacyRuntimeFixture::SetUp();
        CorePlayer& player = runtime_->player();
        runtime_ = std::make_unique<CallRuntime>(player);
        for (auto* stack : {&action_, &registers_, &locals_}) *stack = std::make_unique<LumioScriptStack>(&gc());
        runtime_->attachCallStacks(action_.get(), registers_.get(), locals_.get());
        // Without a running context the runner could not queue a body: contexts here are addresses.
        runtime_->setCurrentSecurityContext(standInContext(0x1000));
    }
    void TearDown() override {
        while (runtime().currentActivation() != nullptr) runtime().finishActivation();
        runtime_->attachCallStacks(nullptr, nullptr, nullptr);
        // The globals let go while the collector is still there.
        runtime_->releaseGlobalObjects();
        for (auto* stack : {&action_, &registers_, &locals_}) stack->reset();
        LegacyRuntimeFixture::TearDown();
    }

    [[nodiscard]] CallRuntime& runtime() { return static_cast<CallRuntime&>(*runtime_); }
    [[nodiscard]] LumioScriptStack& stack() { return *action_; }
    [[nodiscard]] LumioScriptStack& registers() { return *registers_; }
    [[nodiscard]] LumioScriptStack& locals() { return *locals_; }

    // A native function object whose calls run the code.
    ScriptObject* native(std::function<void(NativeCallRecord&)> code) {
        ScriptObject* function = newObject();
        function->setNativeDispatcher(&CallRuntime::dispatch);
        runtime().natives[function] = std::move(code);
        return function;
    }
    // Pushes the arguments as callers do: the first one on top.
    void pushArguments(std::initializer_list<ScriptAtom> arguments) {
        std::vector<ScriptAtom> values(arguments);
        for (auto it = values.rbegin(); it != values.rend(); ++it) stack().push(*it);
    }
    // The value of a slot, undefined when the object has none.
    ScriptAtom slotValue(ScriptObject& object, const char* slotName) {
        ScriptVariable* slot = object.findSlotExact(name(slotName));
        return slot != nullptr ? ScriptAtom(slot->value.unwrapped()) : ScriptAtom::undefined();
    }

    std::unique_ptr<LumioScriptStack> action_;
    std::unique_ptr<LumioScriptStack> registers_;
    std::unique_ptr<LumioScriptStack> locals_;
};

}  // namespace lumio::testing
