#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumio {

struct CharacterRecord;

// A movie's fonts by style and name: the classic table (the first three definition forms and the
// information tags) and the embedded table. A key is one style character, 32 + the style bits (bold
// 0x01, italic 0x02, the third flag 0x40), followed by the name; the first font under a key wins.
class FontNameTables {
public:
    static constexpr uint32_t kBold = 0x01;
    static constexpr uint32_t kItalic = 0x02;
    static constexpr uint32_t kThirdFlag = 0x40;
    // The first content version whose lookups fall back to the other styles.
    static constexpr int32_t kStyleFallbackVersion = 9;

    [[nodiscard]] static std::string key(std::string_view name, uint32_t style);
    // False when the key is taken already.
    bool add(bool embedded, std::string_view name, uint32_t style, CharacterRecord* font);
    // The font under name and style; with substitution allowed, content of version 9 and later tries the
    // fall-back styles in order.
    [[nodiscard]] CharacterRecord* find(std::string_view name, uint32_t style, bool embedded, bool maySubstitute,
                                        int32_t lmvVersion) const;
    // The font under a whole key (style character and name); null when none.
    [[nodiscard]] CharacterRecord* findExact(bool embedded, const std::string& key) const;
    // Calls visit(key, font) for every entry of a table.
    template <class Visit>
    void forEach(bool embedded, Visit visit) const {
        for (const auto& [key, font] : embedded ? embedded_ : classic_) visit(key, font);
    }
    // Drops every key naming font (a destroyed record).
    void forget(const CharacterRecord* font);
    void clear();

private:
    std::unordered_map<std::string, CharacterRecord*> classic_;
    std::unordered_map<std::string, CharacterRecord*> embedded_;
};

}  // namespace lumio
