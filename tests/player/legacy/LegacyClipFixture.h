#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/list/SObject.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/FrameStages.h"
#include "player/legacy/LegacyPlayerState.h"
#include "player/legacy/ScriptAtom.h"
#include "player/movie/ScriptThread.h"
#include "api/display/DisplayObjectObject.h"
#include "player/debugger/PlayerDebugger.h"
#include "player/vm/PlayerMovieContent.h"
#include "tests/player/movie/MovieBuilder.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {

// A VM double that applies display properties as the display natives do and keeps the trace lines.
class PropertyApplyingVm final : public QuietVm {
public:
    void setNodeDisplayProperty(SObject& node, int32_t number, double value) override {
        vexcore::DisplayObjectObject::setLegacyNodeProperty(node, number, value, nullptr);
    }
    [[nodiscard]] bool isDebuggerActive() const override { return false; }
    void traceToDebugger(std::string_view text) override { debuggerLines.emplace_back(text); }
    void writeTraceLine(std::string_view line) override { traceLines.emplace_back(line); }
    SecurityContext* movieSecurityContext(ScriptPlayer&) override { return rootContext; }
    void legacyObjectCreated(ScriptObject& object) override {
        if (debugger != nullptr) debugger->legacyObjectCreated(object);
    }
    void legacyObjectGone(ScriptObject& object) override {
        if (debugger != nullptr) debugger->legacyObjectGone(object);
    }
    void legacyInstanceBuilt(ScriptObject& object) override {
        if (debugger != nullptr) debugger->legacyInstanceBuilt(object);
    }
    void legacyVariableChanged(ScriptObject& object, const ScriptAtom& name, const ScriptAtom& value, uint16_t flags) override {
        if (debugger != nullptr) debugger->legacyVariableChanged(object, name, value, flags);
    }
    void legacyVariableDeleted(ScriptObject& object, const ScriptAtom& name) override {
        if (debugger != nullptr) debugger->legacyVariableDeleted(object, name);
    }

    // The context every movie's content is given (none until a test sets one).
    SecurityContext* rootContext = nullptr;
    // The debugger told of the legacy objects made and gone (none until a test sets one).
    PlayerDebugger* debugger = nullptr;
    std::vector<std::string> traceLines;
    std::vector<std::string> debuggerLines;
};

// The player's stages as the clip properties see them: the focus-rectangle switch and the layouts the
// quality asked for.
class SwitchStages final : public FrameStages {
public:
    void renderStages() override {}
    void applyRenderMode(uint32_t) override {}
    void setShowsFocusRects(bool shown) override { focusRects = shown; }
    [[nodiscard]] bool showsFocusRects() const override { return focusRects; }
    void qualityChanged() override { ++layouts; }
    [[nodiscard]] int32_t mainAntialiasScale() const override { return antialiasScale; }

    bool focusRects = true;
    int32_t antialiasScale = 4;
    int layouts = 0;
};

// A real player showing a movie of a chosen version whose first frame places a one-frame sprite named
// "clip" at depth 1, with the player's own legacy runtime (made on first use).
class LegacyClipFixture : public PlayerFixture {
protected:
    static constexpr const char* kMovieUrl = "http://media.example/clips.lmv";
    // The URL the next loadMovie gives its movie.
    std::string movieUrl = kMovieUrl;

    // more adds to the first frame after the sprite is placed; scriptMovie selects the version-3 script VM.
    void loadMovie(uint8_t version, const std::function<void(MovieBuilder&)>& more = {}, bool scriptMovie = false) {
        player_ = &makePlayer();
        auto vm = std::make_unique<PropertyApplyingVm>();
        vm_ = vm.get();
        player_->setVm(std::move(vm));
        player_->setStages(&stages_);
        auto content = std::make_unique<PlayerMovieContent>(*player_, nullptr, movieUrl);
        content_ = content.get();
        player_->setContent(std::move(content));
        MovieBuilder movie(version, scriptMovie);
        movie.defineSprite(MovieBuilder::kSpriteId).place(MovieBuilder::kSpriteId, 1, "clip");
        if (more) more(movie);
        movie.showFrame();
        const std::vector<uint8_t> bytes = movie.bytes();
        content_->pushData(bytes.data(), static_cast<int32_t>(bytes.size()));
        content_->streamDone(true);
        player_->doPlay(false);
        ASSERT_NE(clipNode(), nullptr) << "the movie's first frame placed its sprite";
    }

    [[nodiscard]] LegacyRuntime& runtime() { return LegacyPlayerState::of(*player_).runtime(); }
    [[nodiscard]] ScriptThread& rootTimeline() { return content_->rootTimeline(); }
    [[nodiscard]] SObject* clipNode() {
        SObject* root = rootTimeline().rootObject();
        return root != nullptr ? root->firstChild() : nullptr;
    }
    [[nodiscard]] ScriptThread& clipTimeline() { return *dynamic_cast<ScriptThread*>(clipNode()->timeline()); }

    // A value as the tests compare it: "undefined", "null", "true", a number, or text in quotes.
    [[nodiscard]] static std::string shown(ScriptAtom value) {
        switch (value.kind()) {
            case ScriptAtom::Kind::kUndefined: return "undefined";
            case ScriptAtom::Kind::kNull: return "null";
            case ScriptAtom::Kind::kBoolean: return value.booleanValue() ? "true" : "false";
            case ScriptAtom::Kind::kInteger: return std::to_string(value.integerValue());
            case ScriptAtom::Kind::kNumber: {
                char text[32];
                std::snprintf(text, sizeof text, "%.6g", value.numberValue());
                return text;
            }
            case ScriptAtom::Kind::kString:
            case ScriptAtom::Kind::kName: {
                char* text = value.toUTF8();
                std::string out = "'" + std::string(text) + "'";
                pelgc::systemFree(text);
                return out;
            }
            default: return "?";
        }
    }
    // A property of the clip as shown, "false" when the read reports nothing.
    [[nodiscard]] std::string read(int32_t index) {
        ScriptAtom value;
        if (!runtime().getClipProperty(*clipNode(), index, &value)) return "no read: " + shown(value);
        return shown(value);
    }
    [[nodiscard]] ScriptAtom text(const char* value) {
        ScriptAtom atom;
        atom.makeString(runtime(), value, 10);
        return atom;
    }

    void TearDown() override {
        for (const auto& player : players_) player->setStages(nullptr);
        PlayerFixture::TearDown();
    }

    SwitchStages stages_;
    TestPlayer* player_ = nullptr;
    PropertyApplyingVm* vm_ = nullptr;
    PlayerMovieContent* content_ = nullptr;
};

}  // namespace lumio::testing
