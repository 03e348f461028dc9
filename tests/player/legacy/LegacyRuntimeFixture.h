#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/legacy/text/LumioString16.h"
#include "tests/player/legacy/StandInContexts.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {

// The legacy model of a test player: the content version and case rule as fields, security contexts that are only
// addresses, access refused to one chosen object, timelines found by path in a map, and a count of the
// objects that went.
class TestLegacyRuntime : public LegacyRuntime {
public:
    explicit TestLegacyRuntime(CorePlayer& player) : LegacyRuntime(player) {}

    int32_t contentVersion() const override { return version; }
    bool namesCaseSensitive() const override { return caseSensitive; }
    int32_t securityContextVersion(const SecurityContext&) const override { return version; }
    bool canAccessScriptObject(const ScriptObject& object, bool) override { return &object != refused; }
    // Timelines here are stand-ins that only their addresses tell apart: they have no objects of
    // their own (LegacyStageFixture.h runs real ones).
    ScriptObject* legacyObjectOf(ScriptThread&) override { return nullptr; }
    void forgetLegacyObject(ScriptThread&) override {}
    char* targetPathOf(ScriptThread& timeline) override {
        for (const auto& [path, entry] : timelines) {
            if (entry.first == &timeline) {
                auto* copy = static_cast<char*>(pelgc::systemAlloc(path.size() + 1));
                path.copy(copy, path.size());
                copy[path.size()] = '\0';
                return copy;
            }
        }
        return nullptr;
    }
    ScriptObject* findTargetPath(const char* path) override {
        const auto found = timelines.find(path);
        return found != timelines.end() ? found->second.second : nullptr;
    }
    bool isGlobalPseudoMovie(const ScriptThread& timeline) const override { return &timeline == globalMovie; }
    void objectGone(ScriptObject&) override { ++objectsGone; }
    ScriptAtom callMethodByName(ScriptObject&, const char* method) override {
        calledMethods += std::string(method) + ";";
        return methodResult;
    }
    ScriptObject* constructGlobalObject(const char* className, ScriptAtom) override {
        constructedClasses += std::string(className) + ";";
        return constructed;
    }
    void traceWarning(const char* message) override { warnings += message; }
    bool callMethod(ScriptObject& self, ScriptObject& function, const ScriptAtom* arguments, int count,
                    RCScriptAtom* result) override {
        const auto found = functions.find(&function);
        if (found == functions.end()) return false;
        result->assign(found->second(self, arguments, count));
        return true;
    }
    void noteClipEventHandler() override { ++clipEventHandlersNoted; }
    // Version-4 code runs as actions of LMV 4; the newest action version stands for none running.
    std::optional<int32_t> runningActionVersion() const override {
        if (version4Code) return 4;
        if (actionVersion != kNewestActionVersion) return actionVersion;
        return std::nullopt;
    }
    int32_t clipMovieVersion(ScriptThread&) override { return clipVersion; }
    int32_t clipCharacterType(ScriptThread&) override { return clipType; }
    ScriptObject* getGlobalObject(bool) override { return global; }
    void nativeInstanceCreated(ScriptObject&) override { ++nativeInstancesCreated; }
    void markSharedObjectHoldersChanged(ScriptObject& object) override { sharedObjectChanges.push_back({&object, "holders"}); }
    void markSharedObjectMemberChanged(ScriptObject& object, ScriptAtom member) override {
        char* text = member.toUTF8();
        sharedObjectChanges.push_back({&object, text});
        pelgc::systemFree(text);
    }

    int32_t version = 10;
    bool caseSensitive = true;
    const ScriptObject* refused = nullptr;
    const ScriptThread* globalMovie = nullptr;
    int objectsGone = 0;
    bool version4Code = false;
    // What every method call answers, and the names called; what global constructors answer and the
    // classes asked for; the warning lines written.
    ScriptAtom methodResult;
    std::string calledMethods;
    ScriptObject* constructed = nullptr;
    std::string constructedClasses;
    std::string warnings;
    int clipEventHandlersNoted = 0;
    // What every timeline answers for its movie's version and its character's type.
    int32_t clipVersion = -1;
    int32_t actionVersion = kNewestActionVersion;
    int32_t clipType = 0;
    // What calling each function object does (see LegacyRuntimeFixture::newFunction).
    std::map<const ScriptObject*, std::function<ScriptAtom(ScriptObject& self, const ScriptAtom* arguments, int count)>>
        functions;
    // The global object, where the global classes are found (see LegacyRuntimeFixture::addGlobalClass).
    ScriptObject* global = nullptr;
    // How many native instances were made.
    int nativeInstancesCreated = 0;
    // What shared-object data learnt of: (object, "holders") for its holders, (object, name) for a member.
    std::vector<std::pair<const ScriptObject*, std::string>> sharedObjectChanges;
    // Target path -> (timeline, its current legacy object).
    std::map<std::string, std::pair<ScriptThread*, ScriptObject*>> timelines;
};

// A player without content over a collector that collects only when asked, and its legacy model. The
// collector goes before the legacy model, so that the destructors of the objects still alive find it.
class LegacyRuntimeFixture : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        runtime_ = std::make_unique<TestLegacyRuntime>(makePlayer());
    }
    void TearDown() override {
        globalHolder_.release();
        players_.clear();
        destroyCollector();
        runtime_.reset();
        PlayerFixture::TearDown();
    }

    [[nodiscard]] TestLegacyRuntime& runtime() { return *runtime_; }
    [[nodiscard]] ScriptAtom name(const char* text) { return runtime_->internName(text); }
    // An integer value, and the value of an object.
    [[nodiscard]] ScriptAtom integer(int32_t value) {
        ScriptAtom atom;
        atom.makeInt(value, runtime());
        return atom;
    }
    [[nodiscard]] static ScriptAtom objectValue(ScriptObject* object) {
        ScriptAtom atom;
        atom.makeObject(object);
        return atom;
    }
    // A new object that only the counted references the test makes keep alive from the heap.
    [[nodiscard]] ScriptObject* newObject(uint32_t capacity = 0) { return runtime_->newLegacyObject(capacity); }
    // A timeline for clip objects whose runtime only compares a timeline's address: a collected object
    // that is no timeline (a clip object refers to its timeline weakly, which needs a collected target),
    // counted so that it lives as long as the test's heap.
    [[nodiscard]] ScriptThread& standInTimeline() {
        ScriptObject* standIn = newObject();
        standIn->incrementRef();
        return *reinterpret_cast<ScriptThread*>(standIn);
    }

    // A function object whose calls run the code, through callMethod or the call entry.
    [[nodiscard]] ScriptAtom newFunction(
        std::function<ScriptAtom(ScriptObject& self, const ScriptAtom* arguments, int count)> code) {
        ScriptObject* function = newObject();
        function->setNativeDispatcher(+[](NativeCallRecord* call) {
            auto& runtime = static_cast<TestLegacyRuntime&>(*call->runtime);
            const auto found = runtime.functions.find(call->callee);
            ScriptObject* self = toScriptObject(runtime, call->thisValue);
            if (found == runtime.functions.end() || self == nullptr) return;
            call->result = found->second(*self, call->args, call->argc);
        });
        runtime_->functions[function] = std::move(code);
        ScriptAtom value;
        value.makeObject(function);
        return value;
    }

    // A class of the global object (made and held by the fixture on first use) whose instances get
    // the prototype: a new one when none is given. Answers the class.
    ScriptObject* addGlobalClass(const char* className, ScriptObject* prototype = nullptr) {
        if (runtime_->global == nullptr) {
            runtime_->global = newObject();
            globalHolder_.assign(objectValue(runtime_->global));
        }
        ScriptObject* classObject = newObject();
        (void)classObject->setVariable(name("prototype"), objectValue(prototype != nullptr ? prototype : newObject()), 0);
        (void)runtime_->global->setVariable(name(className), objectValue(classObject), 0);
        return classObject;
    }

    std::unique_ptr<TestLegacyRuntime> runtime_;
    RCScriptAtom globalHolder_;
};

}  // namespace lumio::testing
