#include "api/display3D/Stage3DErrors.h"

#include <algorithm>
#include <array>

#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/String.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

// The most placeholders a player message has (%1 to %8).
constexpr std::size_t kMaxStage3DMessageArguments = 8;

vexcore::BuiltinClassId stage3DErrorClassId(Stage3DErrorTarget::ErrorClass errorClass) {
    switch (errorClass) {
        case Stage3DErrorTarget::ErrorClass::RangeError: return vexcore::BuiltinClassId::RangeError;
        case Stage3DErrorTarget::ErrorClass::TypeError: return vexcore::BuiltinClassId::TypeError;
        case Stage3DErrorTarget::ErrorClass::ArgumentError: return vexcore::BuiltinClassId::ArgumentError;
        case Stage3DErrorTarget::ErrorClass::Error: break;
    }
    return vexcore::BuiltinClassId::Error;
}

}  // namespace

void ToplevelStage3DErrors::raiseError(ErrorClass errorClass, int32_t id, std::span<const std::string> arguments) {
    // Natives run on a player's core only.
    auto& core = static_cast<PlayerVmCore&>(*toplevel_.core());
    // The texts stay on the stack, where the collector sees them: each new string may collect, and one
    // held only in malloc'd memory would be freed before the message is filled.
    std::array<const vexcore::String*, kMaxStage3DMessageArguments> texts{};
    const std::size_t count = std::min(arguments.size(), texts.size());
    for (std::size_t i = 0; i < count; ++i) texts[i] = core.newStringLatin1(arguments[i].c_str());
    vexcore::String* message = core.formatPlayerMessage(id, std::span<const vexcore::String* const>(texts.data(), count));
    core.throwAtom(toplevel_.errorClassById(stage3DErrorClassId(errorClass)).constructError(message, id));
}

const uint8_t* byteArrayRange(vexcore::Toplevel& toplevel, vexcore::ByteArrayObject& bytes, uint32_t offset,
                              uint64_t needed) {
    const uint32_t length = bytes.array().length();
    if (offset >= length || length - offset < needed) {
        ToplevelStage3DErrors(toplevel).raise(Stage3DErrorTarget::ErrorClass::RangeError, PlayerError::BadInputSize);
    }
    return bytes.array().data() + offset;
}

}  // namespace lumio
