#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace lumio {

class RefCountedBlock;
struct CharacterRecord;

// The fonts script registered by their classes, by key: the name, a space and the style word
// ("regular", "bold", "italic" or "boldItalic" for the style bits), the classic and the CFF fonts
// apart. An entry names its character by the movie's handle and the id, so a movie that goes takes its
// fonts with it. Registering a key again replaces its entry.
class RegisteredFonts {
public:
    RegisteredFonts() = default;
    ~RegisteredFonts();
    RegisteredFonts(const RegisteredFonts&) = delete;
    RegisteredFonts& operator=(const RegisteredFonts&) = delete;

    [[nodiscard]] static std::string key(std::string_view name, uint32_t style);
    void add(bool cff, const std::string& key, CharacterRecord& font);
    // The registered font of name and style; null when none is, or its movie went.
    [[nodiscard]] CharacterRecord* find(std::string_view name, uint32_t style, bool cff) const;

private:
    struct Entry {
        RefCountedBlock* movie = nullptr;
        uint16_t id = 0;
    };
    std::map<std::pair<bool, std::string>, Entry> entries_;
};

}  // namespace lumio
