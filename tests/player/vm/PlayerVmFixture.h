#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "api_glue.h"
#include "builtin_glue.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GCOwnerScope.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "tests/platform/gc/CollectorFixture.h"
#include "tests/support/TestPaths.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/ScriptException.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TryFrame.h"

namespace lumio::testing {

// The path of a block the build compiled from tests/player/vm/blocks (relative to the build directory).
inline std::string playerVmBlockPath(const std::string& name) {
    return std::string(PLAYER_VM_BLOCKS_DIR) + "/player_vm_" + name + ".abc";
}

// A player as its VM core sees it: trace lines are collected, the script time limit is the test's.
class RecordingOwner final : public PlayerVmOwner {
public:
    void traceLine(std::string_view line) override {
        lines.emplace_back(line);
        if (onTrace) onTrace(line);
    }
    [[nodiscard]] int32_t apiVersion() const override { return vexcore::ApiVersions::kHighestVersion; }
    [[nodiscard]] bool isMainPlayer() const override { return mainPlayer; }
    [[nodiscard]] uint32_t scriptTimeLimitMillis() const override { return timeLimitMillis; }
    [[nodiscard]] bool watchdogSuspended() const override { return suspended; }
    void platformTrace(std::string_view text) override { platformTraces.emplace_back(text); }
    void requestShutdown() override { ++shutdownRequests; }
    [[nodiscard]] int32_t rootContentVersion() const override { return contentVersion; }
    void beginTelemetrySpan(const char* key) override { spans.push_back(std::string("+") + key); }
    void endTelemetrySpan(const char* key) override { spans.push_back(std::string("-") + key); }
    [[nodiscard]] NodeHost* nodeHost() override { return displayTree; }
    [[nodiscard]] CorePlayer* player() override { return masterPlayer; }

    std::vector<std::string> lines;
    // Runs after each trace line is recorded (none by default).
    std::function<void(std::string_view)> onTrace;
    std::vector<std::string> platformTraces;
    std::vector<std::string> spans;
    int32_t shutdownRequests = 0;
    int32_t contentVersion = 33;
    bool mainPlayer = true;
    bool suspended = false;
    uint32_t timeLimitMillis = 15000;
    // The display tree script-made display objects get their nodes in (none by default).
    NodeHost* displayTree = nullptr;
    // The player background workers are made from (none by default: workers then fail to start).
    CorePlayer* masterPlayer = nullptr;
};

// Starts a player's core over the builtin and API blocks inside the heap and runs a test body with it.
class PlayerVmFixture : public pelgc::testing::CollectorFixture {
protected:
    using Body = std::function<void(PlayerVmCore&)>;

    // The engine's blocks from their glue (interpreted).
    [[nodiscard]] static EngineBlocks engineBlocks() {
        return EngineBlocks{&vexcore::glue::builtinGlue(), &vexcore::glue::apiGlue(), nullptr, nullptr};
    }

    // Starts a core with blocks and options; answers the start-up error text (empty when it started,
    // then body ran).
    std::string withCore(const Body& body, PlayerVmCore::Options options = {},
                         const EngineBlocks& blocks = engineBlocks()) {
        std::string error;
        EXPECT_TRUE(pelgc::runInsideHeap([&] {
            pelgc::GCOwnerScope scope(&gc());
            PlayerVmCore::StartResult started = PlayerVmCore::create(owner, &gc(), blocks, options);
            error = started.error;
            if (started.core != nullptr) body(*started.core);
        }));
        return error;
    }

    // The bytes of a block the build compiled (its path relative to the build directory).
    [[nodiscard]] static std::vector<uint8_t> blockFile(const char* path) {
        std::ifstream in(buildPath(path), std::ios::binary);
        EXPECT_TRUE(in.good()) << path;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    [[nodiscard]] static std::string text(const vexcore::String* string) {
        if (string == nullptr) return "(null)";
        const vexcore::StringUtf8Buffer bytes(string);
        return {bytes.data(), static_cast<std::size_t>(bytes.length())};
    }

    // The string form of what an exception carries.
    [[nodiscard]] static std::string describe(PlayerVmCore& core, const vexcore::ScriptException* exception) {
        std::string out = "(none)";
        if (exception == nullptr) return out;
        (void)vexcore::catchScriptException(
            core, [&] { out = text(core.atomToString(exception->value())); }, [](vexcore::ScriptException*) {});
        return out;
    }

    RecordingOwner owner;
};

}  // namespace lumio::testing
