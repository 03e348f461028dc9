/*
 * Reads a property list through libplist and answers typed lookups by key. parse() checks the size
 * and that the root is a dictionary, then keeps the node tree behind a shared pointer; read()
 * loads a file and hands its bytes to parse(). The typed accessors go through find(), which
 * prefers a value set over the list, and convert the variant it returns. In flag() and integer()
 * nullopt means only an absent key, and a kind they cannot convert reads as false or 0; string()
 * and stringArray() answer nullopt for a wrong kind too.
 */
#include "platform/host/InfoDictionary.h"

#include <plist/plist.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace host {

namespace {

// Bytes beyond this are not an Info.plist (and would not fit libplist's 32-bit length).
constexpr size_t kLargestPropertyList = 16 * 1024 * 1024;

// The string with its stated length: libplist's copying accessor stops the process on a string whose
// length disagrees with its first NUL, which a damaged binary list can hold.
std::string stringOf(plist_t node) {
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text != nullptr ? std::string(text, static_cast<size_t>(length)) : std::string();
}

InfoDictionary::Value valueOf(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            return stringOf(node);
        case PLIST_BOOLEAN: {
            uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return flag != 0;
        }
        case PLIST_UINT: {
            // Negative integers are kept as their two's complement.
            uint64_t number = 0;
            plist_get_uint_val(node, &number);
            return static_cast<int64_t>(number);
        }
        case PLIST_REAL: {
            double number = 0;
            plist_get_real_val(node, &number);
            return number;
        }
        case PLIST_ARRAY: {
            std::vector<std::string> strings;
            const uint32_t count = plist_array_get_size(node);
            for (uint32_t i = 0; i < count; ++i) {
                plist_t element = plist_array_get_item(node, i);
                // Skipped elements leave no gap, so an index here may differ from the index in the
                // list.
                if (plist_get_node_type(element) == PLIST_STRING) strings.push_back(stringOf(element));
            }
            return strings;
        }
        // The key still counts as present for has(), though no accessor gets a value out of it.
        default:
            return InfoDictionary::OtherKind{};
    }
}

// The range is tested before the cast because converting a double outside the target's range is
// undefined. NaN fails both comparisons and would reach the cast, so it is handled first. 3e9
// gives 2147483647 and -2.9 gives -2.
int32_t saturate(double number) {
    if (std::isnan(number)) return 0;
    if (number >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (number <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

}  // namespace

// Judges the first character left after the skipping: " +007" stops at 7 and is true, "00" runs
// out and is false, "no" stops at n and is false.
bool stringReadsTrue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i == text.size()) return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

int32_t leadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // At most one sign is taken, unlike in stringReadsTrue(), so "+-5" has no leading digits and
    // gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t magnitude = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // The cap keeps the multiplication from overflowing however many digits follow. It lies
        // beyond the 32-bit range, so a capped number still saturates: "99999999999" gives
        // 2147483647.
        magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), int64_t{1} << 32);
    }
    return saturate(static_cast<double>(negative ? -magnitude : magnitude));
}

InfoDictionary::ParseResult InfoDictionary::parse(std::string_view bytes) {
    if (bytes.size() > kLargestPropertyList) return {std::nullopt, "the property list is too large"};
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    // Ownership is taken before the root's kind is checked, so a list whose root is an array, say,
    // is freed on the early return.
    std::shared_ptr<void> owner(root, [](void* node) { plist_free(node); });
    if (root == nullptr) return {std::nullopt, "not a property list"};
    if (plist_get_node_type(root) != PLIST_DICT) return {std::nullopt, "the property list is not a dictionary"};
    InfoDictionary dictionary;
    // Copies of the dictionary share this tree and the last one frees it. The overrides are copied
    // with each, so a value set on one copy does not show in another.
    dictionary.root_ = std::move(owner);
    return {std::move(dictionary), {}};
}

void* InfoDictionary::copyOfList() const { return root_ ? plist_copy(root_.get()) : nullptr; }

InfoDictionary::ParseResult InfoDictionary::read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {std::nullopt, "cannot read " + path.string()};
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ParseResult result = parse(bytes);
    if (!result.dictionary) result.error = path.string() + ": " + result.error;
    return result;
}

std::optional<InfoDictionary::Value> InfoDictionary::find(std::string_view key) const {
    // Looked up before the root is tested, so values set on an empty dictionary are found as well.
    if (auto found = overrides_.find(key); found != overrides_.end()) return found->second;
    if (!root_) return std::nullopt;
    // libplist wants a NUL-terminated key, which a string_view does not promise, hence the
    // temporary string. The node belongs to the tree and must not be freed here.
    plist_t node = plist_dict_get_item(root_.get(), std::string(key).c_str());
    if (node == nullptr) return std::nullopt;
    return valueOf(node);
}

std::optional<std::string> InfoDictionary::string(std::string_view key) const {
    const std::optional<Value> value = find(key);
    if (!value) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    return std::nullopt;
}

std::optional<bool> InfoDictionary::flag(std::string_view key) const {
    const std::optional<Value> value = find(key);
    if (!value) return std::nullopt;
    if (const auto* flag = std::get_if<bool>(&*value)) return *flag;
    if (const auto* number = std::get_if<int64_t>(&*value)) return *number != 0;
    if (const auto* number = std::get_if<double>(&*value)) return *number != 0;
    if (const auto* text = std::get_if<std::string>(&*value)) return stringReadsTrue(*text);
    return false;
}

std::optional<int32_t> InfoDictionary::integer(std::string_view key) const {
    const std::optional<Value> value = find(key);
    if (!value) return std::nullopt;
    if (const auto* flag = std::get_if<bool>(&*value)) return *flag ? 1 : 0;
    // The detour through double rounds only magnitudes above 2^53, which saturate anyway, so
    // results within 32 bits are exact.
    if (const auto* number = std::get_if<int64_t>(&*value)) return saturate(static_cast<double>(*number));
    if (const auto* number = std::get_if<double>(&*value)) return saturate(*number);
    if (const auto* text = std::get_if<std::string>(&*value)) return leadingInteger(*text);
    return 0;
}

std::optional<std::vector<std::string>> InfoDictionary::stringArray(std::string_view key) const {
    const std::optional<Value> value = find(key);
    if (!value) return std::nullopt;
    if (const auto* strings = std::get_if<std::vector<std::string>>(&*value)) return *strings;
    return std::nullopt;
}

}  // namespace host
