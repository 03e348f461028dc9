#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "text/classic/FieldDevice.h"

namespace lumio {

struct CharacterRecord;
class RegisteredFonts;
class ScriptPlayer;

// A movie font of the second or third form with its layout tables, as text fields measure it:
// the sorted code table, advances, ascent and descent, the small-text flag and kerning pairs.
class MovieFieldFont final : public classic::EmbeddedFieldFont {
public:
    // Null for a font without layout tables, of the embedded form, or with tables past its data.
    [[nodiscard]] static std::unique_ptr<MovieFieldFont> open(const CharacterRecord& font);

    [[nodiscard]] uint16_t glyphIndex(uint16_t code) const override;
    [[nodiscard]] int32_t advance(uint16_t glyph) const override;
    [[nodiscard]] int32_t ascent() const override { return ascent_; }
    [[nodiscard]] int32_t descent() const override { return descent_; }
    [[nodiscard]] int32_t emUnits() const override { return em_; }
    [[nodiscard]] bool smallText() const override { return smallText_; }
    [[nodiscard]] int32_t kerning(uint16_t left, uint16_t right) const override;

    [[nodiscard]] const CharacterRecord& record() const { return record_; }

private:
    explicit MovieFieldFont(const CharacterRecord& record) : record_(record) {}

    const CharacterRecord& record_;
    std::vector<uint16_t> codes_;
    std::vector<int16_t> advances_;
    int32_t ascent_ = 0;
    int32_t descent_ = 0;
    int32_t em_ = 1024;
    bool smallText_ = false;
};

// The name of a font record of the second or third form ("" when it has none).
[[nodiscard]] std::string movieFontName(const CharacterRecord& font);

// The embedded fonts of a movie by name and style (with the fonts script registered, when given),
// opened on first use and kept.
class MovieFieldFonts final : public classic::EmbeddedFontSource {
public:
    explicit MovieFieldFonts(ScriptPlayer& movie, const RegisteredFonts* registered = nullptr)
        : movie_(movie), registered_(registered) {}
    [[nodiscard]] const classic::EmbeddedFieldFont* findEmbeddedFont(const std::string& name, bool bold,
                                                                     bool italic) override;
    // The opened font of a format's name and style, or null.
    [[nodiscard]] const MovieFieldFont* find(const std::string& name, bool bold, bool italic);

private:
    ScriptPlayer& movie_;
    const RegisteredFonts* registered_;
    std::unordered_map<const CharacterRecord*, std::unique_ptr<MovieFieldFont>> fonts_;
};

}  // namespace lumio
