// The native interface's conversions between script values and C values.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "services/extensions/LumioExtension.h"
#include "services/extensions/NativeCallScope.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"

using vexcore::Atom;
using vexcore::ExtensionContextObject;

namespace {

// The value of a handle native code passed in, or the code that refuses it.
LREResult extensionValueOfHandle(const ExtensionContextObject& context, LREObject object, Atom* value) {
    return context.handleToAtom(object, value) ? LREResultOk : LREResultInvalidObject;
}

}  // namespace

LREResult LREReadInt32(LREObject object, int32_t* value) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (value == nullptr) return LREResultInvalidArgument;
    Atom atom = 0;
    if (extensionValueOfHandle(*context, object, &atom) != LREResultOk) return LREResultInvalidObject;
    if (!vexcore::isNumericAtom(atom)) return LREResultTypeMismatch;
    const double number = vexcore::numericAtomValue(atom);
    // Only integral values within the int32 range convert both ways unchanged (NaN does not).
    if (!(number >= -2147483648.0 && number <= 2147483647.0)) return LREResultTypeMismatch;
    const auto integer = static_cast<int32_t>(number);
    if (static_cast<double>(integer) != number) return LREResultTypeMismatch;
    *value = integer;
    return LREResultOk;
}

LREResult LREReadDouble(LREObject object, double* value) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (value == nullptr) return LREResultInvalidArgument;
    Atom atom = 0;
    if (extensionValueOfHandle(*context, object, &atom) != LREResultOk) return LREResultInvalidObject;
    if (!vexcore::isNumericAtom(atom)) {
        *value = 0.0;
        return LREResultTypeMismatch;
    }
    *value = vexcore::numericAtomValue(atom);
    return LREResultOk;
}

LREResult LREReadBool(LREObject object, uint32_t* value) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (value == nullptr) return LREResultInvalidArgument;
    Atom atom = 0;
    if (extensionValueOfHandle(*context, object, &atom) != LREResultOk) {
        *value = 0;
        return LREResultInvalidObject;
    }
    if (!vexcore::isBooleanAtom(atom)) {
        *value = 0;
        return LREResultTypeMismatch;
    }
    *value = vexcore::atomBooleanValue(atom) ? 1 : 0;
    return LREResultOk;
}

LREResult LREReadUTF8(LREObject object, uint32_t* length, const uint8_t** value) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (length == nullptr || value == nullptr) return LREResultInvalidArgument;
    Atom atom = 0;
    if (extensionValueOfHandle(*context, object, &atom) != LREResultOk) return LREResultInvalidObject;
    if (!vexcore::isStringAtom(atom)) return LREResultTypeMismatch;
    // The copy lives until the current native call returns.
    const vexcore::StringUtf8Buffer utf8(vexcore::atomString(atom));
    const auto bytes = static_cast<std::size_t>(utf8.length());
    char* copy = context->allocateScratch(bytes + 1);
    std::memcpy(copy, utf8.data(), bytes);
    copy[bytes] = '\0';
    *length = static_cast<uint32_t>(bytes);
    *value = reinterpret_cast<const uint8_t*>(copy);
    return LREResultOk;
}

LREResult LREMakeInt32(int32_t value, LREObject* object) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (object == nullptr) return LREResultInvalidArgument;
    *object = context->registerHandle(vexcore::integerAtom(value));
    return LREResultOk;
}

LREResult LREMakeDouble(double value, LREObject* object) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (object == nullptr) return LREResultInvalidArgument;
    *object = context->registerHandle(context->callToplevel().core()->doubleToAtom(value));
    return LREResultOk;
}

LREResult LREMakeBool(uint32_t value, LREObject* object) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (object == nullptr) return LREResultInvalidArgument;
    *object = context->registerHandle(vexcore::atomFromBool(value != 0));
    return LREResultOk;
}

LREResult LREMakeUTF8(uint32_t length, const uint8_t* value, LREObject* object) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (value == nullptr || object == nullptr) return LREResultInvalidArgument;
    // The text ends at its first NUL when that comes before length.
    const auto* text = reinterpret_cast<const char*>(value);
    const std::size_t bytes = length == 0 ? 0 : strnlen(text, length);
    // Script strings hold at most INT32_MAX bytes; a longer length would wrap negative.
    if (bytes > static_cast<std::size_t>(INT32_MAX)) return LREResultInvalidArgument;
    vexcore::String* made = nullptr;
    const auto thrown = lumio::native_call::runScript(*context, [&] {
        made = context->callToplevel().core()->newStringUTF8(text, static_cast<int32_t>(bytes));
    });
    if (thrown) return LREResultScriptError;
    *object = context->registerHandle(vexcore::stringAtom(made));
    return LREResultOk;
}
