#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumio::testing {

inline constexpr uint16_t kDefineEditText = 37;
inline constexpr uint16_t kFieldId = 7;

// DefineEditText: a 100 x 20 pixel device-font input field bound to the variable, with the initial text.
inline std::vector<uint8_t> boundFieldTag(const std::string& variable, const std::string& initialText) {
    std::vector<uint8_t> body = {kFieldId, 0,
                                 /* RECT 0..2000 x 0..400 twips */ 0x60, 0x00, 0x3E, 0x80, 0x00, 0x0C, 0x80,
                                 /* HasText */ 0x80, 0x00};
    body.insert(body.end(), variable.begin(), variable.end());
    body.push_back(0);
    body.insert(body.end(), initialText.begin(), initialText.end());
    body.push_back(0);
    return body;
}

}  // namespace lumio::testing
