#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lumio {

// Where Stage3D raises its numbered script errors: the calling toplevel. Operations take one or
// none; with one a failure is raised through it (the player's toplevel throws the script error of
// the id's class), with none the operation refuses silently by returning false. C++ tests pass a
// target that records the error instead of a VM.
class Stage3DErrorTarget {
public:
    enum class ErrorClass : uint8_t { Error, RangeError, TypeError, ArgumentError };

    virtual ~Stage3DErrorTarget() = default;
    // Raises error `id` of `errorClass` with the message's arguments (%1 is arguments[0]).
    virtual void raiseError(ErrorClass errorClass, int32_t id, std::span<const std::string> arguments) = 0;
};

// The player's English message of `id` with %1 to %N replaced by the arguments; a placeholder
// without an argument is left out.
[[nodiscard]] std::string formatStage3DMessage(int32_t id, std::span<const std::string> arguments);

}  // namespace lumio
