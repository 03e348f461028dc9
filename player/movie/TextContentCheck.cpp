#include "player/movie/TextContentCheck.h"

namespace lumio {

namespace {

// The continuation bytes a lead byte announces: 0 for ASCII, -1 for a byte that cannot lead.
int32_t continuationsAfter(uint8_t byte) {
    if (byte < 0x80) return 0;
    if ((byte & 0xE0) == 0xC0) return 1;
    if ((byte & 0xF0) == 0xE0) return 2;
    if ((byte & 0xF8) == 0xF0) return 3;
    if ((byte & 0xFC) == 0xF8) return 4;
    if ((byte & 0xFE) == 0xFC) return 5;
    return -1;  // a continuation byte where none is due, FE or FF
}

}  // namespace

TextContentCheck::Verdict TextContentCheck::feed(const uint8_t* data, int64_t length) {
    for (int64_t i = 0; i < length && verdict_ == Verdict::Undecided; ++i) {
        const uint8_t byte = data[i];
        if (pending_ > 0) {
            if ((byte & 0xC0) != 0x80) verdict_ = Verdict::NotText;
            else --pending_;
        } else {
            pending_ = continuationsAfter(byte);
            if (pending_ < 0) verdict_ = Verdict::NotText;
        }
        if (verdict_ == Verdict::Undecided && ++checked_ >= kBytesChecked) verdict_ = Verdict::Text;
    }
    return verdict_;
}

}  // namespace lumio
