#include "vm/core/MethodFilter.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/gc/GCHeap.h"
#include "vm/core/RegexPattern.h"
#include "vm/core/TextWriter.h"

namespace vexcore {

namespace {

// Ids from lowest to highest; a missing bound is open.
class MethodRangeFilter final : public MethodFilter {
public:
    MethodRangeFilter(std::optional<uint32_t> lowest, std::optional<uint32_t> highest)
        : lowest_(lowest), highest_(highest) {}

    bool matches(const MethodSubject& method) const override {
        if (lowest_ && method.id < *lowest_) return false;
        return !highest_ || method.id <= *highest_;
    }

    void describe(TextWriter& writer) const override {
        writer.writeCString("methods processed in the range ");
        if (lowest_) writer.writeUint(*lowest_);
        writer.writeChar('-');
        if (highest_) writer.writeUint(*highest_);
    }

private:
    std::optional<uint32_t> lowest_;
    std::optional<uint32_t> highest_;
};

// Display names equal to the rule text.
class MethodNameFilter final : public MethodFilter {
public:
    explicit MethodNameFilter(std::string_view name) : name_(name) {}

    bool matches(const MethodSubject& method) const override { return method.displayName == name_; }

    void describe(TextWriter& writer) const override {
        writer.writeCString("methods with a name that exactly matches '").write(name_).writeChar('\'');
    }

private:
    std::string name_;
};

// Display names a regular expression matches anywhere. A pattern that does not compile keeps the
// error text in place of the pattern and selects nothing.
class MethodPatternFilter final : public MethodFilter {
public:
    explicit MethodPatternFilter(std::string_view pattern) {
        std::string error;
        compiled_ = RegexPattern::compile(pattern, RegexPattern::kDefaultOptions, error);
        if (compiled_) {
            text_ = pattern;
        } else {
            text_ = "*** REGULAR EXPRESSION PARSE ERROR *** : " + error + " in " + std::string(pattern);
        }
    }

    bool matches(const MethodSubject& method) const override {
        return compiled_ && compiled_->matchesAnywhere(method.displayName);
    }

    void describe(TextWriter& writer) const override {
        writer.writeCString("methods with names matching '").write(text_).writeChar('\'');
    }

private:
    std::string text_;
    std::unique_ptr<RegexPattern> compiled_;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads decimal digits at cursor, saturating at the largest id.
uint32_t readDigits(std::string_view text, std::size_t& cursor) {
    uint64_t value = 0;
    while (cursor < text.size() && isDigit(text[cursor])) {
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(text[cursor] - '0'), UINT32_MAX);
        ++cursor;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

std::unique_ptr<MethodFilter> MethodFilter::parse(std::string_view text, std::size_t& cursor, char separator) {
    if (text.size() >= (uint64_t{1} << 32)) pelgc::GCHeap::abortObjectTooLarge();
    auto toSeparator = [&] {
        while (cursor < text.size() && text[cursor] != separator) ++cursor;
    };
    const std::size_t start = cursor;

    // 1. "-M": every id up to M.
    if (cursor + 1 < text.size() && text[cursor] == '-' && isDigit(text[cursor + 1])) {
        ++cursor;
        const uint32_t highest = readDigits(text, cursor);
        toSeparator();
        return std::make_unique<MethodRangeFilter>(std::nullopt, highest);
    }

    // 2. "N" at the end of the text: N and above; "N-M": N to M; "N" elsewhere: N only.
    if (cursor < text.size() && isDigit(text[cursor])) {
        const uint32_t lowest = readDigits(text, cursor);
        if (cursor == text.size()) return std::make_unique<MethodRangeFilter>(lowest, std::nullopt);
        if (text[cursor] == '-' && cursor + 1 < text.size() && isDigit(text[cursor + 1])) {
            ++cursor;
            const uint32_t highest = readDigits(text, cursor);
            toSeparator();
            return std::make_unique<MethodRangeFilter>(lowest, highest);
        }
        toSeparator();
        return std::make_unique<MethodRangeFilter>(lowest, lowest);
    }

    // 3. "%pattern%": a regular expression over the display name.
    if (cursor < text.size() && text[cursor] == '%') {
        const std::size_t patternStart = cursor + 1;
        std::size_t patternEnd = text.find('%', patternStart);
        if (patternEnd == std::string_view::npos) patternEnd = text.size();
        cursor = patternEnd < text.size() ? patternEnd + 1 : patternEnd;
        toSeparator();
        return std::make_unique<MethodPatternFilter>(text.substr(patternStart, patternEnd - patternStart));
    }

    // 4. Anything else: an exact display name.
    toSeparator();
    return std::make_unique<MethodNameFilter>(text.substr(start, cursor - start));
}

}  // namespace vexcore
