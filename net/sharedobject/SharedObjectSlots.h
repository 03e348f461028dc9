#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vexcore {
class ScriptObject;
class Toplevel;
}  // namespace vexcore

namespace lumio {

// The slots of a shared object's data in its file image: per property its name, its value (AMF3 for
// encoding 3, else AMF0) and its change-state byte.

inline constexpr uint32_t kSharedObjectAmf3Encoding = 3;

// The file image of the object named name: every own property of data that is no function, each with
// its state from states (a number per property name; 0 without states or entry). *wrote says whether
// any property was written. The encoders' script errors (too deep nesting) propagate; a property name
// the file cannot hold as it is (a lone surrogate, more bytes than the encoding's name length allows)
// raises an argument error.
[[nodiscard]] std::vector<uint8_t> encodeSharedObjectImage(vexcore::Toplevel& toplevel, std::string_view name,
                                                           uint32_t encoding, std::string_view longName,
                                                           vexcore::ScriptObject* data, vexcore::ScriptObject* states,
                                                           bool* wrote);
// Reads the slots of file into into when the file is an accepted image of the object named name;
// false otherwise. A slot that does not decode raises the reader's script error, what was read
// before it staying in into.
[[nodiscard]] bool readSharedObjectSlots(vexcore::Toplevel& toplevel, std::span<const uint8_t> file,
                                         std::string_view name, vexcore::ScriptObject* into);

}  // namespace lumio
