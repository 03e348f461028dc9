#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/list/SObject.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"
#include "player/movie/ScriptThread.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "tests/player/legacy/LegacyNativeCallFixture.h"

namespace lumio::testing {

// The stage runtime with a pixel-bounds answer of the test.
class GeometryRuntime final : public StageLegacyRuntime {
public:
    using StageLegacyRuntime::StageLegacyRuntime;
    SRECT clipPixelBounds(SObject&) override { return pixelBounds; }
    bool canAccessScriptObject(const ScriptObject& object, bool report) override {
        const bool refused = std::find(refusedObjects.begin(), refusedObjects.end(), &object) != refusedObjects.end();
        if (refused && report) ++refusalsReported;
        return !refused;
    }

    void startClipDrag(SObject& node, bool lockCenter, const std::optional<ClipDragLimits>& limits) override {
        drags.push_back(node.name + (lockCenter ? " locked" : "") +
                        (limits ? " " + std::to_string(limits->left) + "," + std::to_string(limits->top) + "," +
                                      std::to_string(limits->right) + "," + std::to_string(limits->bottom)
                                : ""));
    }
    void stopClipDrag() override { drags.emplace_back("stop"); }

    // Clips of a movie the test names play in that movie's context; the context the test refuses is
    // out of the running script's reach, and each refusal is counted.
    const SecurityContext* clipMovieContext(SObject& clip) override {
        auto* timeline = dynamic_cast<ScriptThread*>(clip.timeline());
        const auto found = timeline != nullptr ? movieContexts.find(&timeline->movie()) : movieContexts.end();
        return found != movieContexts.end() ? found->second : nullptr;
    }
    bool canAccessContext(const SecurityContext&, const SecurityContext& target) override {
        return &target != refusedContext;
    }
    void reportSecurityViolation(int32_t, const char*, const SecurityContext*, const SecurityContext*) override {
        ++refusalsReported;
    }

    int32_t bitmapDrawFactor() const override { return drawFactor; }
    void legacyBitmapMade() override { ++bitmapsMade; }

    // Video sources attached ("name source" or "name none", with " newer" for newer content).
    void attachVideoSource(SObject& node, ScriptObject* source, bool newerContent) override {
        videoAttachments.push_back(node.name + (source != nullptr ? " source" : " none") +
                                   (newerContent ? " newer" : ""));
    }
    std::vector<std::string> videoAttachments;

    SRECT pixelBounds{0, 0, 0, 0};
    int32_t drawFactor = 4;
    int32_t bitmapsMade = 0;
    // The drags started ("name[ locked][ left,top,right,bottom]") and stopped ("stop").
    std::vector<std::string> drags;
    // Objects the running script may not touch, and how many refusals were reported.
    std::vector<const ScriptObject*> refusedObjects;
    std::map<const ScriptPlayer*, const SecurityContext*> movieContexts;
    const SecurityContext* refusedContext = nullptr;
    int32_t refusalsReported = 0;
};

// Level 0 shows the clips movie ("a" holding "b", and "c"); the runtime has its call stacks, and a
// global object whose script-side classes are test functions: each construction records its
// arguments, joined by ',', in the new object's "args".
class LegacyGeometryFixture : public LegacyNativeCallFixture {
protected:
    void SetUp() override {
        LegacyNativeCallFixture::SetUp();
        runtime_ = std::make_unique<GeometryRuntime>(runtime_->player());
        services_->timelineEnds = &stageRuntime();
        stageRuntime().stage = stage_;
        for (auto* each : {&action_, &registers_, &locals_}) *each = std::make_unique<LumioScriptStack>(&gc());
        runtime_->attachCallStacks(action_.get(), registers_.get(), locals_.get());
        runtime_->global = newObject();
        globalHolder_.assign(objectValue(runtime_->global));
        level0_ = loadLevel(0, clipsMovie(10));
    }
    void TearDown() override {
        runtime_->attachCallStacks(nullptr, nullptr, nullptr);
        for (auto* each : {&action_, &registers_, &locals_}) each->reset();
        LegacyNativeCallFixture::TearDown();
    }

    [[nodiscard]] GeometryRuntime& geometryRuntime() { return static_cast<GeometryRuntime&>(*runtime_); }

    // The object at a dotted path of the global object, made on the way ("lumio.geom").
    ScriptObject* package(const std::string& path) {
        ScriptObject* at = runtime_->global;
        size_t from = 0;
        while (from <= path.size()) {
            const size_t end = std::min(path.find('.', from), path.size());
            const std::string part = path.substr(from, end - from);
            ScriptVariable* slot = at->findSlotExact(name(part.c_str()));
            ScriptObject* next = slot != nullptr ? NativeCallRecord::objectOfValue(slot->value) : nullptr;
            if (next == nullptr) {
                next = newObject();
                (void)at->setVariable(name(part.c_str()), objectValue(next), 0);
            }
            at = next;
            from = end + 1;
        }
        return at;
    }
    // A recording class at package.className; answers the class.
    ScriptObject* defineClass(const std::string& packagePath, const char* className) {
        ScriptAtom function = newFunction([this](ScriptObject& self, const ScriptAtom* arguments, int count) {
            std::string joined;
            for (int i = 0; i < count; ++i) joined += (i > 0 ? "," : "") + textOf(arguments[i]);
            (void)self.setStringVariable("args", joined.c_str());
            return ScriptAtom::undefined();
        });
        (void)function.objectValue()->setVariable(name("prototype"), objectValue(newObject()), 0);
        (void)package(packagePath)->setVariable(name(className), function, 0);
        return function.objectValue();
    }
    void defineGeometryClasses() {
        for (const char* each : {"Rectangle", "Matrix", "ColorTransform", "Point"}) defineClass("lumio.geom", each);
    }

    // A call record of a native helper from the timeline (level 0 by default).
    NativeCallRecord callRecord(std::vector<ScriptAtom>& args, ScriptThread* thread = nullptr) {
        NativeCallRecord call;
        call.runtime = runtime_.get();
        call.thread = thread != nullptr ? thread : level0_;
        call.argc = static_cast<int32_t>(args.size());
        call.args = args.data();
        return call;
    }
    // What a recording class received, "<none>" when the value is no object made by one.
    std::string recordedArgs(ScriptAtom value) {
        ScriptObject* object = NativeCallRecord::objectOfValue(value);
        ScriptVariable* slot = object != nullptr ? object->findSlotExact(name("args")) : nullptr;
        return slot != nullptr ? textOf(slot->value.unwrapped()) : "<none>";
    }
    // A plain object with number properties.
    ScriptObject* numbers(const std::vector<std::pair<const char*, double>>& properties) {
        ScriptObject* object = newObject();
        for (const auto& [key, value] : properties) (void)object->setVariable(name(key), number(value), 0);
        return object;
    }
    [[nodiscard]] SObject& nodeOf(const std::string& path) { return *clip(path)->rootObject(); }
    // Gives the object a member whose getter runs the code, then answers the number.
    void addGetter(ScriptObject* object, const char* key, std::function<void()> code, double answer = 0) {
        const ScriptAtom getter = newFunction([code = std::move(code), answer, this](ScriptObject&, const ScriptAtom*, int) {
            code();
            return number(answer);
        });
        (void)object->addProperty(name(key), getter, ScriptAtom::null(), 0);
    }

    std::unique_ptr<LumioScriptStack> action_;
    std::unique_ptr<LumioScriptStack> registers_;
    std::unique_ptr<LumioScriptStack> locals_;
    ScriptThread* level0_ = nullptr;
};

}  // namespace lumio::testing
