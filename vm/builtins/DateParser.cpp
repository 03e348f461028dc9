#include "vm/builtins/DateParser.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "vm/builtins/DateFields.h"
#include "vm/builtins/DateNames.h"
#include "vm/builtins/DateTime.h"

namespace vexcore {

namespace {

bool isDigit(uint32_t c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlank(uint32_t c) { return c <= 32; }

// One left-to-right scan over code units (char holds Latin-1, char16_t UTF-16), filling the components
// as numbers, names and separators arrive.
template <typename Unit>
class DateScan {
public:
    explicit DateScan(std::basic_string_view<Unit> text) : text_(text) {}

    [[nodiscard]] double run() {
        size_t i = 0;
        while (i < text_.size()) {
            uint32_t c = at(i);
            // Blanks, commas and dashes separate; a dash before a digit starts a "-hhmm" offset.
            if (isBlank(c) || c == ',' || c == '-') {
                if (c == '-' && i + 1 < text_.size() && isDigit(at(i + 1))) separator_ = '-';
                ++i;
                continue;
            }
            if (c == '+' || c == '/' || c == ':') {
                separator_ = c;
                ++i;
                continue;
            }
            bool accepted = isDigit(c) ? readNumber(i) : readWord(i);
            if (!accepted) return kInvalidTime;
        }
        return result();
    }

private:
    static constexpr uint32_t kNoSeparator = 0;

    [[nodiscard]] uint32_t at(size_t i) const {
        if constexpr (sizeof(Unit) == 1) {
            return static_cast<unsigned char>(text_[i]);
        } else {
            return static_cast<uint32_t>(text_[i]);
        }
    }

    // Reads the run of digits at i and decides what it is from the separator before it, the character
    // after it and what is already known. Returns false when the number fits nowhere.
    [[nodiscard]] bool readNumber(size_t& i) {
        double n = 0;
        while (i < text_.size() && isDigit(at(i))) {
            n = n * 10 + (at(i) - '0');
            ++i;
        }
        std::optional<uint32_t> next;
        if (i < text_.size()) next = at(i);
        const uint32_t separator = separator_;
        separator_ = kNoSeparator;

        // After a sign: an offset, in hours below 24, else as hhmm. A second non-zero offset is an error.
        if (separator == '+' || separator == '-') {
            double minutes = n < 24 ? n * 60 : std::floor(n / 100) * 60 + std::fmod(n, 100);
            if (offsetMinutes_ && *offsetMinutes_ != 0) return false;
            offsetMinutes_ = separator == '+' ? -minutes : minutes;
            return true;
        }
        // A year: any number from 70 on, or a small number ending a month/day/year date.
        if (n >= 70 || (!year_ && month_ && day_ && separator == '/')) {
            if (year_) return false;
            if (next && !(*next == '/' || *next == ',' || isBlank(*next))) return false;
            year_ = n < 100 ? n + 1900 : n;
            return true;
        }
        // Before a colon: the hour, then the minute.
        if (next == uint32_t(':')) return fillFirstUnset(n, {&hour_, &minute_});
        // Before a slash: the month, then the day.
        if (next == uint32_t('/')) {
            if (!month_) {
                month_ = n - 1;
                return true;
            }
            return fillFirstUnset(n, {&day_});
        }
        // Otherwise the minute or second of a started time, or the day.
        if (next && !(*next == '-' || *next == ',' || isBlank(*next))) return false;
        if (hour_ && !minute_) {
            minute_ = n;
        } else if (minute_ && !second_) {
            second_ = n;
        } else if (!day_) {
            day_ = n;
        } else {
            return false;
        }
        return true;
    }

    [[nodiscard]] static bool fillFirstUnset(double n, std::initializer_list<std::optional<double>*> fields) {
        for (std::optional<double>* field : fields) {
            if (!*field) {
                *field = n;
                return true;
            }
        }
        return false;
    }

    // Reads the word at i: the character there and the ASCII letters after it. Only AM/PM and the
    // three-letter names are words.
    [[nodiscard]] bool readWord(size_t& i) {
        const size_t start = i;
        ++i;
        while (i < text_.size() && isAsciiLetter(at(i))) ++i;
        const size_t length = i - start;
        separator_ = kNoSeparator;
        if (length < 2 || length > 3 || !isAsciiLetter(at(start))) return false;
        const Unit* word = text_.data() + start;
        if (length == 2) return applyMeridiem(word);

        std::optional<int32_t> entry = DateNames::find(word);
        if (!entry) return false;
        if (*entry < DateNames::firstWeekDay) {
            month_ = *entry - DateNames::firstMonth;
        } else if (*entry == DateNames::utc) {
            offsetMinutes_ = 0;
        }
        // Day names and GMT carry nothing.
        return true;
    }

    // "AM" and "PM" (upper case) turn an hour of 0 .. 12 into a 24-hour hour.
    [[nodiscard]] bool applyMeridiem(const Unit* word) {
        const bool am = word[0] == Unit('A') && word[1] == Unit('M');
        const bool pm = word[0] == Unit('P') && word[1] == Unit('M');
        if (!(am || pm) || !hour_ || *hour_ > 12) return false;
        if (am && *hour_ == 12) hour_ = 0;
        if (pm && *hour_ >= 1 && *hour_ <= 11) *hour_ += 12;
        return true;
    }

    // The time value of what was read: a whole date is required, the time of day defaults to midnight.
    [[nodiscard]] double result() const {
        if (!year_ || !month_ || !day_) return kInvalidTime;
        DateFieldValues values{*year_, *month_, *day_, hour_.value_or(0), minute_.value_or(0), second_.value_or(0), 0};
        if (!offsetMinutes_) return DateFields::componentDate(values, DateZone::local);
        return DateFields::componentDate(values, DateZone::utc) + *offsetMinutes_ * DateTime::msPerMinute;
    }

    std::basic_string_view<Unit> text_;
    std::optional<double> year_;
    std::optional<double> month_;
    std::optional<double> day_;
    std::optional<double> hour_;
    std::optional<double> minute_;
    std::optional<double> second_;
    std::optional<double> offsetMinutes_;
    uint32_t separator_ = kNoSeparator;
};

}  // namespace

double DateParser::parse(std::u16string_view text) { return DateScan<char16_t>(text).run(); }

double DateParser::parse(std::string_view latin1) { return DateScan<char>(latin1).run(); }

}  // namespace vexcore
