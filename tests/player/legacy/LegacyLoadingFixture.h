#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "player/legacy/natives/LegacyPendingRequest.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "tests/player/legacy/LegacyNativeCallFixture.h"

namespace lumio::testing {

// The stage runtime with the loaders' player services recorded: queued requests are kept, sandbox
// checks wait for the test to answer them, the root movie's scripting right and the movies' progress
// are fields.
class LoadingRuntime final : public StageLegacyRuntime {
public:
    using StageLegacyRuntime::StageLegacyRuntime;

    struct Check {
        std::string url;
        std::optional<std::vector<std::string>> headerNames;
        std::function<void(bool)> completion;
    };

    // Calls go through the real call entry, so that native functions run.
    bool callMethod(ScriptObject& self, ScriptObject& function, const ScriptAtom* arguments, int count,
                    RCScriptAtom* result) override {
        return LegacyRuntime::callMethod(self, function, arguments, count, result);
    }
    void queueLegacyRequest(std::unique_ptr<LegacyPendingRequest> request) override {
        queued.push_back(std::move(request));
    }
    void checkLegacyRequestUrl(const std::string& url, SecurityContext*, std::optional<std::vector<std::string>> names,
                               std::function<void(bool)> completion) override {
        checks.push_back({url, std::move(names), std::move(completion)});
    }
    bool mayScriptRootMovie() override { return rootScriptable; }
    bool movieLoadProgress(const std::string& target, double* loaded, double* total) override {
        const auto found = progress.find(target);
        if (found == progress.end()) return false;
        *loaded = found->second.first;
        *total = found->second.second;
        return true;
    }

    std::vector<std::unique_ptr<LegacyPendingRequest>> queued;
    std::vector<Check> checks;
    bool rootScriptable = true;
    // Target -> (bytes loaded, bytes expected).
    std::map<std::string, std::pair<double, double>> progress;
};

// Native calls of the loaders on the stage runtime above, with call stacks for the events they call.
class LegacyLoadingFixture : public LegacyNativeCallFixture {
protected:
    void SetUp() override {
        LegacyNativeCallFixture::SetUp();
        runtime_ = std::make_unique<LoadingRuntime>(runtime_->player());
        services_->timelineEnds = &stageRuntime();
        stageRuntime().stage = stage_;
        for (auto* stack : {&registers_, &locals_}) *stack = std::make_unique<LumioScriptStack>(&gc());
        runtime_->attachCallStacks(stack_.get(), registers_.get(), locals_.get());
    }
    void TearDown() override {
        // Requests and checks let go of what they hold while the collector is there.
        loading().queued.clear();
        loading().checks.clear();
        labels().clear();
        runtime_->attachCallStacks(nullptr, nullptr, nullptr);
        registers_.reset();
        locals_.reset();
        LegacyNativeCallFixture::TearDown();
    }

    [[nodiscard]] LoadingRuntime& loading() { return static_cast<LoadingRuntime&>(*runtime_); }

    // A native function object that records the calls it hears as "name(first argument's text)".
    ScriptObject* recorder(const std::string& label) {
        ScriptObject* function = newObject();
        function->setNativeDispatcher(&LegacyLoadingFixture::record);
        labels()[function] = {label, &heard};
        return function;
    }

    std::vector<std::string> heard;
    std::unique_ptr<LumioScriptStack> registers_;
    std::unique_ptr<LumioScriptStack> locals_;

private:
    struct Label {
        std::string name;
        std::vector<std::string>* heard;
    };
    static std::map<const ScriptObject*, Label>& labels() {
        static std::map<const ScriptObject*, Label> map;
        return map;
    }
    static void record(NativeCallRecord* call) {
        const Label& label = labels()[call->callee];
        const ScriptAtom first = call->arg(0);
        char* text = first.isUndefined() ? nullptr : atomToString(*call->runtime, first);
        label.heard->push_back(label.name + "(" + (text != nullptr ? text : "undefined") + ")");
        pelgc::systemFree(text);
    }
};

}  // namespace lumio::testing
