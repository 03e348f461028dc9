#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/extensions/LumioExtension.h"

namespace pondwick {

// Conversions between the extension interface's values and native ones, each failure a result code
// (LREResultOk for success), as the game-services extension needs them.
class ExtensionValues {
public:
    [[nodiscard]] static std::optional<std::string> readString(LREObject object);
    [[nodiscard]] static std::optional<double> readDouble(LREObject object);
    [[nodiscard]] static std::optional<bool> readBool(LREObject object);
    // A new String, Boolean or Number object; null when it cannot be made.
    [[nodiscard]] static LREObject makeString(std::string_view text);
    [[nodiscard]] static LREObject makeBool(bool value);
    static LREResult setString(LREObject object, const char* property, std::string_view text);
    static LREResult setDouble(LREObject object, const char* property, double value);
    // A new instance of the class, made without constructor arguments; null when it cannot be made.
    [[nodiscard]] static LREObject construct(const char* className);
};

}  // namespace pondwick
