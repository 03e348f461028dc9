/*
 * Walks a parsed JSON document while remembering the path to each value, so that any refusal can
 * name the file and the place. Each step down returns a new wrapper with a longer path, and the
 * typed getters check the value before converting it. A wrapper holds only a pointer to its JSON
 * node, so the parsed document must outlive it.
 */
#include "tools/lmvc/manifest/JsonValue.h"

#include <algorithm>
#include <cmath>

#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {

std::string JsonValue::where() const { return path_.empty() ? file_ : file_ + ": " + path_; }

void JsonValue::fail(const std::string& message) const { throw ComposeError(where(), message); }

// Gives false for a value that is not an object instead of failing; a key whose value is null
// counts as present.
bool JsonValue::has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

// The path grows by a dot and the key, so "frames[1][0]" becomes "frames[1][0].place"; at the root
// the dot is left out.
JsonValue JsonValue::operator[](std::string_view key) const {
  if (!value_->is_object()) fail("expected an object");
  const auto found = value_->find(key);
  if (found == value_->end()) fail("missing \"" + std::string(key) + "\"");
  return {*found, file_, path_.empty() ? std::string(key) : path_ + "." + std::string(key)};
}

std::optional<JsonValue> JsonValue::optional(std::string_view key) const {
  if (!has(key)) return std::nullopt;
  return (*this)[key];
}

std::vector<JsonValue> JsonValue::items() const {
  if (!value_->is_array()) fail("expected an array");
  std::vector<JsonValue> result;
  for (std::size_t i = 0; i < value_->size(); ++i) {
    result.emplace_back((*value_)[i], file_, path_ + "[" + std::to_string(i) + "]");
  }
  return result;
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::members() const {
  if (!value_->is_object()) fail("expected an object");
  std::vector<std::pair<std::string, JsonValue>> result;
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    result.emplace_back(it.key(), JsonValue(it.value(), file_, path_.empty() ? it.key() : path_ + "." + it.key()));
  }
  return result;
}

// Stops at the first unknown key, and the error is placed at the object, not at the key.
void JsonValue::allowKeys(std::initializer_list<std::string_view> known) const {
  if (!value_->is_object()) fail("expected an object");
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) fail("unknown key \"" + it.key() + "\"");
  }
}

// Accepts a whole number written as a fraction, so 24.0 passes as 24 while 2.5 is refused. Both
// limits are inclusive.
std::int64_t JsonValue::integer(std::int64_t low, std::int64_t high) const {
  if (!value_->is_number()) fail("expected an integer " + std::to_string(low) + ".." + std::to_string(high));
  const double value = value_->get<double>();
  if (value != std::floor(value) || value < static_cast<double>(low) || value > static_cast<double>(high)) {
    fail("expected an integer " + std::to_string(low) + ".." + std::to_string(high) + ", not " + value_->dump());
  }
  // The range check comes first, so the conversion from a floating-point value cannot overflow as
  // long as the limits fit the result type.
  return value_->is_number_integer() ? value_->get<std::int64_t>() : static_cast<std::int64_t>(value);
}

double JsonValue::number() const {
  if (!value_->is_number()) fail("expected a number");
  return value_->get<double>();
}

bool JsonValue::boolean() const {
  if (!value_->is_boolean()) fail("expected true or false");
  return value_->get<bool>();
}

std::string JsonValue::string() const {
  if (!value_->is_string()) fail("expected a text");
  return value_->get<std::string>();
}

// The limits apply only to a value that is present; the fallback is returned unchecked. An
// explicit null is not absent and fails in the getter.
std::int64_t JsonValue::integerOr(std::string_view key, std::int64_t fallback, std::int64_t low,
                                  std::int64_t high) const {
  const std::optional<JsonValue> value = optional(key);
  return value ? value->integer(low, high) : fallback;
}

bool JsonValue::booleanOr(std::string_view key, bool fallback) const {
  const std::optional<JsonValue> value = optional(key);
  return value ? value->boolean() : fallback;
}

std::string JsonValue::stringOr(std::string_view key, std::string fallback) const {
  const std::optional<JsonValue> value = optional(key);
  return value ? value->string() : fallback;
}

}  // namespace lmvc
