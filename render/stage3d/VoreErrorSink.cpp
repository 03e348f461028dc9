/*
 * Keeps one validation failure and turns it into the arguments of an error message. The fail
 * functions store their details before calling record, because record may raise at once and
 * arguments() reads those fields.
 */
#include "render/stage3d/VoreErrorSink.h"

#include <utility>

namespace lumio {

bool VoreErrorSink::record(VoreFailureKind failureKind, int32_t id) {
    // Without a target kind keeps its value, so this failure does not show in failed().
    if (toplevel == nullptr) return false;
    kind = failureKind;
    errorId = id;
    if (!defer) raise();
    return false;
}

bool VoreErrorSink::fail(VoreFailureKind failureKind, int32_t id, int32_t failureValue) {
    value = failureValue;
    return record(failureKind, id);
}

bool VoreErrorSink::failWithText(int32_t id, std::string failureText) {
    text = std::move(failureText);
    return record(VoreFailureKind::Text, id);
}

bool VoreErrorSink::failLimit(int32_t id, uint32_t failureLimit, uint32_t detectedCount, bool vertex) {
    limit = failureLimit;
    detected = detectedCount;
    vertexFlag = vertex;
    return record(VoreFailureKind::Limit, id);
}

// The order matches the message's placeholders: failLimit(id, 200, 210, false) gives fragment,
// 200, 210. With defer set, the name pointers must stay valid until this runs.
std::vector<std::string> VoreErrorSink::arguments() const {
    switch (kind) {
    case VoreFailureKind::None:
    case VoreFailureKind::Plain:
        return {};
    case VoreFailureKind::Program:
        return {programName, tokenText};
    case VoreFailureKind::ProgramValue:
        return {programName, std::to_string(value), tokenText};
    case VoreFailureKind::ProgramOpcode:
        return {programName, mnemonic, tokenText};
    case VoreFailureKind::Text:
        return {text};
    case VoreFailureKind::Operand:
        return {programName, operandName, tokenText, std::to_string(value)};
    case VoreFailureKind::Limit:
        return {vertexFlag ? "vertex" : "fragment", std::to_string(limit), std::to_string(detected)};
    }
    return {};
}

void VoreErrorSink::raise() {
    if (toplevel == nullptr || !failed()) return;
    const std::vector<std::string> messageArguments = arguments();
    toplevel->raiseError(Stage3DErrorTarget::ErrorClass::Error, errorId, messageArguments);
}

}  // namespace lumio
