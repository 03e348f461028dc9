#pragma once

#include <cstdint>

namespace vexcore {

// The builtin type code a class's traits carries; the conversions and type tests read it.
enum class BuiltinType : uint8_t {
    kNone = 0,  // a user class
    kArray = 1,
    kBoolean = 2,
    kClass = 3,
    kDate = 4,
    kError = 5,
    kFunction = 6,
    kInt = 7,
    kMath = 8,
    kMethodClosure = 9,
    kNamespace = 10,
    kNull = 11,
    kNumber = 12,
    kObject = 13,
    kQName = 14,
    kRegExp = 15,
    kString = 16,
    kUint = 17,
    kVector = 18,
    kVectorDouble = 19,
    kVectorInt = 20,
    kVectorObject = 21,
    kVectorUint = 22,
    kVoid = 23,
    kXMLList = 24,
    kXML = 25,
};

inline constexpr int kBuiltinTypeCount = 26;

// The bit of a code in a builtin type mask.
[[nodiscard]] constexpr uint32_t builtinTypeBit(BuiltinType type) { return 1u << static_cast<uint32_t>(type); }

}  // namespace vexcore
