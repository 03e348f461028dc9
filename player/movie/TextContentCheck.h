#pragma once

#include <cstdint>

namespace lumio {

// Tells text served as a compressed movie from a real one: the first 4096 bytes received (the file header
// first) are walked as UTF-8. Real compressed data breaks the encoding within a few bytes, which switches
// the check off; 4096 valid bytes, or a stream that ends while all its bytes were valid, mark the load as
// text. A sequence may span chunks.
class TextContentCheck {
public:
    static constexpr int32_t kBytesChecked = 4096;

    enum class Verdict : uint8_t { Undecided, NotText, Text };

    // Walks the next bytes received; answers the verdict so far.
    Verdict feed(const uint8_t* data, int64_t length);
    // The stream ended: still undecided means every byte was valid text.
    [[nodiscard]] Verdict atEnd() const { return verdict_ == Verdict::Undecided ? Verdict::Text : verdict_; }
    [[nodiscard]] Verdict verdict() const { return verdict_; }

private:
    Verdict verdict_ = Verdict::Undecided;
    int32_t checked_ = 0;
    // Continuation bytes still due for the current sequence.
    int32_t pending_ = 0;
};

}  // namespace lumio
