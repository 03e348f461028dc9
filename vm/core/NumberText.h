#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <string_view>

namespace vexcore {

// A short text produced by a number conversion, held by value: the characters (ASCII only) and
// their count. The String-level conversions make a VM string from view(); nothing here allocates.
template <std::size_t Capacity>
class NumberText {
public:
    static constexpr std::size_t capacity = Capacity;

    NumberText() = default;
    explicit NumberText(std::string_view text) { assign(text); }

    // Replaces the text in place (assigning a whole NumberText copies all its capacity).
    void assign(std::string_view text) {
        assert(text.size() <= Capacity);
        length_ = std::min(text.size(), Capacity);
        std::copy_n(text.data(), length_, chars_);
    }

    // For a conversion that writes its text in place: the characters, then their count.
    [[nodiscard]] char* chars() { return chars_; }
    void setLength(std::size_t length) {
        assert(length <= Capacity);
        length_ = std::min(length, Capacity);
    }

    [[nodiscard]] std::string_view view() const { return {chars_, length_}; }
    [[nodiscard]] std::size_t length() const { return length_; }
    [[nodiscard]] bool empty() const { return length_ == 0; }
    [[nodiscard]] const char* data() const { return chars_; }

    friend bool operator==(const NumberText& text, std::string_view other) { return text.view() == other; }

private:
    char chars_[Capacity];
    std::size_t length_ = 0;
};

}  // namespace vexcore
