#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "base/errors/PlayerErrorTable.h"
#include "render/stage3d/Stage3DErrorTarget.h"

namespace vexcore {
class ByteArrayObject;
class Toplevel;
}

namespace lumio {

// Raises Stage3D's numbered script errors through the calling toplevel: the player's message of the
// id with its arguments, in the error class the id belongs to.
class ToplevelStage3DErrors final : public Stage3DErrorTarget {
public:
    explicit ToplevelStage3DErrors(vexcore::Toplevel& toplevel) : toplevel_(toplevel) {}
    [[noreturn]] void raiseError(ErrorClass errorClass, int32_t id, std::span<const std::string> arguments) override;
    // A throw site names the id: one of the player's errors or one of the VM core's.
    [[noreturn]] void raise(ErrorClass errorClass, PlayerError id, std::initializer_list<std::string> arguments = {}) {
        raiseError(errorClass, static_cast<int32_t>(id),
                   std::span<const std::string>(arguments.begin(), arguments.size()));
    }
    [[noreturn]] void raise(ErrorClass errorClass, vexcore::ErrorId id,
                            std::initializer_list<std::string> arguments = {}) {
        raiseError(errorClass, vexcore::errorNumber(id),
                   std::span<const std::string>(arguments.begin(), arguments.size()));
    }

private:
    vexcore::Toplevel& toplevel_;
};

// The bytes of the array from offset on, which must hold at least needed bytes (RangeError 3669).
[[nodiscard]] const uint8_t* byteArrayRange(vexcore::Toplevel& toplevel, vexcore::ByteArrayObject& bytes,
                                            uint32_t offset, uint64_t needed);

}  // namespace lumio
