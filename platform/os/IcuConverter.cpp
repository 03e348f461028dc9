#include "platform/os/IcuConverter.h"

#include <unicode/ucnv.h>

#include <limits>

namespace platform {

void IcuConverter::Closer::operator()(UConverter* converter) const { ucnv_close(converter); }

std::optional<IcuConverter> IcuConverter::open(const char* name) {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name, &error);
    if (U_FAILURE(error) || !converter) return std::nullopt;
    ucnv_setSubstChars(converter, "?", 1, &error);
    if (U_FAILURE(error)) {
        ucnv_close(converter);
        return std::nullopt;
    }
    return IcuConverter(converter);
}

std::optional<std::string> IcuConverter::fromUtf16(std::u16string_view text) {
    if (text.empty()) return std::string();
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    // The first pass measures; the second writes.
    UErrorCode error = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter_.get());
    int32_t length = ucnv_fromUChars(converter_.get(), nullptr, 0, text.data(), static_cast<int32_t>(text.size()),
                                     &error);
    if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error)) return std::nullopt;
    std::string out(static_cast<size_t>(length), '\0');
    error = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter_.get());
    ucnv_fromUChars(converter_.get(), out.data(), length, text.data(), static_cast<int32_t>(text.size()), &error);
    if (U_FAILURE(error)) return std::nullopt;
    return out;
}

std::optional<std::u16string> IcuConverter::toUtf16(std::string_view bytes) {
    if (bytes.empty()) return std::u16string();
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    // One pass into room for a unit per byte, which most encodings never exceed; text that makes
    // more units is converted again into the room the first pass reported.
    std::u16string out(bytes.size() + 1, u'\0');
    UErrorCode error = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter_.get());
    int32_t length = ucnv_toUChars(converter_.get(), out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<size_t>(length) + 1, u'\0');
        error = U_ZERO_ERROR;
        ucnv_resetToUnicode(converter_.get());
        length = ucnv_toUChars(converter_.get(), out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                               static_cast<int32_t>(bytes.size()), &error);
    }
    if (U_FAILURE(error)) return std::nullopt;
    out.resize(static_cast<size_t>(length));
    return out;
}

}  // namespace platform
