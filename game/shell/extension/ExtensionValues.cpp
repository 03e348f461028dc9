/*
 * Wraps the extension interface's C calls so that callers see optionals, null objects or result
 * codes instead of out-parameters. The setters make the value object first and then hand it to
 * setProperty, which does the one property write. Objects thrown by the interface are received but
 * not passed on, so a caller sees the failure but not what was thrown.
 */
#include "game/shell/extension/ExtensionValues.h"

namespace pondwick {

namespace {

const uint8_t* utf8(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

LREResult setProperty(LREObject object, const char* property, LREObject value) {
    // Lets setString pass makeString's result on unchecked: a value that could not be made comes
    // back as an invalid argument.
    if (value == nullptr) return LREResultInvalidArgument;
    LREObject thrown = nullptr;
    return LREWriteProperty(object, utf8(property), value, &thrown);
}

}  // namespace

std::optional<std::string> ExtensionValues::readString(LREObject object) {
    uint32_t length = 0;
    const uint8_t* bytes = nullptr;
    if (LREReadUTF8(object, &length, &bytes) != LREResultOk || bytes == nullptr) return std::nullopt;
    // Copies by length, so the result owns its text and keeps any NUL inside it; zero length gives
    // an empty string, not nullopt.
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

std::optional<double> ExtensionValues::readDouble(LREObject object) {
    double value = 0;
    if (LREReadDouble(object, &value) != LREResultOk) return std::nullopt;
    return value;
}

std::optional<bool> ExtensionValues::readBool(LREObject object) {
    uint32_t value = 0;
    if (LREReadBool(object, &value) != LREResultOk) return std::nullopt;
    return value != 0;
}

LREObject ExtensionValues::makeString(std::string_view text) {
    // The interface reads up to a NUL: the copy ends in one.
    const std::string copy(text);
    LREObject object = nullptr;
    if (LREMakeUTF8(static_cast<uint32_t>(copy.size()), reinterpret_cast<const uint8_t*>(copy.c_str()), &object) != LREResultOk)
        return nullptr;
    return object;
}

LREObject ExtensionValues::makeBool(bool value) {
    LREObject object = nullptr;
    if (LREMakeBool(value ? 1 : 0, &object) != LREResultOk) return nullptr;
    return object;
}

LREResult ExtensionValues::setString(LREObject object, const char* property, std::string_view text) {
    return setProperty(object, property, makeString(text));
}

LREResult ExtensionValues::setDouble(LREObject object, const char* property, double value) {
    LREObject number = nullptr;
    // Here the maker's own code is returned, where setString can report only an invalid argument
    // for a failed make.
    if (const LREResult made = LREMakeDouble(value, &number); made != LREResultOk) return made;
    return setProperty(object, property, number);
}

LREObject ExtensionValues::construct(const char* className) {
    LREObject object = nullptr;
    LREObject thrown = nullptr;
    if (LREConstructObject(utf8(className), 0, nullptr, &object, &thrown) != LREResultOk) return nullptr;
    return object;
}

}  // namespace pondwick
