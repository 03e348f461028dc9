#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

// The top-level dictionary of an application's Info.plist (XML or binary), read once and looked up by
// key (the shell only asks for keys it knows, so no key text of a damaged list is ever copied). Values keep the
// kinds the shell reads (strings, booleans, numbers, arrays of strings); any other kind is only present.
// The conversions follow the platform's object conventions: a flag reads a boolean, a number (non-zero)
// or a string ("Y", "y", "T", "t" or a digit 1-9 after blanks, signs and zeros); an integer reads a
// number (truncated) or the leading integer of a string.
class InfoDictionary {
public:
    struct OtherKind {};
    using Value = std::variant<std::string, bool, int64_t, double, std::vector<std::string>, OtherKind>;

    // An empty dictionary: every key absent.
    InfoDictionary() = default;

    // The dictionary of a property list in memory, or why it is not one.
    struct ParseResult;
    [[nodiscard]] static ParseResult parse(std::string_view bytes);
    [[nodiscard]] static ParseResult read(const std::filesystem::path& path);

    [[nodiscard]] bool has(std::string_view key) const { return find(key).has_value(); }
    [[nodiscard]] std::optional<std::string> string(std::string_view key) const;
    [[nodiscard]] std::optional<bool> flag(std::string_view key) const;
    [[nodiscard]] std::optional<int32_t> integer(std::string_view key) const;
    // The strings of an array value (its other elements are skipped); absent unless the value is an array.
    [[nodiscard]] std::optional<std::vector<std::string>> stringArray(std::string_view key) const;

    // A copy of the parsed list's dictionary (a libplist node the caller frees), null for an empty
    // dictionary; the values set over it are not in it.
    [[nodiscard]] void* copyOfList() const;

    // A value that takes the place of the list's own.
    void set(std::string key, Value value) { overrides_.insert_or_assign(std::move(key), std::move(value)); }

private:
    [[nodiscard]] std::optional<Value> find(std::string_view key) const;

    std::shared_ptr<void> root_;  // the parsed list, never changed after parsing
    std::map<std::string, Value, std::less<>> overrides_;
};

struct InfoDictionary::ParseResult {
    std::optional<InfoDictionary> dictionary;
    std::string error;  // set when dictionary is absent
};

// The truth of a string as the platform's string objects read it (see InfoDictionary).
[[nodiscard]] bool stringReadsTrue(std::string_view text);
// The leading decimal integer of a string after blanks, 0 when there is none; saturated to 32 bits.
[[nodiscard]] int32_t leadingInteger(std::string_view text);

}  // namespace host
