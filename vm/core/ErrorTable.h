#pragma once

#include <cstdint>
#include <span>

namespace vexcore {

// A message table of numbered errors: entries sorted by id, looked up by bisection. Every table
// holds one locale (English); a locale index the table does not have reads the English column.
// The VM core has one table (core()); the host brings its own for its ids, of the same shape.
class ErrorTable {
public:
    struct Entry {
        int32_t id;
        const char* name;  // the ErrorId enumerator, for diagnostics
        const char* text;  // the message template with %1, %2, %3 placeholders
    };

    // The entries must be sorted by id without duplicates; core() is checked when it is built.
    constexpr explicit ErrorTable(std::span<const Entry> entries) : entries_(entries) {}

    // The VM core's own table.
    [[nodiscard]] static const ErrorTable& core();

    // The message template of an id in a locale, or null when the table lacks the id.
    [[nodiscard]] const char* text(int32_t id, int32_t localeIndex = 0) const;
    // The entry of an id, or null.
    [[nodiscard]] const Entry* find(int32_t id) const;

    [[nodiscard]] std::span<const Entry> entries() const { return entries_; }
    [[nodiscard]] static constexpr int32_t localeCount() { return 1; }

private:
    std::span<const Entry> entries_;
};

}  // namespace vexcore
