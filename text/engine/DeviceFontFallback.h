#pragma once

#include <cstdint>

#include "text/engine/DeviceFontDescription.h"
#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontStatus.h"
#include "text/fonts/unicode/Locale.h"

namespace lumio::text {

class DeviceFontCache;

// The Unicode block class (0 to 96) of a code point: the groups of blocks the fallback fonts are
// listed by. Code points below U+0100 and outside the table are class 0.
[[nodiscard]] int blockClassOf(uint32_t codePoint);

// The fonts to try for a character the current device font lacks: by the character's script, then
// by its block class, each from the most specific locale to the default. Filled once with the fonts
// of the mobile OS; the device font cache opens each candidate (through its stand-in).
class DeviceFontFallbackTable {
public:
    static constexpr int kScriptSlots = 126;
    static constexpr int kBlockSlots = 97;

    [[nodiscard]] static DeviceFontFallbackTable* create(fonts::FontAllocator& allocator, fonts::FontStatus* status,
                                                         DeviceFontCache& fonts);
    void destroy();

    // Append a font to the list of (script, locale) or (block class, locale); codes out of range add
    // nothing. A failed allocation loses only this entry.
    void addScriptFallback(fonts::FontStatus* status, int script, const fonts::LocaleRow* locale,
                           const DeviceFontDescription* font);
    void addBlockFallback(fonts::FontStatus* status, int blockClass, const fonts::LocaleRow* locale,
                          const DeviceFontDescription* font);
    // The fixed content: the mobile OS's fonts by script, block and locale.
    void fill(fonts::FontStatus* status);

private:
    friend class FallbackFontIterator;

    struct FontNode {
        const DeviceFontDescription* font;
        FontNode* next;
    };
    struct LocaleNode {
        const fonts::LocaleRow* locale;
        FontNode* fonts;
        LocaleNode* next;
    };

    DeviceFontFallbackTable(fonts::FontAllocator& allocator, DeviceFontCache& fonts)
        : allocator_(allocator), fonts_(fonts) {}
    void add(fonts::FontStatus* status, LocaleNode*& slot, const fonts::LocaleRow* locale,
             const DeviceFontDescription* font);

    fonts::FontAllocator& allocator_;
    DeviceFontCache& fonts_;
    LocaleNode* scripts_[kScriptSlots] = {};
    LocaleNode* blocks_[kBlockSlots] = {};
};

// Walks the fallback fonts for one character. A candidate that no installed font answers is
// skipped (none for that step) without ending the walk; once memory runs short every later step
// answers none.
class FallbackFontIterator {
public:
    // None with a status when memory is short.
    [[nodiscard]] static FallbackFontIterator* create(fonts::FontStatus* status, DeviceFontFallbackTable& table,
                                                      int script, uint32_t character, const fonts::LocaleRow* locale,
                                                      bool bold, bool italic);
    void destroy();

    [[nodiscard]] bool hasMore() const { return current_ != nullptr; }
    // The next candidate's name; none when no candidate is left.
    [[nodiscard]] const DeviceFontDescription* peek() const { return current_ ? current_->font : nullptr; }
    // The next candidate's face, opened in the style asked for; none when none is left, when this
    // candidate cannot be opened, or after memory ran short.
    [[nodiscard]] fonts::FontFace* next();
    // The first out-of-memory failure met, else 0.
    [[nodiscard]] fonts::FontStatus status() const { return status_; }

private:
    using LocaleNode = DeviceFontFallbackTable::LocaleNode;
    using FontNode = DeviceFontFallbackTable::FontNode;
    static constexpr int kBlockPhase = DeviceFontFallbackTable::kScriptSlots;

    FallbackFontIterator() = default;
    // Makes the first font of the nearest locale's list in the slot current.
    bool findLocaleList(LocaleNode* slot);
    void advance();

    DeviceFontFallbackTable* table_ = nullptr;
    fonts::FontStatus status_ = 0;
    int script_ = 0;
    int blockClass_ = 0;
    FontNode* current_ = nullptr;
    const fonts::LocaleRow* requested_ = nullptr;
    const fonts::LocaleRow* nextLocale_ = nullptr;
    bool bold_ = false, italic_ = false;
};

}  // namespace lumio::text
