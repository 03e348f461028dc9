#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lumio {

// The device and runtime facts scripts read as System.capabilities: one value per key, a later write
// of a key replacing the earlier one. Readers answer their empty result (false, null, 0) for a key
// that is missing or holds another kind of value.
class CapabilityTable {
public:
    using Value = std::variant<bool, double, std::string, std::vector<std::string>>;

    void set(std::string_view key, Value value);

    [[nodiscard]] bool boolean(std::string_view key) const;
    [[nodiscard]] const std::string* text(std::string_view key) const;
    [[nodiscard]] double number(std::string_view key) const;
    [[nodiscard]] const std::vector<std::string>* textList(std::string_view key) const;
    // Every key with its value, in the order the keys were first set.
    [[nodiscard]] const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }

    // The summary of the table that servers receive ("A=t&SA=t&...&DP=N"), with the platform's own part
    // (manufacturer to languages, "&M=...") placed after the version.
    [[nodiscard]] std::string serverString(std::string_view platformPart) const;

private:
    [[nodiscard]] const Value* find(std::string_view key) const;

    std::vector<std::pair<std::string, Value>> entries_;
};

}  // namespace lumio
