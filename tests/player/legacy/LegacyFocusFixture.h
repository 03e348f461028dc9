#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "player/core/FrameStages.h"
#include "player/legacy/LegacyFocusEvents.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "tests/player/legacy/LegacyStageFixture.h"

namespace lumio::testing {

// The stage runtime with the text engine's and the player's focus answers as fields of the test.
class FocusLegacyRuntime final : public StageLegacyRuntime {
public:
    using StageLegacyRuntime::StageLegacyRuntime;

    bool textFieldSelection(SObject& field, int32_t* caret, int32_t* otherEnd) override {
        const auto found = fieldSelections.find(&field);
        if (found == fieldSelections.end()) return false;
        *caret = found->second.first;
        *otherEnd = found->second.second;
        return true;
    }
    void setTextFieldSelection(SObject& field, int32_t begin, int32_t end) override {
        selectionsSet.emplace_back(&field, std::make_pair(begin, end));
    }
    char* textFieldVariablePath(SObject& field) override {
        const auto found = fieldVariables.find(&field);
        return found != fieldVariables.end() ? copyText(found->second) : nullptr;
    }
    SObject* textFieldBoundTo(const char* path) override {
        for (const auto& [field, variable] : fieldVariables) {
            if (variable == path) return field;
        }
        return nullptr;
    }
    bool passesFocusTest(SObject& node) override { return focusable.contains(&node); }
    bool isKeyDown(int32_t keyCode) override {
        keysAsked.push_back(keyCode);
        return false;
    }
    void setClipboardText(const char* text) override { clipboard.emplace_back(text); }
    void waitEventJitter() override { ++eventJitterWaits; }
    void reportSecurityMessage(int32_t kind, int32_t messageId) override {
        securityMessages.push_back(std::to_string(kind) + ":" + std::to_string(messageId));
    }
    SObject* securityContextRoot(SecurityContext* context) override {
        const auto found = contextRoots.find(context);
        return found != contextRoots.end() ? found->second : StageLegacyRuntime::securityContextRoot(context);
    }

    // Focused text fields: caret and the other end of the selection; selections set.
    std::map<SObject*, std::pair<int32_t, int32_t>> fieldSelections;
    std::vector<std::pair<SObject*, std::pair<int32_t, int32_t>>> selectionsSet;
    // Text fields bound to variable paths, clips passing the focusability test.
    std::map<SObject*, std::string> fieldVariables;
    std::set<SObject*> focusable;
    std::vector<int32_t> keysAsked;
    std::vector<std::string> clipboard;
    std::vector<std::string> securityMessages;
    // Event calls made (each waits out the event jitter first).
    int eventJitterWaits = 0;
    // The roots of security contexts (null: no display list).
    std::map<SecurityContext*, SObject*> contextRoots;

private:
    static char* copyText(const std::string& text) {
        auto* copy = static_cast<char*>(pelgc::systemAlloc(text.size() + 1));
        text.copy(copy, text.size());
        copy[text.size()] = '\0';
        return copy;
    }
};

// The player's stage focus as a stage keeps it: the focus is the new object, then the move announces
// itself to legacy scripts (as the view's focus does), which may drop it or move it on; counts the
// moves.
class FocusStages final : public FrameStages {
public:
    explicit FocusStages(LegacyRuntime& runtime) : runtime_(runtime) {}
    void renderStages() override {}
    void applyRenderMode(uint32_t) override {}
    SObject* scriptFocus() override { return focus; }
    void setScriptFocus(SObject* node) override {
        ++moves;
        if (node == focus) return;
        focus = node;
        SObject* announced = announceLegacyFocusChange(runtime_, node);
        if (focus == node) focus = announced;
    }

    SObject* focus = nullptr;
    int moves = 0;

private:
    LegacyRuntime& runtime_;
};

// Movies on a stage whose player has a stage focus, the call entry's stacks (event handlers are
// called through it), and a call of a native dispatcher.
class LegacyFocusFixture : public LegacyStageFixture {
protected:
    void SetUp() override {
        LegacyStageFixture::SetUp();
        runtime_ = std::make_unique<FocusLegacyRuntime>(runtime_->player());
        stageRuntime().stage = stage_;
        services_->timelineEnds = &stageRuntime();
        stages_ = std::make_unique<FocusStages>(*runtime_);
        runtime_->player().setStages(stages_.get());
        for (auto* stack : {&action_, &registers_, &locals_}) *stack = std::make_unique<LumioScriptStack>(&gc());
        runtime_->attachCallStacks(action_.get(), registers_.get(), locals_.get());
    }
    void TearDown() override {
        runtime_->attachCallStacks(nullptr, nullptr, nullptr);
        runtime_->player().setStages(nullptr);
        // The stacks are rooted in the collector, which the base teardown ends.
        for (auto* stack : {&action_, &registers_, &locals_}) stack->reset();
        stages_.reset();
        LegacyStageFixture::TearDown();
    }

    [[nodiscard]] FocusLegacyRuntime& focusRuntime() { return static_cast<FocusLegacyRuntime&>(*runtime_); }
    [[nodiscard]] SObject* node(const std::string& path) { return clip(path)->rootObject(); }
    [[nodiscard]] ScriptAtom text(const char* value) {
        ScriptAtom atom;
        atom.makeString(runtime(), value, 10);
        return atom;
    }
    [[nodiscard]] ScriptAtom number(double value) {
        ScriptAtom atom;
        atom.makeNumber(runtime(), value);
        return atom;
    }

    // What a result holds: an integer, a boolean, a text.
    [[nodiscard]] static int32_t integerOf(ScriptAtom value) { return value.unwrapped().integerValue(); }
    [[nodiscard]] static bool booleanOf(ScriptAtom value) { return value.unwrapped().booleanValue(); }
    [[nodiscard]] static std::string textOf(ScriptAtom value) {
        char* text = value.unwrapped().toUTF8();
        std::string copy = text;
        pelgc::systemFree(text);
        return copy;
    }

    // Calls the dispatcher's method with the arguments from the timeline (none: no calling timeline),
    // on self, as a construction when constructing.
    ScriptAtom callNative(NativeDispatcher dispatcher, int64_t method, std::vector<ScriptAtom> args,
                          ScriptThread* thread = nullptr, ScriptAtom self = ScriptAtom::undefined(),
                          bool constructing = false) {
        NativeCallRecord call{.runtime = runtime_.get(),
                              .thread = thread,
                              .argc = static_cast<int32_t>(args.size()),
                              .args = args.data(),
                              .constructing = constructing,
                              .result = ScriptAtom::undefined(),
                              .thisValue = self,
                              .methodIndex = method,
                              .callee = nullptr};
        dispatcher(&call);
        return call.result;
    }

    std::unique_ptr<FocusStages> stages_;
    std::unique_ptr<LumioScriptStack> action_;
    std::unique_ptr<LumioScriptStack> registers_;
    std::unique_ptr<LumioScriptStack> locals_;
};

}  // namespace lumio::testing
