#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/list/FrameRebuild.h"
#include "display/list/FrameTimelineList.h"
#include "display/list/NodeHost.h"
#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "display/list/TimelineRegistry.h"
#include "player/legacy/ScriptObject.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/UnloadParking.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"
#include "tests/player/movie/MovieBuilder.h"
#include "tests/player/movie/MovieFixtures.h"
#include "player/movie/CharacterRecord.h"
#include "text/classic/RichEdit.h"
#include "text/classic/TextRenderSettings.h"

namespace lumio::testing {

// The legacy model over real timelines on a stage: the clips' own objects, paths and levels as the
// runtime finds them, plus what the player answers that the lookups ask (the global object, the
// running scope chain, clip properties, bound text fields) as fields of the test.
class StageLegacyRuntime : public TestLegacyRuntime {
public:
    using TestLegacyRuntime::TestLegacyRuntime;

    ScriptObject* legacyObjectOf(ScriptThread& timeline) override { return LegacyRuntime::legacyObjectOf(timeline); }
    void forgetLegacyObject(ScriptThread& timeline) override { LegacyRuntime::forgetLegacyObject(timeline); }
    char* targetPathOf(ScriptThread& timeline) override { return LegacyRuntime::targetPathOf(timeline); }
    ScriptObject* findTargetPath(const char* path) override { return LegacyRuntime::findTargetPath(path); }
    SObject* displayListRoot() override { return stage; }
    // The queues of legacy actions, when a test hands them to the runtime (none by default).
    TimelineRegistry* actionRegistry() override { return registry; }
    TimelineRegistry* registry = nullptr;
    bool lockRootOverridden() const override { return lockRootOverride; }
    ScriptScopeNode* currentScopeChain() const override { return scopeChain; }
    void unloadLevel(int32_t level) override { unloadedLevels.push_back(level); }
    bool getClipProperty(ScriptThread&, int32_t property, RCScriptAtom* value) override {
        value->setNumber(*this, 1000 + property);
        return true;
    }
    bool setClipProperty(ScriptThread&, int32_t property, ScriptAtom) override {
        propertiesSet.push_back(property);
        return true;
    }
    char* boundFieldText(ScriptThread&, ScriptAtom) override {
        if (fieldText.empty()) return nullptr;
        auto* copy = static_cast<char*>(pelgc::systemAlloc(fieldText.size() + 1));
        fieldText.copy(copy, fieldText.size());
        copy[fieldText.size()] = '\0';
        return copy;
    }
    bool boundFieldHasOwner(VariableBoundField&) override { return true; }
    bool setBoundFieldText(VariableBoundField& field, const char* text) override {
        shownTexts.emplace_back(std::to_string(&field == firstField ? 1 : 2) + "=" + text);
        return true;
    }
    int32_t boundFieldScroll(VariableBoundField&, bool maximum) override { return maximum ? 9 : scroll; }
    void setBoundFieldScroll(VariableBoundField&, int32_t line) override { scroll = line; }
    void refreshFocusedField() override { ++focusRefreshes; }
    ScriptAtom callMethodByName(ScriptObject& self, const char* method) override {
        if (duringMethodCall) duringMethodCall();
        return TestLegacyRuntime::callMethodByName(self, method);
    }
    bool setClassByName(ScriptObject& object, const char* className, uint16_t) override {
        classesSet.emplace_back(std::string(className) + (object.getClip() != nullptr ? " clip" : ""));
        if (std::string(className) == "Array") {
            for (const auto& [memberName, value] : arrayMembers) (void)object.setVariable(internName(memberName.c_str()), value, 0);
        }
        return false;
    }
    // What every object made an Array gets as its own members (the test's share of the Array class).
    std::map<std::string, ScriptAtom> arrayMembers;
    // Text fields: every edit-text node gets an engine of its own on first ask, measuring device text
    // with the monospaced stand-in; the installed font families are a field of the test. The engines
    // and settings of nodes torn down meanwhile go first (the nodes live on until a collection).
    classic::RichEdit* textFieldEngine(SObject& node) override {
        std::erase_if(fieldEngines, [](const auto& entry) { return entry.first->finalized(); });
        std::erase_if(fieldRenderSettings, [](const auto& entry) { return entry.first->finalized(); });
        if (node.kind() != static_cast<int32_t>(CharacterKind::EditText)) return nullptr;
        std::unique_ptr<classic::RichEdit>& engine = fieldEngines[&node];
        if (engine == nullptr) {
            engine = std::make_unique<classic::RichEdit>(nullptr, &monospacedFonts, version);
            engine->charFormat().setFace("_typewriter", version);
            engine->charFormat().size = -240;
        }
        return engine.get();
    }
    classic::DeviceFontProvider* deviceFontProvider() override { return &monospacedFonts; }
    // Every node's device matrix (none: nodes are drawn untransformed).
    bool deviceMatrixOf(SObject&, MATRIX* out) override {
        if (deviceMatrix) *out = *deviceMatrix;
        return deviceMatrix.has_value();
    }
    std::optional<MATRIX> deviceMatrix;
    classic::TextRenderSettings* textFieldRenderSettings(SObject& node) override {
        return textFieldEngine(node) != nullptr ? &fieldRenderSettings[&node] : nullptr;
    }
    std::map<const SObject*, classic::TextRenderSettings> fieldRenderSettings;
    std::vector<std::string> deviceFontFamilies() override { return fontFamilies; }
    // Every unit advances half the font's size; the ascent is 0.8 and the descent 0.2 of it.
    class MonospacedFonts final : public classic::DeviceFontProvider {
    public:
        classic::DeviceFontMetrics metrics(const classic::DeviceFontRequest& request) override {
            return {request.size * 0.8, request.size * 0.2};
        }
        double measureRun(const classic::DeviceFontRequest& request, const uint16_t*, int32_t count) override {
            return request.size * 0.5 * count;
        }
        void measurePrefixes(const classic::DeviceFontRequest& request, const uint16_t*, int32_t count,
                             std::vector<double>& out) override {
            out.clear();
            for (int32_t i = 0; i <= count; ++i) out.push_back(request.size * 0.5 * i);
        }
    } monospacedFonts;
    std::map<const SObject*, std::unique_ptr<classic::RichEdit>> fieldEngines;
    std::vector<std::string> fontFamilies;

    SObject* stage = nullptr;
    bool lockRootOverride = false;
    ScriptScopeNode* scopeChain = nullptr;
    std::vector<int32_t> unloadedLevels;
    std::vector<int32_t> propertiesSet;
    // What a field bound to a clip's variable holds (none when empty), the texts fields were given
    // ("1=..." for firstField, "2=..." for any other), a field's scroll line, focus refreshes.
    std::string fieldText;
    const VariableBoundField* firstField = nullptr;
    std::vector<std::string> shownTexts;
    int32_t scroll = 0;
    int focusRefreshes = 0;
    // The classes objects were made instances of ("MovieClip clip" for a clip's object).
    std::vector<std::string> classesSet;
    // What a method call (a value's conversion) does as script code before it answers.
    std::function<void()> duringMethodCall;
};

// The tree's side of the stage: the test collector, no events.
class StageNodeHost final : public NodeHost {
public:
    explicit StageNodeHost(pelgc::GC& gc) : gc_(gc), shared_(new (&gc) SObjectAuxiliaryData()) {}
    pelgc::GC& gc() override { return gc_; }
    SObjectAuxiliaryData& sharedAuxiliaryData() override { return *shared_; }
    bool isOnStage(const SObject&) override { return true; }
    void dispatchTreeEvent(SObject&, TreeEvent) override {}
    bool isAborting() override { return false; }
    [[noreturn]] void throwError(PlayerError) override { throw std::runtime_error("tree error"); }
    void requestShutdown() override {}
    bool parksForUnload(SObject& node) override { return parking != nullptr && parking->parks(node); }

    // Where removed clips wait for their unload (none: they go at once).
    UnloadParking* parking = nullptr;

private:
    pelgc::GC& gc_;
    SObjectAuxiliaryData* shared_;
};

// Movies loaded at levels of a stage, their clips' legacy objects made by the runtime.
class LegacyStageFixture : public LegacyRuntimeFixture {
protected:
    static constexpr uint16_t kEmptySprite = 1;
    static constexpr uint16_t kSpriteWithChild = 3;

    void SetUp() override {
        LegacyRuntimeFixture::SetUp();
        runtime_ = std::make_unique<StageLegacyRuntime>(runtime_->player());
        host_ = std::make_unique<StageNodeHost>(gc());
        registry_ = std::make_unique<TimelineRegistry>(gc());
        parking_ = std::make_unique<UnloadParking>(*registry_);
        host_->parking = parking_.get();
        rebuild_ = std::make_unique<FrameRebuild>(gc());
        stage_ = SObject::create(*host_);
        services_ = std::make_unique<TimelineServices>(TimelineServices{*host_, *registry_, *rebuild_, stage_});
        services_->timelineEnds = &stageRuntime();
        stageRuntime().stage = stage_;
        movieHost_.actionQueues = registry_.get();
    }
    void TearDown() override {
        {
            FrameTimelineList::Iterator timelines(registry_->newThreads);
            while (NodeTimeline* each = timelines.next()) {
                if (auto* thread = dynamic_cast<ScriptThread*>(each)) thread->teardown();
            }
        }
        movieHost_.actionQueues = nullptr;
        host_->parking = nullptr;
        parking_.reset();
        registry_.reset();
        rebuild_.reset();
        LegacyRuntimeFixture::TearDown();
    }

    [[nodiscard]] StageLegacyRuntime& stageRuntime() { return static_cast<StageLegacyRuntime&>(*runtime_); }

    // A movie of the version whose first frame places a clip "a" holding a clip "b" at depth 1 and an
    // empty clip "c" at depth 2; its second frame is labelled "two".
    static std::vector<uint8_t> clipsMovie(uint8_t version) {
        MovieBuilder inner(version, false);
        inner.place(kEmptySprite, 1, "b").showFrame();
        const std::vector<uint8_t> innerBytes = inner.bytes();
        // A sprite's body: its id, one frame, its tags (after the 13-byte file header) and End.
        std::vector<uint8_t> sprite = {MovieBuilder::lo(kSpriteWithChild), MovieBuilder::hi(kSpriteWithChild), 1, 0};
        sprite.insert(sprite.end(), innerBytes.begin() + 13, innerBytes.end());
        MovieBuilder movie(version, false);
        movie.defineSprite(kEmptySprite).tag(MovieBuilder::kDefineSprite, sprite);
        movie.place(kSpriteWithChild, 1, "a").place(kEmptySprite, 2, "c").showFrame();
        movie.label("two").showFrame();
        return movie.bytes();
    }

    // Loads the movie at the level and shows its first frame.
    ScriptThread* loadLevel(int32_t level, const std::vector<uint8_t>& bytes) {
        movies_.push_back(std::make_unique<ScriptPlayer>(movieHost_, "level" + std::to_string(level) + ".lmv"));
        pushInChunks(*movies_.back(), bytes, bytes.size());
        auto* timeline = new (&gc()) ScriptThread(*services_, *movies_.back(), level);
        timeline->advanceFrame(1, false);
        return timeline;
    }

    // The clip at a dot path from the stage: "0" is level 0's movie, "0.a.b" its clip a's clip b.
    ScriptThread* clip(const std::string& path) {
        SObject* node = stage_;
        size_t at = 0;
        bool level = true;
        while (node != nullptr && at <= path.size()) {
            const size_t end = std::min(path.find('.', at), path.size());
            const std::string name = path.substr(at, end - at);
            SObject* child = node->firstChild();
            while (child != nullptr && (level ? std::to_string(child->depth) != name : child->name != name))
                child = child->nextSibling();
            node = child;
            level = false;
            at = end + 1;
        }
        return node != nullptr ? dynamic_cast<ScriptThread*>(node->timeline()) : nullptr;
    }
    ScriptObject* object(const std::string& path) { return runtime_->legacyObjectOf(*clip(path)); }
    // The dot-syntax path of what a value or object stands for ("" for none).
    std::string pathOf(ScriptObject* found) {
        if (found == nullptr || found->getClip() == nullptr) return "";
        char* text = runtime_->targetPathOf(*found->getClip());
        std::string path = text != nullptr ? text : "";
        pelgc::systemFree(text);
        return path;
    }

    RecordingMovieHost movieHost_;
    std::unique_ptr<StageNodeHost> host_;
    std::unique_ptr<TimelineRegistry> registry_;
    // Removed clips wait here for their unload, as in the player.
    std::unique_ptr<UnloadParking> parking_;
    std::unique_ptr<FrameRebuild> rebuild_;
    std::unique_ptr<TimelineServices> services_;
    std::vector<std::unique_ptr<ScriptPlayer>> movies_;
    SObject* stage_ = nullptr;
};

}  // namespace lumio::testing
