#pragma once

// A manifest value with its JSON path ("frames[1][0].place.depth"): typed getters that refuse a
// missing key, a wrong type or a value beyond its field with a ComposeError naming the manifest
// file and the path.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lmvc {

class JsonValue {
 public:
  JsonValue(const nlohmann::json& value, std::string file, std::string path)
      : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

  [[nodiscard]] const nlohmann::json& raw() const { return *value_; }
  [[nodiscard]] bool isString() const { return value_->is_string(); }
  [[nodiscard]] bool isNumber() const { return value_->is_number(); }

  [[nodiscard]] bool has(std::string_view key) const;
  [[nodiscard]] JsonValue operator[](std::string_view key) const;  // refuses a missing key
  [[nodiscard]] std::optional<JsonValue> optional(std::string_view key) const;
  [[nodiscard]] std::vector<JsonValue> items() const;  // an array's elements
  // An object's keys and values, in the file's order.
  [[nodiscard]] std::vector<std::pair<std::string, JsonValue>> members() const;
  // Refuses keys not in `known` (a misspelt key is an error, not a silent default).
  void allowKeys(std::initializer_list<std::string_view> known) const;

  [[nodiscard]] std::int64_t integer(std::int64_t low, std::int64_t high) const;
  [[nodiscard]] double number() const;
  [[nodiscard]] bool boolean() const;
  [[nodiscard]] std::string string() const;

  // Integer getters for a key with a default.
  [[nodiscard]] std::int64_t integerOr(std::string_view key, std::int64_t fallback, std::int64_t low,
                                       std::int64_t high) const;
  [[nodiscard]] bool booleanOr(std::string_view key, bool fallback) const;
  [[nodiscard]] std::string stringOr(std::string_view key, std::string fallback) const;

  // An error at this value.
  [[noreturn]] void fail(const std::string& message) const;
  // Where this value is, "FILE: PATH".
  [[nodiscard]] std::string where() const;

 private:
  const nlohmann::json* value_;
  std::string file_;
  std::string path_;
};

}  // namespace lmvc
