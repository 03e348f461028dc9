/*
 * Decides what kind of column a declared SQL type means and converts values to fit such a column.
 * sqlite3AffinityType scans the type's text into an affinity; applyColumnAffinity then changes a
 * value in place through one store function per group of affinities, or returns a refusal. Only
 * date text needs the connection, whose julianday statement parses it. After a refusal the value
 * may already be changed: "1.5" refused by an integer column is left as the float 1.5.
 */
#include "services/sql/engine/SqlAffinity.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "services/sql/engine/SqlEngine.h"
#include "vm/bytearray/Amf3Format.h"

namespace lumio {

namespace {

// When a matching ending may replace the affinity found so far: at any time, only while it is
// still numeric, or while it is numeric or real. Late endings are tried after all the others and
// the xml check, and then replace whatever was found.
enum class DeclaredTypeRule : uint8_t { Always, FromNumeric, FromNumericOrReal, Late };

struct DeclaredTypeEnding {
    uint32_t ending;
    SqlAffinity affinity;
    DeclaredTypeRule rule;
};

// Four characters and the terminator, so an ending of another length does not compile. The first
// character lands in the highest byte, the same layout the scan builds: "date" is 0x64617465.
constexpr uint32_t packDeclaredTypeEnding(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 |
           uint32_t(uint8_t(text[2])) << 8 | uint32_t(uint8_t(text[3]));
}

// The scan stops at the first entry that matches, so the order of the list matters if an ending
// appears twice.
constexpr DeclaredTypeEnding kDeclaredTypeEndings[] = {
#define X(ending, affinity, rule) {packDeclaredTypeEnding(ending), SqlAffinity::affinity, DeclaredTypeRule::rule},
#include "services/sql/engine/SqlDeclaredTypes.def"
#undef X
};

// Leaves out the oldest of the four scanned characters, so that a three-letter ending matches
// whatever stands before it.
constexpr uint32_t kLastThree = 0xFFFFFF;
constexpr uint32_t kXmlEnding = uint32_t('x') << 16 | uint32_t('m') << 8 | 'l';
constexpr uint32_t kIntEnding = uint32_t('i') << 16 | uint32_t('n') << 8 | 't';

// The messages of refused stores.
constexpr const char* kNotNumericMessage = "could not convert text value to numeric value.";
constexpr const char* kNotDateMessage = "could not convert string value to date";
constexpr const char* kNotIntegerMessage = "could not convert floating point value to integer without loss of data.";
constexpr const char* kByteArrayTooLongMessage = "could not convert blob value to ByteArray without loss of data.";

// The message is kept as a bare pointer, so it must outlive the result; the callers here pass
// string literals.
SqlConversionResult refusedStore(int32_t detailId, const char* message) {
    return {SQLITE_MISMATCH, detailId, message};
}

bool isSqlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The text without the spaces the engine allows around a number.
std::string_view trimmedNumberText(std::string_view text) {
    while (!text.empty() && isSqlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSqlSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The engine's text-to-number rule: an optional sign, digits with at most one decimal point (at least
// one digit), an optional exponent, spaces around; nothing else.
bool parseSqlNumber(std::string_view text, double& out) {
    // The form is checked by hand first because from_chars alone would take "inf" and "nan" and
    // would stop quietly at trailing text.
    std::string_view number = trimmedNumberText(text);
    size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." and "+" are
    // not.
    size_t digits = 0;
    while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i, ++digits;
    if (i < number.size() && number[i] == '.') {
        ++i;
        while (i < number.size() && number[i] >= '0' && number[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        size_t exponent = i + 1;
        if (exponent < number.size() && (number[exponent] == '+' || number[exponent] == '-')) ++exponent;
        size_t exponentDigits = 0;
        while (exponent < number.size() && number[exponent] >= '0' && number[exponent] <= '9')
            ++exponent, ++exponentDigits;
        // An exponent sign without digits, as in "1e" or "1e+", refuses the whole text.
        if (exponentDigits == 0) return false;
        i = exponent;
    }
    if (i != number.size()) return false;
    // from_chars takes no leading plus.
    if (number.front() == '+') number.remove_prefix(1);
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), out);
    if (error == std::errc::result_out_of_range) {
        out = number.front() == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    return error == std::errc() && end == number.data() + number.size();
}

// Takes whole numbers only: "1.0" and "1e3" stop before the end of the text and fail, as does a
// number too large for 64 bits.
bool parseSqlInteger(std::string_view text, int64_t& out) {
    std::string_view number = trimmedNumberText(text);
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), out);
    return error == std::errc() && end == number.data() + number.size() && !number.empty();
}

// The engine's truncation of a floating value to a 64-bit integer, clamped at the ends of the range.
int64_t truncatedToInteger(double value) {
    // The cast below is undefined for NaN and for values outside the 64-bit range, so those are
    // settled first.
    if (std::isnan(value)) return 0;
    if (value <= double(std::numeric_limits<int64_t>::min())) return std::numeric_limits<int64_t>::min();
    // The largest int64_t rounds up to 2^63 as a double, so this comparison catches the first
    // value the cast could not hold.
    if (value >= double(std::numeric_limits<int64_t>::max())) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(value);
}

// Text is first parsed to a number, then floats are checked for a whole value. " 42 " becomes the
// integer 42 in a numeric or integer column and 42.0 in a real one. "2.5" stays a float in a
// numeric or real column and is refused by an integer one. Values that are already integers pass
// unchanged.
SqlConversionResult storeAsNumber(SqlValue& value, SqlAffinity affinity) {
    if (value.type == SqlValue::Type::Text) {
        double parsed = 0;
        if (!parseSqlNumber(value.bytes, parsed)) return refusedStore(kSqlNotNumeric, kNotNumericMessage);
        int64_t integer = 0;
        if (parsed == 0 && parseSqlInteger(value.bytes, integer))
            value = SqlValue::ofInteger(integer);
        else
            value = SqlValue::ofFloat(parsed);
    } else if (value.type == SqlValue::Type::Blob) {
        return refusedStore(kSqlNotNumeric, kNotNumericMessage);
    }
    if (value.type != SqlValue::Type::Float) return {};
    int64_t truncated = truncatedToInteger(value.real);
    // A value is whole if it survives the trip through an integer. NaN truncates to 0 and compares
    // unequal, so an integer column refuses it.
    bool integral = double(truncated) == value.real;
    if (!integral) {
        if (affinity == SqlAffinity::Integer) return refusedStore(kSqlNotInteger, kNotIntegerMessage);
        return {};
    }
    // A real column keeps its integral values floating (the engine reads them back as reals).
    if (affinity != SqlAffinity::Real) value = SqlValue::ofInteger(truncated);
    return {};
}

SqlConversionResult storeAsDate(SqlEngineConnection* connection, SqlValue& value) {
    // Numbers and blobs are stored as they are, and gain no date mark here.
    if (value.type != SqlValue::Type::Text) return {};
    std::optional<double> day = connection->julianDayOfText(value.bytes);
    if (!day) return refusedStore(kSqlNotDate, kNotDateMessage);
    value = SqlValue::ofFloat(*day, true);
    return {};
}

SqlConversionResult storeAsBoolean(SqlValue& value) {
    switch (value.type) {
        // Only the first byte is looked at: an empty text gives 0, while "0" and "false" both give
        // 1.
        case SqlValue::Type::Text: value = SqlValue::ofInteger(!value.bytes.empty() && value.bytes[0] != '\0'); break;
        case SqlValue::Type::Integer: value = SqlValue::ofInteger(value.integer != 0); break;
        case SqlValue::Type::Float: value = SqlValue::ofInteger(value.real != 0); break;
        default: break;
    }
    return {};
}

// A byte array is kept as the serialised form the service reads back: the byte-array marker and the
// length field (2n + 1) before the bytes.
SqlConversionResult storeAsByteArray(SqlValue& value) {
    if (value.type != SqlValue::Type::Text && value.type != SqlValue::Type::Blob) return {};
    // Worked out in 64 bits so that the doubling cannot wrap before the limit is checked. Three
    // bytes give the field 7.
    uint64_t field = uint64_t{2} * value.bytes.size() + 1;
    if (field >= vexcore::amf3::kU29Limit) return refusedStore(kSqlByteArrayTooLong, kByteArrayTooLongMessage);
    uint8_t header[5] = {uint8_t(vexcore::amf3::Marker::kByteArray)};
    uint8_t lengthBytes[4];
    uint32_t lengthSize = vexcore::amf3::encodeU29(uint32_t(field), lengthBytes);
    std::copy(lengthBytes, lengthBytes + lengthSize, header + 1);
    // The insertion may have to allocate a second copy of a large value. If that fails, the value
    // is left as it was and the result carries no message, which keeps it apart from a refusal.
    try {
        value.bytes.insert(0, reinterpret_cast<const char*>(header), 1 + lengthSize);
    } catch (const std::bad_alloc&) {
        return {SQLITE_NOMEM, 0, nullptr};
    }
    return {};
}

}  // namespace

// Each character updates the last four seen, and every prefix of the type gets its turn. "INTEGER"
// is decided at its third character, where "int" ends the scan; a type with no known ending stays
// numeric.
SqlAffinity sqlite3AffinityType(std::string_view declaredType) {
    SqlAffinity affinity = SqlAffinity::Numeric;
    uint32_t last = 0;
    for (char c : declaredType) {
        char folded = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        // The shift pushes the oldest character out of the 32 bits.
        last = last << 8 | uint8_t(folded);
        bool taken = false;
        for (const DeclaredTypeEnding& entry : kDeclaredTypeEndings) {
            if (entry.rule == DeclaredTypeRule::Late || entry.ending != last) continue;
            bool changes = entry.rule == DeclaredTypeRule::Always || affinity == SqlAffinity::Numeric ||
                           (entry.rule == DeclaredTypeRule::FromNumericOrReal && affinity == SqlAffinity::Real);
            if (changes) affinity = entry.affinity;
            // An ending whose rule forbids the change still uses up this character, so the xml,
            // late and int checks are skipped for it.
            taken = true;
            break;
        }
        if (taken) continue;
        if ((last & kLastThree) == kXmlEnding) {
            affinity = SqlAffinity::Xml;
            continue;
        }
        for (const DeclaredTypeEnding& entry : kDeclaredTypeEndings) {
            if (entry.rule == DeclaredTypeRule::Late && entry.ending == last) {
                affinity = entry.affinity;
                taken = true;
                break;
            }
        }
        // The only early return: nothing after "int" can change the result.
        if (!taken && (last & kLastThree) == kIntEnding) return SqlAffinity::Integer;
    }
    return affinity;
}

SqlValue SqlValue::ofInteger(int64_t value) {
    SqlValue v;
    v.type = Type::Integer;
    v.integer = value;
    return v;
}

SqlValue SqlValue::ofFloat(double value, bool date) {
    SqlValue v;
    v.type = Type::Float;
    v.real = value;
    v.dateMark = date;
    return v;
}

SqlValue SqlValue::ofText(std::string text) {
    SqlValue v;
    v.type = Type::Text;
    v.bytes = std::move(text);
    return v;
}

SqlValue SqlValue::ofBlob(std::string bytes) {
    SqlValue v;
    v.type = Type::Blob;
    v.bytes = std::move(bytes);
    return v;
}

std::string sqlFloatText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string result = text;
    // Infinities and NaN keep the text printed for them, without ".0".
    if (!std::isfinite(value)) return result;
    // The ".0" has to go before an exponent: 2 becomes "2.0" and 1e20, printed as "1e+20", becomes
    // "1.0e+20".
    size_t exponent = result.find('e');
    if (result.find('.') == std::string::npos)
        result.insert(exponent == std::string::npos ? result.size() : exponent, ".0");
    return result;
}

SqlConversionResult applyColumnAffinity(SqlEngineConnection* connection, SqlValue& value, SqlAffinity affinity) {
    if (value.type == SqlValue::Type::Null) return {};
    switch (affinity) {
        // Only numbers are turned into text; a blob stays a blob.
        case SqlAffinity::Text:
            if (value.type == SqlValue::Type::Integer)
                value = SqlValue::ofText(std::to_string(value.integer));
            else if (value.type == SqlValue::Type::Float)
                value = SqlValue::ofText(sqlFloatText(value.real));
            return {};
        case SqlAffinity::Numeric:
        case SqlAffinity::Integer:
        case SqlAffinity::Real: return storeAsNumber(value, affinity);
        case SqlAffinity::Date: return storeAsDate(connection, value);
        case SqlAffinity::Boolean: return storeAsBoolean(value);
        case SqlAffinity::ByteArray: return storeAsByteArray(value);
        case SqlAffinity::None:
        case SqlAffinity::Object:
        case SqlAffinity::Xml:
        case SqlAffinity::XmlList: return {};
    }
    return {};
}

}  // namespace lumio
