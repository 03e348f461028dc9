#include "player/movie/LegacyDebugRecords.h"

#include <algorithm>

namespace lumio {

int32_t LegacyDebugRecords::debuggerIdFor(int64_t key, LegacyDebugSession& session) {
    const auto [slot, added] = objectIds_.try_emplace(key, 0);
    if (added) slot->second = session.nextDebuggerId++;
    return slot->second;
}

void LegacyDebugRecords::addScriptRecord(std::unique_ptr<LegacyScriptRecord> record) {
    if (record == nullptr) return;
    const int32_t id = record->id;
    scriptRecords_.try_emplace(id, std::move(record));
}

const LegacyScriptRecord* LegacyDebugRecords::scriptRecord(int32_t id) const {
    const auto found = scriptRecords_.find(id);
    return found != scriptRecords_.end() ? found->second.get() : nullptr;
}

void LegacyDebugRecords::addLineOffset(int32_t fileIndex, int32_t line, int32_t offset) {
    const int32_t key = lineKey(fileIndex, line);
    lineOffsets_[key].insert(offset);
    linesByOffset_[offset] = key;
}

void LegacyDebugRecords::addFunctionRecord(int32_t offset, LegacyFunctionRecord record) {
    record.startOffset = offset;
    functionsByOffset_[offset] = std::move(record);
}

const LegacyFunctionRecord* LegacyDebugRecords::functionAt(int32_t offset) const {
    auto after = functionsByOffset_.upper_bound(offset);
    if (after == functionsByOffset_.begin()) return nullptr;
    return &std::prev(after)->second;
}

int32_t LegacyDebugRecords::lineAt(int32_t offset, bool following) const {
    if (following) {
        const auto next = linesByOffset_.lower_bound(offset);
        return next != linesByOffset_.end() ? next->second : -1;
    }
    auto after = linesByOffset_.upper_bound(offset);
    if (after == linesByOffset_.begin()) return -1;
    return std::prev(after)->second;
}

bool LegacyDebugRecords::setBreakpoint(int32_t key) {
    const auto line = lineOffsets_.find(key);
    if (line == lineOffsets_.end() || line->second.empty()) return false;
    breakpointOffsets_.insert(line->second.begin(), line->second.end());
    activeBreakpoints_.insert(key);
    return true;
}

void LegacyDebugRecords::clearBreakpoint(int32_t key) {
    const auto line = lineOffsets_.find(key);
    if (line != lineOffsets_.end()) {
        for (const int32_t offset : line->second) breakpointOffsets_.erase(offset);
    }
    activeBreakpoints_.erase(key);
}

void LegacyDebugRecords::clearAllBreakpoints() {
    breakpointOffsets_.clear();
    activeBreakpoints_.clear();
}

std::vector<uint8_t> LegacyDebugRecords::breakpointList() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(activeBreakpoints_.size() * 4);
    for (const int32_t key : activeBreakpoints_) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(key) >> shift));
    }
    return bytes;
}

void LegacyDebugRecords::setStepMode(int32_t mode, LegacyDebugSession& session) {
    switch (mode) {
    case kStepOut:
        if (stepDepth_ > 1) --stepDepth_;
        break;
    case kStepOver:
        if (stepDepth_ == 0) stepDepth_ = 1;
        break;
    case kResumeStep:
        stepDepth_ = previousStepDepth_;
        break;
    default:
        stepDepth_ = 0;
        break;
    }
    stepMode_ = mode;
    session.stopReason = 0;
    if (mode != kContinue && mode != kResumeStep) session.stepping = true;
}

bool LegacyDebugRecords::debugIdsMatch() const {
    const auto unset = [](const DebugId& id) { return std::all_of(id.begin(), id.end(), [](uint8_t b) { return b == 0; }); };
    return unset(debugId_) || unset(debugFileId_) || debugId_ == debugFileId_;
}

bool LegacyDebugRecords::checkStop(int32_t offset, int32_t depth, LegacyDebugSession& session) {
    // Script-version-3 movies stop in the VM debugger.
    if (session.scriptVersion3Mode) return false;
    if (isBreakpoint(offset)) {
        session.stopReason = LegacyDebugSession::kStopBreakpoint;
    } else if (stepDepth_ <= 0 ? !session.stepping : stepDepth_ < depth) {
        return false;
    }
    int32_t line = -1;
    if (stepMode_ == kContinue) {
        line = lineAt(offset, false);
        if (line < 0) line = lineAt(offset, true);
    } else {
        // A step stops only where a line starts.
        const auto next = linesByOffset_.lower_bound(offset);
        if (next == linesByOffset_.end() || next->first != offset) return false;
        line = next->second;
        // A breakpoint keeps its own reason.
        if (stepMode_ == kStepInto && !isBreakpoint(offset)) session.stopReason = LegacyDebugSession::kStopStep;
    }
    stopLine_ = line;
    stopFunction_ = functionAt(offset);
    previousStepDepth_ = stepDepth_;
    stepDepth_ = depth;
    return true;
}

void LegacyDebugRecords::clear() {
    scriptRecords_.clear();
    clearAllBreakpoints();
    lineOffsets_.clear();
    objectIds_.clear();
    functionsByOffset_.clear();
    linesByOffset_.clear();
    debugId_ = {};
    debugFileId_ = {};
    stepDepth_ = previousStepDepth_ = stepMode_ = 0;
    stopFunction_ = nullptr;
    stopLine_ = -1;
}

}  // namespace lumio
