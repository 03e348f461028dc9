#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct UConverter;

namespace platform {

// One open ICU converter between an 8-bit (or multi-byte) encoding and UTF-16. Characters that the
// encoding cannot represent become '?'.
class IcuConverter {
public:
    // Nothing when ICU has no converter of that name.
    [[nodiscard]] static std::optional<IcuConverter> open(const char* name);

    // Nothing when the conversion fails.
    [[nodiscard]] std::optional<std::string> fromUtf16(std::u16string_view text);
    [[nodiscard]] std::optional<std::u16string> toUtf16(std::string_view bytes);

private:
    struct Closer {
        void operator()(UConverter* converter) const;
    };
    explicit IcuConverter(UConverter* converter) : converter_(converter) {}

    std::unique_ptr<UConverter, Closer> converter_;
};

}  // namespace platform
