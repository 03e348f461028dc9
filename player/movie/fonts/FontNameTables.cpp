/*
 * Looks fonts up by style and name in two separate hash maps, one for classic and one for embedded
 * fonts. add and find build their keys with the same function, so a style bit that key drops
 * cannot tell two fonts apart. The maps hold plain pointers and own nothing: forget must run
 * before a record goes away.
 */
#include "player/movie/fonts/FontNameTables.h"

#include "player/movie/FontStyleFallback.h"

namespace lumio {

namespace {

constexpr uint32_t kFontStyleCharacterBase = 32;

}  // namespace

std::string FontNameTables::key(std::string_view name, uint32_t style) {
    // Bold with italic gives 32 + 3 = 35, so the name Demo is kept as #Demo.
    std::string text(1, static_cast<char>(kFontStyleCharacterBase + (style & (kBold | kItalic)) + (style & kThirdFlag)));
    text.append(name);
    return text;
}

bool FontNameTables::add(bool embedded, std::string_view name, uint32_t style, CharacterRecord* font) {
    auto& table = embedded ? embedded_ : classic_;
    return table.emplace(key(name, style), font).second;
}

CharacterRecord* FontNameTables::findExact(bool embedded, const std::string& name) const {
    const auto& table = embedded ? embedded_ : classic_;
    const auto found = table.find(name);
    return found != table.end() ? found->second : nullptr;
}

CharacterRecord* FontNameTables::find(std::string_view name, uint32_t style, bool embedded, bool maySubstitute,
                                      int32_t lmvVersion) const {
    // The third flag stays what was asked for whichever style is tried.
    const uint32_t thirdFlag = style & kThirdFlag;
    return findWithStyleFallback(
        static_cast<int32_t>(style & (kBold | kItalic)), maySubstitute && lmvVersion >= kStyleFallbackVersion,
        [&](int32_t tried) { return findExact(embedded, key(name, static_cast<uint32_t>(tried) | thirdFlag)); });
}

void FontNameTables::forget(const CharacterRecord* font) {
    // One font may stand under several names, so the search is by value over the whole map.
    std::erase_if(classic_, [font](const auto& entry) { return entry.second == font; });
    std::erase_if(embedded_, [font](const auto& entry) { return entry.second == font; });
}

void FontNameTables::clear() {
    classic_.clear();
    embedded_.clear();
}

}  // namespace lumio
