#include "vm/builtins/StringClass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "vm/core/CompatibilityFlags.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The compatibility switch under which localeCompare converts a null or undefined argument.
constexpr uint16_t kLocaleCompareConvertsNullBit = 0x2000;

// A position for indexOf, charAt and charCodeAt: NaN reads 0, values at or below -1 read -1, values
// at or above length read length, the rest are truncated toward zero (so -0.5 reads 0).
int32_t clampPosition(double position, int32_t length) {
    if (std::isnan(position)) return 0;
    if (position <= -1) return -1;
    if (position >= length) return length;
    return static_cast<int32_t>(position);
}

// A slice bound: made an integer, counted from the end when negative, then kept within [0, length].
int32_t sliceBound(double value, int32_t length) {
    double bound = NumericUtil::toInteger(value);
    if (bound < 0) bound = std::max(bound + length, 0.0);
    return static_cast<int32_t>(std::min(bound, static_cast<double>(length)));
}

int32_t sliceBound(int64_t bound, int32_t length) {
    if (bound < 0) bound = std::max<int64_t>(bound + length, 0);
    return static_cast<int32_t>(std::min<int64_t>(bound, length));
}

String* emptyStringOf(StringContext* core) {
    if (String* empty = core->emptyString()) return empty;
    return String::createLatin1(core, "", 0);
}

// The one-unit string of a unit: the shared one below 128, else a new one of the narrowest width.
String* oneUnitString(StringContext* core, char16_t unit) {
    if (unit < 128) {
        if (String* shared = core->oneUnitString(unit)) return shared;
    }
    return String::createUTF16(core, &unit, 1, -1);
}

}  // namespace

StringClass::StringClass(DispatchTable* classTable) : ClassClosure(classTable) {
    static_cast<Toplevel&>(toplevel()).setCachedClass(Toplevel::CachedClass::kString, this);
    createPlainPrototype();
}

Atom StringClass::call(int32_t argc, Atom* argv) { return construct(argc, argv); }

Atom StringClass::construct(int32_t argc, Atom* argv) {
    VmCore* core = this->core();
    return argc == 0 ? emptyStringOf(core)->toAtom() : core->atomToString(argv[1])->toAtom();
}

// ---- Positions given as Number ----------------------------------------------------------------------

int32_t StringClass::indexOf(const String* self, const String* sub, double position) {
    return self->indexOf(sub, clampPosition(position, self->length()));
}

int32_t StringClass::lastIndexOf(const String* self, const String* sub, double position) {
    const int32_t length = self->length();
    if (position <= -1) return -1;
    const int32_t start = std::isnan(position) || position >= length ? length : static_cast<int32_t>(position);
    return self->lastIndexOf(sub, start);
}

String* StringClass::charAt(StringContext* core, const String* self, double position) {
    const int32_t index = clampPosition(position, self->length());
    if (index < 0 || index >= self->length()) return emptyStringOf(core);
    return oneUnitString(core, self->codeUnitAt(index));
}

double StringClass::charCodeAt(const String* self, double position) {
    const int32_t index = clampPosition(position, self->length());
    if (index < 0 || index >= self->length()) return std::numeric_limits<double>::quiet_NaN();
    return self->codeUnitAt(index);
}

String* StringClass::substring(String* self, double start, double end) {
    const double length = self->length();
    double from = std::clamp(NumericUtil::toInteger(start), 0.0, length);
    double to = std::clamp(NumericUtil::toInteger(end), 0.0, length);
    if (to < from) std::swap(from, to);
    return self->substring(static_cast<int32_t>(from), static_cast<int32_t>(to));
}

String* StringClass::slice(String* self, double start, double end) {
    const int32_t from = sliceBound(start, self->length());
    const int32_t to = sliceBound(end, self->length());
    return self->substring(from, std::max(from, to));
}

String* StringClass::substr(String* self, double start, double count) {
    const int32_t length = self->length();
    const int32_t from = sliceBound(start, length);
    // The end is formed in floating point, so that huge counts cannot overflow.
    const int32_t to = sliceBound(from + NumericUtil::toInteger(count), length);
    return self->substr(from, std::max(to, from) - from);
}

// ---- Positions given as int ---------------------------------------------------------------------------

String* StringClass::substringInt(String* self, int32_t start, int32_t end) {
    int32_t from = std::clamp(start, 0, self->length());
    int32_t to = std::clamp(end, 0, self->length());
    if (to < from) std::swap(from, to);
    return self->substring(from, to);
}

String* StringClass::substrInt(String* self, int32_t start, int32_t count) {
    const int32_t length = self->length();
    const int32_t from = sliceBound(int64_t{start}, length);
    const int32_t to = count == std::numeric_limits<int32_t>::max() ? length : sliceBound(int64_t{from} + count, length);
    return self->substr(from, std::max(to, from) - from);
}

// ---- Other natives ------------------------------------------------------------------------------------

String* StringClass::fromCharCode(VmCore& core, const Atom* codes, int32_t count) {
    // Each value is converted in order (its valueOf may run); only the low 16 bits count.
    std::u16string units;
    units.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) units.push_back(static_cast<char16_t>(core.toUInt32(codes[i]) & 0xFFFF));
    if (units.empty()) return emptyStringOf(&core);
    if (units.size() == 1) return oneUnitString(&core, units[0]);
    return String::createUTF16(&core, units.data(), count, -1);
}

int32_t StringClass::localeCompare(VmCore& core, String* self, Atom other) {
    const CompatibilityFlags* flags = core.currentCompatibilityFlags();
    const bool convertsNull = flags != nullptr && (flags->flags & kLocaleCompareConvertsNullBit) != 0;
    if (isNullOrUndefinedAtom(other) && !convertsNull) return self->isEmpty() ? 1 : 0;
    String* text = core.atomToString(other);
    // Two empty texts are equal, whether or not they are one string object.
    if (self->isEmpty() && text->isEmpty()) return 0;
    // The first unit difference self - other, else the comparison of the lengths.
    return text->compareAt(self, 0, 0);
}

}  // namespace vexcore
