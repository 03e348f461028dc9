#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumio {

// What the player's debugger connection keeps across the movies it debugs: the counter of new
// debugger ids, whether it debugs script-version-3 movies (their breakpoints are the VM debugger's),
// why it last stopped, and whether it is stepping.
struct LegacyDebugSession {
    static constexpr int32_t kStopBreakpoint = 1;
    static constexpr int32_t kStopStep = 5;

    int32_t nextDebuggerId = 1;
    bool scriptVersion3Mode = false;
    int32_t stopReason = 0;
    bool stepping = false;
};

// A script of the debug-information file: its id, name and source text.
struct LegacyScriptRecord {
    int32_t id = 0;
    std::string name;
    std::string source;
};

// A function of the debug-information file: where its code starts, its name, and the register that
// holds "this" (-1 when none does).
struct LegacyFunctionRecord {
    int32_t startOffset = 0;
    std::string name;
    int32_t thisRegister = -1;
};

// What the debugger learns of a legacy movie from its debug-information file: the bytecode offsets of
// each source line, the scripts and functions covering offsets, the breakpoints, the ids it gave
// objects, the movie's debug identifiers, and the step state. A line key is (line << 16) | file index.
class LegacyDebugRecords {
public:
    using DebugId = std::array<uint8_t, 16>;
    // Step modes of the debugger's requests: into the next line at any depth, out of the function, over
    // calls, on to the next breakpoint, and back to the step that a stop interrupted.
    static constexpr int32_t kStepInto = 0;
    static constexpr int32_t kStepOut = 1;
    static constexpr int32_t kStepOver = 2;
    static constexpr int32_t kContinue = 3;
    static constexpr int32_t kResumeStep = 4;

    [[nodiscard]] static int32_t lineKey(int32_t fileIndex, int32_t line) { return (line << 16) | (fileIndex & 0xFFFF); }

    // The id given to key, or a new one from the session's counter, kept for the key.
    [[nodiscard]] int32_t debuggerIdFor(int64_t key, LegacyDebugSession& session);
    // Stored under its id unless a record is there.
    void addScriptRecord(std::unique_ptr<LegacyScriptRecord> record);
    [[nodiscard]] const LegacyScriptRecord* scriptRecord(int32_t id) const;
    void addLineOffset(int32_t fileIndex, int32_t line, int32_t offset);
    void addFunctionRecord(int32_t offset, LegacyFunctionRecord record);
    // The function with the greatest start offset not above offset; null when none.
    [[nodiscard]] const LegacyFunctionRecord* functionAt(int32_t offset) const;
    // The line of the greatest offset not above offset, or with following of the smallest offset not
    // below it; -1 when none.
    [[nodiscard]] int32_t lineAt(int32_t offset, bool following) const;

    // Every offset of the line stops execution; false (and nothing changes) for a line without offsets.
    bool setBreakpoint(int32_t lineKey);
    void clearBreakpoint(int32_t lineKey);
    void clearAllBreakpoints();
    [[nodiscard]] bool isBreakpoint(int32_t offset) const { return breakpointOffsets_.count(offset) != 0; }
    // The active breakpoints' line keys, 4 bytes little-endian each; empty when there are none.
    [[nodiscard]] std::vector<uint8_t> breakpointList() const;

    void setStepMode(int32_t mode, LegacyDebugSession& session);
    [[nodiscard]] int32_t stepDepth() const { return stepDepth_; }
    void setDebugId(const DebugId& id) { debugId_ = id; }
    [[nodiscard]] const DebugId& debugId() const { return debugId_; }
    void setDebugFileId(const DebugId& id) { debugFileId_ = id; }
    // True while either identifier is unset (all zero), else whether they are equal.
    [[nodiscard]] bool debugIdsMatch() const;

    // Whether legacy code at offset, depth calls deep, stops: at a breakpoint, or at the start of a line
    // while a step is in progress no deeper than the step's depth. A stop takes depth as the step depth
    // and keeps the line and the function covering the offset.
    [[nodiscard]] bool checkStop(int32_t offset, int32_t depth, LegacyDebugSession& session);
    [[nodiscard]] const LegacyFunctionRecord* stopFunction() const { return stopFunction_; }
    [[nodiscard]] int32_t stopLine() const { return stopLine_; }

    // Empties every table (the movie's reset).
    void clear();

private:
    std::unordered_map<int32_t, std::unique_ptr<LegacyScriptRecord>> scriptRecords_;
    std::set<int32_t> breakpointOffsets_;
    std::unordered_map<int32_t, std::set<int32_t>> lineOffsets_;
    std::set<int32_t> activeBreakpoints_;
    std::unordered_map<int64_t, int32_t> objectIds_;
    std::map<int32_t, LegacyFunctionRecord> functionsByOffset_;
    std::map<int32_t, int32_t> linesByOffset_;
    DebugId debugId_{};
    DebugId debugFileId_{};
    int32_t stepDepth_ = 0;
    int32_t previousStepDepth_ = 0;
    int32_t stepMode_ = 0;
    const LegacyFunctionRecord* stopFunction_ = nullptr;
    int32_t stopLine_ = -1;
};

}  // namespace lumio
