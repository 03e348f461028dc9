#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyFilterObjects.h"
#include "tests/player/legacy/LegacyCallFixture.h"

namespace lumio::testing {

// The native classes of the legacy filters.
inline constexpr uint32_t kDropShadowClass = 1101;
inline constexpr uint32_t kBlurClass = 1102;
inline constexpr uint32_t kGlowClass = 1103;
inline constexpr uint32_t kBevelClass = 1107;
inline constexpr uint32_t kGradientClass = 1108;
inline constexpr uint32_t kConvolutionClass = 1109;
inline constexpr uint32_t kColorMatrixClass = 1110;
inline constexpr uint32_t kDisplacementClass = 1111;
inline constexpr uint32_t kFilterCopyClass = 1112;

// Filter natives called as scripts reach them: a function object of the class table called with its
// arguments on the action stack.
class LegacyFilterFixture : public LegacyCallFixture {
protected:
    // Calls method of the class on self; answers what the call pushed (this when constructing).
    ScriptAtom call(uint32_t classId, int64_t method, ScriptAtom self, const std::vector<ScriptAtom>& args,
                    bool constructing = false) {
        ScriptAtom function;
        EXPECT_TRUE(runtime().makeNativeFunction(classId, static_cast<uint32_t>(method), constructing, &function));
        for (auto arg = args.rbegin(); arg != args.rend(); ++arg) stack().push(*arg);
        EXPECT_TRUE(runtime().callNativeFunction(*function.objectValue(), stack(), static_cast<int32_t>(args.size()),
                                                 self, constructing, nullptr));
        return stack().pop().unwrapped();
    }
    // A new object constructed by the class's constructor method.
    ScriptObject* construct(uint32_t classId, const std::vector<ScriptAtom>& args, int64_t method = 0) {
        ScriptObject* object = newObject();
        (void)call(classId, method, objectValue(object), args, true);
        return object;
    }
    ScriptAtom get(uint32_t classId, ScriptObject* object, int64_t method) {
        return call(classId, method, objectValue(object), {});
    }
    // A setter's result (undefined when it behaves).
    ScriptAtom set(uint32_t classId, ScriptObject* object, int64_t method, ScriptAtom value) {
        return call(classId, method, objectValue(object), {value});
    }

    [[nodiscard]] ScriptAtom number(double value) { return runtime().boxNumber(value); }
    [[nodiscard]] ScriptAtom text(const char* utf8) {
        ScriptAtom atom;
        atom.makeString(runtime(), utf8, 10);
        return atom;
    }
    [[nodiscard]] double numberOf(ScriptAtom value) { return atomToNumber(runtime(), value); }
    [[nodiscard]] std::string textOf(ScriptAtom value) {
        char* converted = atomToString(runtime(), value);
        std::string result(converted);
        pelgc::systemFree(converted);
        return result;
    }
    // A new Array of the numbers.
    ScriptAtom numbers(const std::vector<double>& values) {
        ScriptObject* array = runtime().newArrayObject();
        for (const double value : values) array->push(number(value), 0);
        return objectValue(array);
    }
    // The elements of an array value as numbers; a single NaN for a value that is no object.
    std::vector<double> numbersOf(ScriptAtom value) {
        ScriptObject* array = NativeCallRecord::objectOfValue(value);
        if (array == nullptr) return {std::nan("")};
        std::vector<double> values;
        for (int32_t i = 0; i < array->getLength(); ++i) {
            ScopedRCScriptAtom element;
            array->getElement(i, element);
            values.push_back(numberOf(element.unwrapped()));
        }
        return values;
    }
    // Whether an object constructed with the arguments holds the same filter as a fresh one given the
    // same values through the setters (method index, value).
    bool settersMatchConstructor(uint32_t classId, const std::vector<ScriptAtom>& args,
                                 const std::vector<std::pair<int64_t, ScriptAtom>>& setters, int64_t constructor = 0) {
        ScriptObject* constructed = construct(classId, args, constructor);
        ScriptObject* written = construct(classId, {}, constructor);
        for (const auto& [setter, value] : setters) EXPECT_TRUE(set(classId, written, setter, value).isUndefined()) << setter;
        const auto* expected = static_cast<NativeBitmapFilter*>(constructed->getNativeData());
        const auto* actual = static_cast<NativeBitmapFilter*>(written->getNativeData());
        return expected != nullptr && actual != nullptr && actual->equals(*expected);
    }
    // The engine filter an object holds, as its class.
    template <typename Filter>
    Filter* filterOf(ScriptObject* object) {
        return dynamic_cast<Filter*>(static_cast<NativeBitmapFilter*>(object->getNativeData()));
    }
};

// Numbers equal, NaN equal to NaN.
inline bool sameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
inline bool sameNumbers(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!sameNumber(a[i], b[i])) return false;
    }
    return true;
}

}  // namespace lumio::testing
