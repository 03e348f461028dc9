#pragma once

#include "render/stage3d/Stage3DErrorTarget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumio {

// The failure kinds of VORE validation: which message arguments a failure fills.
enum class VoreFailureKind : uint32_t {
    None = 0,
    Program = 1,           // %1 program name, %2 token text
    ProgramValue = 2,      // %1 program name, %2 value, %3 token text
    ProgramOpcode = 3,     // %1 program name, %2 mnemonic, %3 token text
    Plain = 4,             // no arguments
    Text = 5,              // %1 the caller's text
    Operand = 6,           // %1 program name, %2 operand name, %3 token text, %4 value
    Limit = 7,             // %1 "vertex" or "fragment", %2 limit, %3 detected count
};

// One validation attempt's failure record, owned by the caller. With a target and no defer flag a
// failure is raised at once; with the defer flag it waits for raise(); without a target nothing is
// recorded and the failing call only returns false.
struct VoreErrorSink {
    Stage3DErrorTarget* toplevel = nullptr;
    const char* programName = "";
    const char* operandName = "";
    std::string tokenText;
    bool defer = false;

    VoreFailureKind kind = VoreFailureKind::None;
    int32_t errorId = 0;
    int32_t value = 0;
    const char* mnemonic = "";
    uint32_t limit = 0;
    uint32_t detected = 0;
    bool vertexFlag = false;
    std::string text;

    // Records a failure (when a target is present) and raises it unless deferred; returns false so
    // that a check can `return sink.fail(...)`.
    bool fail(VoreFailureKind failureKind, int32_t id, int32_t failureValue = 0);
    // A failure whose message is the caller's text (kind 5).
    bool failWithText(int32_t id, std::string failureText);
    // A native-shader budget failure (kind 7).
    bool failLimit(int32_t id, uint32_t failureLimit, uint32_t detectedCount, bool vertex);
    // Raises the recorded failure through the target; nothing when none is recorded.
    void raise();

    [[nodiscard]] bool failed() const { return kind != VoreFailureKind::None; }
    // The message arguments of the recorded failure, by its kind.
    [[nodiscard]] std::vector<std::string> arguments() const;
    [[nodiscard]] std::string message() const { return formatStage3DMessage(errorId, arguments()); }

private:
    bool record(VoreFailureKind failureKind, int32_t id);
};

}  // namespace lumio
