#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lumio {

class DisplacementMapSource;

// The argument list of a legacy script filter constructor, read through the legacy runtime's
// conversions. The legacy runtime implements it; a missing argument keeps the filter's default.
class LegacyFilterArguments {
public:
    virtual ~LegacyFilterArguments() = default;
    [[nodiscard]] virtual int32_t count() const = 0;
    [[nodiscard]] bool has(int32_t index) const { return index < count(); }
    // The legacy number, integer and truth conversions, and the value converted to a string.
    [[nodiscard]] virtual double number(int32_t index) const = 0;
    [[nodiscard]] virtual int32_t integer(int32_t index) const = 0;
    [[nodiscard]] virtual bool truth(int32_t index) const = 0;
    [[nodiscard]] virtual std::string text(int32_t index) const = 0;
    // Whether the argument is null (an object argument without an object).
    [[nodiscard]] virtual bool isNull(int32_t index) const { (void)index; return false; }
    // The length of an array argument, -1 when the argument is not an array.
    [[nodiscard]] virtual int32_t arrayLength(int32_t index) const = 0;
    // Element `element` of an array argument by the legacy number conversion.
    [[nodiscard]] virtual double arrayNumber(int32_t index, int32_t element) const = 0;
    // A bitmap argument's native bitmap (null when the argument is none), and a point argument.
    [[nodiscard]] virtual std::shared_ptr<DisplacementMapSource> bitmap(int32_t index) const = 0;
    [[nodiscard]] virtual bool point(int32_t index, double& x, double& y) const = 0;
};

}  // namespace lumio

namespace lumio {

// An element of an array argument by integer conversion (modulo 2^32; NaN and infinities give 0).
[[nodiscard]] int32_t legacyArrayInteger(const LegacyFilterArguments& arguments, int32_t index, int32_t element);

}  // namespace lumio
