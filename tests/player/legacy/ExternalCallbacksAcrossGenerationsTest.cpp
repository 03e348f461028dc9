// The player's one list of callbacks for its container, shared by legacy and newer scripts: a name
// taken by one generation is refused to the other under the sandbox rule, in either order; a movie's
// unload takes the legacy callbacks its content registered and the newer scripts' flagged and replaced
// records, an ending clip none; a record removed during its own call outlives it; an ending legacy
// runtime takes only its own records; the container's call reaches the function registered under its
// name.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/list/Placement.h"
#include "display/list/SObject.h"
#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "player/core/CorePlayer.h"
#include "player/core/ExternalCallbacks.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/natives/LegacyExternalInterface.h"
#include "player/movie/CorePlayerMovieHost.h"
#include "api/external/ScriptExternalCallback.h"
#include "tests/net/security/SecurityTestHost.h"
#include "tests/player/legacy/LegacyNativeCallFixture.h"

namespace lumio::testing {
namespace {

using M = LegacyExternalMethod;

// A player whose contexts may all script the container, that records security violations.
class RecordingRuntime final : public StageLegacyRuntime {
public:
    using StageLegacyRuntime::StageLegacyRuntime;

    bool mayScriptContainer(const SecurityContext*) override { return true; }
    void reportSecurityViolation(int32_t messageId, const char*, const SecurityContext* caller,
                                 const SecurityContext* owner) override {
        violations.push_back(std::to_string(messageId) + " " + caller->urlResolution().url.c_str() + " " +
                             owner->urlResolution().url.c_str());
    }

    std::vector<std::string> violations;
};

class ExternalCallbacksAcrossGenerationsTest : public LegacyNativeCallFixture {
protected:
    void SetUp() override {
        LegacyNativeCallFixture::SetUp();
        runtime_ = std::make_unique<RecordingRuntime>(runtime_->player());
        services_->timelineEnds = &stageRuntime();
        stageRuntime().stage = stage_;
        siteA_ = table_.contextForURL(UrlResolution("http://a.lan/root.lmv"), 10, true, 1);
        siteB_ = table_.contextForURL(UrlResolution("http://b.lan/legacy.lmv"), 8, false, 1);
        siteAOther_ = table_.contextForURL(UrlResolution("http://a.lan/other.lmv"), 8, false, 1);
        for (auto* stack : {&action_, &registers_, &locals_}) *stack = std::make_unique<LumioScriptStack>(&gc());
        runtime().attachCallStacks(action_.get(), registers_.get(), locals_.get());
    }
    void TearDown() override {
        runtime().setCurrentSecurityContext(nullptr);
        runtime().attachCallStacks(nullptr, nullptr, nullptr);
        list().clear();
        for (auto* stack : {&action_, &registers_, &locals_}) stack->reset();
        LegacyNativeCallFixture::TearDown();
    }

    RecordingRuntime& recording() { return static_cast<RecordingRuntime&>(*runtime_); }
    ExternalCallbacks& list() { return runtime().player().externalCallbacks(); }

    // A legacy registration through the native, from the timeline; answers whether it took the name.
    bool addLegacy(SecurityContext* caller, const char* name, ScriptAtom function, ScriptThread* timeline) {
        runtime().setCurrentSecurityContext(caller);
        return call(M::kAddCallback, {text(name), function}, timeline) == ScriptAtom::boolean(true);
    }
    // A newer script's registration as its native makes it; answers whether it took the name.
    bool addScript(const SecurityContext* caller, const char* name, bool nullCallback = false) {
        return ScriptExternalCallback::add(list(), &gc(), *caller, name, nullptr, nullCallback) == nullptr;
    }
    ScriptAtom call(LegacyExternalMethod method, const std::vector<ScriptAtom>& args, ScriptThread* timeline = nullptr) {
        return callNative(kExternalInterfaceClass, static_cast<int32_t>(method), ScriptAtom::undefined(), args, false,
                          timeline);
    }
    // A native function of the class as a legacy callback.
    ScriptAtom nativeFunction(LegacyExternalMethod method) {
        ScriptAtom function;
        EXPECT_TRUE(runtime().makeNativeFunction(kExternalInterfaceClass, static_cast<uint32_t>(method), false, &function));
        return function;
    }
    // The list as "name:generation site", newest first.
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (const auto& record : list().records()) {
            const char* generation = dynamic_cast<const ScriptExternalCallback*>(record.get()) != nullptr ? "new" : "old";
            names.push_back(record->name + ":" + generation + " " + record->owner->urlResolution().url.c_str());
        }
        return names;
    }

    SecurityTestHost host_;
    SecurityContextTable table_{host_};
    SecurityContext* siteA_ = nullptr;
    SecurityContext* siteB_ = nullptr;
    SecurityContext* siteAOther_ = nullptr;
    std::unique_ptr<LumioScriptStack> action_, registers_, locals_;
};

TEST_F(ExternalCallbacksAcrossGenerationsTest, ANameTakenByOneGenerationIsRefusedToTheOtherUnderTheSandboxRule) {
    loadLevel(0, clipsMovie(8));
    const struct {
        bool legacyFirst;
        SecurityContext* first;
        SecurityContext* second;
        bool secondTakesIt;
        const char* standing;
    } rows[] = {
        {true, siteB_, siteA_, false, "f:old http://b.lan/legacy.lmv"},   // a legacy movie of site B, then site A's root
        {false, siteA_, siteB_, false, "f:new http://a.lan/root.lmv"},    // the other order
        {true, siteAOther_, siteA_, true, "f:new http://a.lan/root.lmv"},  // one site: replaced
        {false, siteA_, siteAOther_, true, "f:old http://a.lan/other.lmv"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.legacyFirst ? "legacy" : "newer") + " first from " +
                     row.first->urlResolution().url.c_str());
        list().clear();
        recording().violations.clear();
        const ScriptAtom function = objectValue(newObject());
        if (row.legacyFirst) {
            ASSERT_TRUE(addLegacy(row.first, "f", function, clip("0")));
            EXPECT_EQ(addScript(row.second, "f"), row.secondTakesIt);
        } else {
            ASSERT_TRUE(addScript(row.first, "f"));
            EXPECT_EQ(addLegacy(row.second, "f", function, clip("0")), row.secondTakesIt);
            // A refused legacy registration is reported as the overwrite violation naming both contexts.
            const std::vector<std::string> expected =
                row.secondTakesIt ? std::vector<std::string>{}
                                  : std::vector<std::string>{std::string("2059 ") + row.second->urlResolution().url.c_str() +
                                                             " " + row.first->urlResolution().url.c_str()};
            EXPECT_EQ(recording().violations, expected);
        }
        EXPECT_EQ(listed(), std::vector<std::string>{row.standing});
        EXPECT_EQ(list().retiredCount(), row.secondTakesIt ? 1u : 0u);
    }
}

TEST_F(ExternalCallbacksAcrossGenerationsTest, ALegacyCallbackGoesWhenItsMovieUnloadsNotWhenItsClipEnds) {
    loadLevel(0, clipsMovie(8));
    loadLevel(1, clipsMovie(8));
    ASSERT_TRUE(addLegacy(siteB_, "fromA", objectValue(newObject()), clip("0.a")));
    ASSERT_TRUE(addLegacy(siteB_, "fromB", objectValue(newObject()), clip("0.a.b")));
    ASSERT_TRUE(addLegacy(siteB_, "fromLevel1", objectValue(newObject()), clip("1.c")));
    ASSERT_TRUE(addLegacy(siteB_, "noTimeline", objectValue(newObject()), nullptr));
    ASSERT_TRUE(addScript(siteA_, "kept"));
    ASSERT_TRUE(addScript(siteA_, "flagged", true));
    ASSERT_TRUE(addScript(siteA_, "kept"));
    // Clip a leaves with its child b: the callbacks they registered stay with their movie.
    const std::vector<std::string> everyRecord = {
        "flagged:new http://a.lan/root.lmv",      "kept:new http://a.lan/root.lmv",
        "noTimeline:old http://b.lan/legacy.lmv", "fromLevel1:old http://b.lan/legacy.lmv",
        "fromB:old http://b.lan/legacy.lmv",      "fromA:old http://b.lan/legacy.lmv"};
    SObject* a = clip("0.a")->rootObject();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(Placement::removePlacedObject(*a));
    EXPECT_EQ(listed(), everyRecord);
    EXPECT_EQ(list().retiredCount(), 1u);
    // Level 0 unloads (the player's side of its movies hears of it): its legacy callbacks go, and so do
    // the newer scripts' flagged and replaced records; level 1's stay.
    CorePlayerMovieHost(runtime().player()).movieContentGone(*movies_.front());
    EXPECT_EQ(listed(), (std::vector<std::string>{"kept:new http://a.lan/root.lmv",
                                                  "noTimeline:old http://b.lan/legacy.lmv",
                                                  "fromLevel1:old http://b.lan/legacy.lmv"}));
    EXPECT_EQ(list().retiredCount(), 0u);
}

// A record whose call unloads the movie that registered it, and logs its call's end and its end.
class UnloadingCallback final : public ExternalCallbacks::Record {
public:
    UnloadingCallback(pelgc::GC* gc, const SecurityContext* owner, CorePlayer& player, const ScriptPlayer& movie,
                      std::vector<std::string>& log)
        : Record(gc, "unload", owner), player_(player), movie_(movie), log_(log) {}
    ~UnloadingCallback() override { log_.emplace_back("destroyed"); }

    [[nodiscard]] const ScriptPlayer* movie() const override { return &movie_; }

protected:
    std::optional<std::string> invoke(const std::string& request) override {
        std::vector<std::string>& log = log_;
        CorePlayerMovieHost(player_).movieContentGone(movie_);
        log.emplace_back("call returns");
        return request;
    }

private:
    CorePlayer& player_;
    const ScriptPlayer& movie_;
    std::vector<std::string>& log_;
};

TEST_F(ExternalCallbacksAcrossGenerationsTest, ARecordRemovedDuringItsCallOutlivesTheCall) {
    loadLevel(0, clipsMovie(8));
    std::vector<std::string> log;
    ASSERT_EQ(list().add(*siteB_, std::make_unique<UnloadingCallback>(&gc(), siteB_, runtime().player(), *movies_.front(), log),
                         [](const SecurityContext&, const SecurityContext*) { return false; }),
              nullptr);
    EXPECT_EQ(list().invoke("unload", "<invoke/>"), "<invoke/>");
    EXPECT_EQ(log, (std::vector<std::string>{"call returns", "destroyed"}));
    EXPECT_TRUE(listed().empty());
}

TEST_F(ExternalCallbacksAcrossGenerationsTest, ALegacyRuntimeThatEndsTakesOnlyItsOwnRecords) {
    loadLevel(0, clipsMovie(8));
    ASSERT_TRUE(addLegacy(siteB_, "staying", objectValue(newObject()), clip("0")));
    ASSERT_TRUE(addScript(siteA_, "newer"));
    auto other = std::make_unique<RecordingRuntime>(runtime().player());
    const SecurityContext* refusedBy = nullptr;
    ASSERT_TRUE(other->externalCallbacks().add("going", siteB_, *newObject(), nullptr, &refusedBy));
    ASSERT_EQ(listed().size(), 3u);
    other.reset();
    EXPECT_EQ(listed(), (std::vector<std::string>{"newer:new http://a.lan/root.lmv", "staying:old http://b.lan/legacy.lmv"}));
}

TEST_F(ExternalCallbacksAcrossGenerationsTest, TheContainersCallReachesTheFunctionOfItsName) {
    loadLevel(0, clipsMovie(8));
    ASSERT_TRUE(addLegacy(siteB_, "escape", nativeFunction(M::kEscapeXml), clip("0")));
    ASSERT_TRUE(addLegacy(siteB_, "quote", nativeFunction(M::kQuoteScriptString), clip("0")));
    ASSERT_TRUE(addScript(siteA_, "newer"));
    const struct {
        const char* name;
        const char* request;
        std::optional<std::string> answer;
    } rows[] = {
        {"escape", "<a b='c'>&</a>", "&lt;a b=&apos;c&apos;&gt;&amp;&lt;/a&gt;"},
        {"quote", "say \"hi\"\n", "say \\\"hi\\\"\\n"},
        {"newer", "<invoke/>", std::nullopt},  // a record made without a function answers nothing
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(list().find(row.name), nullptr);
        EXPECT_EQ(list().invoke(row.name, row.request), row.answer);
    }
    EXPECT_EQ(list().find("Escape"), nullptr) << "names compare exactly";
    EXPECT_EQ(runtime().externalCallbacks().find("newer"), nullptr) << "the legacy lookup answers legacy functions";
}

}  // namespace
}  // namespace lumio::testing
