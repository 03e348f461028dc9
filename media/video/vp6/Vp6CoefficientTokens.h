#pragma once

#include <cstdint>

namespace lumio {

// The coefficient token alphabet shared by the boolean and the Huffman coefficient coding.
struct Vp6TokenCategory {
    int16_t base;
    int32_t extraBits;
    uint8_t probabilities[11];  // of the extra bits, the most significant first
};

// CAT1 .. CAT6.
inline constexpr Vp6TokenCategory kVp6TokenCategories[6] = {
    {5, 1, {159}},
    {7, 2, {165, 145}},
    {11, 3, {173, 148, 140}},
    {19, 4, {176, 155, 140, 135}},
    {35, 5, {180, 157, 141, 134, 130}},
    {67, 11, {254, 254, 243, 230, 196, 177, 153, 140, 133, 130, 129}},
};

// The class of a decoded token that selects the probabilities of the next position: 0 after a
// zero, 1 after a one, 2 after anything larger.
[[nodiscard]] inline int32_t vp6TokenClass(int32_t magnitude) { return magnitude == 0 ? 0 : magnitude == 1 ? 1 : 2; }

// Probability band of coefficient position i (1..63) for boolean-coded tokens; Huffman-coded
// tokens merge the bands from 3 on.
[[nodiscard]] constexpr int32_t vp6CoefficientBand(int32_t i) {
    return i <= 1 ? 0 : i <= 4 ? 1 : i <= 10 ? 2 : i <= 21 ? 3 : i <= 36 ? 4 : 5;
}
[[nodiscard]] constexpr int32_t vp6HuffmanBand(int32_t i) { return i <= 10 ? vp6CoefficientBand(i) : 3; }

}  // namespace lumio
