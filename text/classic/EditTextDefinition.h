#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumio::classic {

// What an edit-text character's definition data (after its id and bounds) holds. Data shorter
// than its flags announce gives 0 or empty for what is missing.
struct EditTextDefinition {
    uint32_t flags = 0;
    uint16_t fontId = 0;
    std::string fontClass;
    int32_t height = 0;  // twips
    uint32_t color = 0xFF000000;  // ARGB
    int32_t maxChars = 0;
    int32_t align = 0;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    int32_t indent = 0;
    int32_t leading = 0;
    std::string variable;
    std::string initialText;
};

// Reads the definition; fontClassAllowed tells whether the movie may name fonts by class.
[[nodiscard]] EditTextDefinition parseEditTextDefinition(const uint8_t* data, std::size_t length,
                                                         bool fontClassAllowed);

}  // namespace lumio::classic
