#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumio {

// A file path string of the engine: its UTF-8 form is the primary one, and the UTF-16 form is made from
// it on first request and kept until the text changes.
class LumioFileString {
public:
    LumioFileString() = default;
    explicit LumioFileString(std::string_view utf8) : utf8_(utf8) {}

    void setUTF8(std::string_view utf8);
    [[nodiscard]] const std::string& getUTF8() const { return utf8_; }
    // Ill-formed UTF-8 sequences become U+FFFD.
    [[nodiscard]] const std::u16string& getUTF16() const;
    [[nodiscard]] bool isEmpty() const { return utf8_.empty(); }
    void clear() { setUTF8({}); }

    // Adds '/' unless the text already ends with one, then the component.
    void appendComponent(std::string_view component);
    // Keeps the text before the last '/' (and gives the text after it to lastComponent when asked);
    // false, with nothing changed, when the text holds no '/'.
    bool splitParent(LumioFileString* lastComponent = nullptr);

private:
    std::string utf8_;
    mutable std::optional<std::u16string> utf16_;
};

}  // namespace lumio
