#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexcore {

// The keys of a type description, in the order of the describer's interned key cache.
enum class DescriptionKey : uint8_t {
    kAccess, kAccessors, kApi, kAny, kBases, kConstructor, kDeclaredBy, kEmpty, kInterfaces, kIsDynamic,
    kIsFinal, kIsStatic, kKey, kMetadata, kMethod, kMethods, kName, kNative, kOptional, kParameters,
    kReadonly, kReadwrite, kReturnType, kTraits, kType, kUri, kValue, kVariables, kWriteonly,
};
inline constexpr int kDescriptionKeyCount = 29;

// The text of a key ("access", "accessors", ...).
[[nodiscard]] const char* descriptionKeyText(DescriptionKey key);

// A type description in plain form: null, a boolean, a text (UTF-8), a list, or a record of keyed
// values in insertion order. The script side turns records into Objects whose dynamic properties are
// set in that order, lists into Arrays and texts into Strings.
// Plugs in at the toplevel's describeTypeJSON handler, which interns each key text once per request.
class TypeDescription {
public:
    enum class Kind : uint8_t { kNull, kBoolean, kText, kList, kRecord };
    using Field = std::pair<DescriptionKey, TypeDescription>;

    TypeDescription() = default;
    [[nodiscard]] static TypeDescription boolean(bool value);
    [[nodiscard]] static TypeDescription text(std::string value);
    [[nodiscard]] static TypeDescription list();
    [[nodiscard]] static TypeDescription record();

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] bool isNull() const { return kind_ == Kind::kNull; }
    [[nodiscard]] bool booleanValue() const { return boolean_; }
    [[nodiscard]] const std::string& textValue() const { return text_; }
    // Items of a list.
    [[nodiscard]] const std::vector<TypeDescription>& items() const { return items_; }
    // Fields of a record, in the order they were set.
    [[nodiscard]] const std::vector<Field>& fields() const { return fields_; }
    // The value of a record's field; a shared null when it has none.
    [[nodiscard]] const TypeDescription& operator[](DescriptionKey key) const;

    void append(TypeDescription item) { items_.push_back(std::move(item)); }
    // Sets a field (replacing its value when the record has it already).
    void set(DescriptionKey key, TypeDescription value);

    // Compact JSON text, keys in field order (for logs and tests).
    [[nodiscard]] std::string toJson() const;

private:
    void appendJson(std::string& out) const;

    Kind kind_ = Kind::kNull;
    bool boolean_ = false;
    std::string text_;
    std::vector<TypeDescription> items_;
    std::vector<Field> fields_;
};

}  // namespace vexcore
