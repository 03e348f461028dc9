#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumio::classic {

// A character format's font reference: the face name, kept in the slot of the content version that
// gave it. Content of version 5 and older names faces in its code page, newer content in UTF-8, so
// the same bytes given by the two kinds of content are different fonts.
struct EFont {
    static constexpr std::size_t kNameLimit = 127;

    std::string name;   // given by content of version 5 or older
    std::string name6;  // given by content of version 6 or newer

    // Empties both slots, then keeps the first kNameLimit bytes of face in the version's slot (a
    // UTF-8 name is cut before a character that does not fit whole).
    void setName(std::string_view face, int32_t version);
    [[nodiscard]] bool equals(const EFont& other) const { return name == other.name && name6 == other.name6; }
    // The face, whichever slot holds it.
    [[nodiscard]] const std::string& face() const { return name6.empty() ? name : name6; }
    // The name list a device resolves for content of a version.
    [[nodiscard]] const std::string& nameFor(int32_t version) const { return version < 6 ? name : name6; }
};

// One character format of a text field: font, link, colour, size and style. Sizes, spacing and
// measured metrics are in twips; the measured values are -1 until the field's device measures them.
struct ECharFormat {
    static constexpr uint32_t kBold = 0x1;
    static constexpr uint32_t kItalic = 0x2;
    static constexpr uint32_t kUnderline = 0x8;
    static constexpr uint32_t kDoubleByte = 0x40;
    static constexpr uint32_t kKerning = 0x100;
    static constexpr uint32_t kMetricsCached = 0x4000;
    static constexpr std::size_t kTargetLimit = 31;
    static constexpr std::size_t kUrlLimit = 128;

    EFont font;
    std::string target;    // at most kTargetLimit bytes (setTarget)
    std::string url;       // empty: no link (setURL)
    std::string imageMarkup;
    uint32_t styleFlags = 0;
    uint32_t color = 0xFF000000;
    int32_t size = -1;  // negative: a character height
    int32_t letterSpacing = 0;
    int32_t ascent = -1;
    int32_t descent = 0;
    int32_t halfHeight = -1;

    void setTarget(std::string_view text) {
        target = std::string(text.substr(0, kTargetLimit));
        invalidateMetrics();
    }
    // The link: cut to kUrlLimit characters unless kept whole (content newer than version 7).
    void setURL(std::string_view text, bool keepWhole);
    void setFace(std::string_view face, int32_t version) {
        font.setName(face, version);
        invalidateMetrics();
    }
    // Every change of a measured property clears the cached metrics.
    void invalidateMetrics() {
        ascent = -1;
        halfHeight = -1;
        styleFlags &= ~kMetricsCached;
    }
    [[nodiscard]] int32_t pointHeight() const { return size < 0 ? -size : size; }
    // Equal fonts, targets equal ignoring ASCII case, links byte-equal, and equal size, spacing,
    // colour and style (the cached-metrics bit not compared).
    [[nodiscard]] bool equals(const ECharFormat& other) const;
    // The same without the target and the links.
    [[nodiscard]] bool equalsIgnoringLinks(const ECharFormat& other) const;
    // A hash over the compared fields.
    [[nodiscard]] std::size_t hash() const;
};

// One paragraph format: alignment, margins and indents (twips), tab stops (pixels) and the
// per-line image insets.
struct EParaFormat {
    enum Align : int32_t { kLeft = 0, kRight = 1, kCenter = 2, kJustify = 3 };

    std::vector<int32_t> tabStops;
    int32_t align = kLeft;
    std::vector<uint16_t> leftInsets = std::vector<uint16_t>(1, 0);
    std::vector<uint16_t> rightInsets = std::vector<uint16_t>(1, 0);
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    int32_t indent = 0;
    int32_t leading = 0;
    int32_t blockIndent = 0;
    bool bullet = false;

    void reset() { *this = EParaFormat{}; }
    [[nodiscard]] bool equals(const EParaFormat& other) const;
    [[nodiscard]] std::size_t hash() const;
    // Margins, indents, leading, insets and tab stops all zero (alignment and bullet not looked at).
    [[nodiscard]] bool hasNoTextFormatAttributes() const;
    // Grows both inset arrays to cover line index i (by max(10, i - size + 10) entries).
    void growInsetsToCover(int32_t index);
};

// Tab-stop lists as written in markup: decimal numbers separated by commas, other characters
// ignored ("12, 24,,x36" is 12, 24, 0, 36; an empty text has no stops).
[[nodiscard]] std::vector<int32_t> parseTabStops(std::string_view text);
[[nodiscard]] std::string writeTabStops(const std::vector<int32_t>& stops);

// The interned formats of a field: equal formats share one 16-bit index, so a field holds at most
// 65,536 formats of a kind. Interning never drops an entry; when the table is full the caller
// compacts it (keeping the entries still used) or reports the failure.
template <typename Format>
class FormatTable {
public:
    static constexpr std::size_t kLimit = 65536;

    // The index of an equal entry, else of a new copy; none when the table is full.
    // (The lowest equal index, found through a hash of the compared fields.)
    [[nodiscard]] std::optional<uint16_t> intern(const Format& format) {
        const std::size_t key = format.hash();
        auto [first, last] = index_.equal_range(key);
        std::optional<uint16_t> found;
        for (auto it = first; it != last; ++it) {
            if (entries_[it->second].equals(format) && (!found || it->second < *found)) found = it->second;
        }
        if (found) return found;
        if (entries_.size() >= kLimit) return std::nullopt;
        if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.empty() ? 1 : entries_.size() * 2);
        entries_.push_back(format);
        const auto index = static_cast<uint16_t>(entries_.size() - 1);
        index_.emplace(key, index);
        return index;
    }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] std::size_t capacity() const { return entries_.capacity(); }
    [[nodiscard]] const Format& operator[](std::size_t i) const { return entries_[i]; }
    // Entry i for its measured metrics, which equality and the hash leave out.
    [[nodiscard]] Format& measured(std::size_t i) { return entries_[i]; }
    // Changes entry i in place (its measured metrics, its colour).
    template <typename Change>
    void update(std::size_t i, Change&& change) {
        change(entries_[i]);
        rebuildIndex();
    }
    // Keeps only the entries the predicate keeps, in order; the old-to-new index map (-1 for a
    // dropped entry) goes to remap.
    template <typename Keep>
    void compact(Keep&& keep, std::vector<int32_t>& remap) {
        remap.assign(entries_.size(), -1);
        std::vector<Format> kept;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!keep(i)) continue;
            remap[i] = static_cast<int32_t>(kept.size());
            kept.push_back(std::move(entries_[i]));
        }
        entries_ = std::move(kept);
        rebuildIndex();
    }
    // Keeps only the first entry (a whole-text replacement).
    void cutToFirst() {
        if (entries_.size() > 1) entries_.resize(1);
        rebuildIndex();
    }

private:
    void rebuildIndex() {
        index_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].hash(), static_cast<uint16_t>(i));
    }

    std::vector<Format> entries_;
    std::unordered_multimap<std::size_t, uint16_t> index_;
};

}  // namespace lumio::classic
