#pragma once

#include <unicode/utypes.h>

#include <cstdint>
#include <string>

namespace lumio::locale {

// Reads a text the platform writes into a caller's buffer: a first try in `guess` units, then, when
// that was too small, one in a buffer of the exact size. False when the platform fails.
template <typename Produce>
bool readPlatformText(int32_t guess, Produce produce, std::u16string* text)
{
    text->assign(static_cast<std::size_t>(guess), u'\0');
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = produce(text->data(), guess, &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        error = U_ZERO_ERROR;
        text->assign(static_cast<std::size_t>(length), u'\0');
        length = produce(text->data(), length, &error);
    }
    if (U_FAILURE(error)) {
        text->clear();
        return false;
    }
    text->resize(static_cast<std::size_t>(length));
    return true;
}

} // namespace lumio::locale
