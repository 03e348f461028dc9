/*
 * Decides which device fonts to try for a character that needs a fallback. The table holds two
 * sets of lists, by script and by Unicode block class, each split by locale and ordered by
 * preference. fill() loads them, and an iterator then walks the script's lists, followed by the
 * block's lists, going from the requested locale up through its parents in both phases. Fonts are
 * opened through the shared DeviceFontCache only when the walk reaches them. The table must
 * outlive its iterators, which use its lists, cache and allocator.
 */
#include "text/engine/DeviceFontFallback.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <new>

#include "text/engine/DeviceFontCache.h"

namespace lumio::text {

using fonts::FailureKind;
using fonts::fontCode;
using fonts::FontStatus;
using fonts::LocaleRow;

namespace {

constexpr auto kFallback = fonts::FontComponent::DeviceFallback;
constexpr FontStatus kTableAllocation = fontCode(0x10D, kFallback, FailureKind::Allocation);
constexpr FontStatus kFontNodeAllocation = fontCode(0x128, kFallback, FailureKind::Allocation);
constexpr FontStatus kLocaleNodeAllocation = fontCode(0x148, kFallback, FailureKind::Allocation);
constexpr FontStatus kIteratorAllocation = fontCode(0x1F0, kFallback, FailureKind::Allocation);

// Where each block class starts; a class runs to the next entry's start.
struct BlockStart {
    uint32_t start;
    // Used unchecked as an index into the table's block slots, so there must be more slots than
    // the highest class here, 96.
    uint8_t blockClass;
};
// Starts must stay in ascending order for the binary search in blockClassOf(). A class may appear
// several times, as 46 does, when its ranges are not adjacent. The closing entry at 0x110000 gives
// the last real range an end.
constexpr BlockStart kBlockStarts[] = {
    {0x0, 0},      {0x370, 1},    {0x400, 2},    {0x530, 3},    {0x590, 5},    {0x600, 6},    {0x700, 7},
    {0x750, 6},    {0x780, 8},    {0x7C0, 9},    {0x900, 10},   {0x980, 11},   {0xA00, 12},   {0xA80, 13},
    {0xB00, 14},   {0xB80, 15},   {0xC00, 16},   {0xC80, 17},   {0xD00, 18},   {0xD80, 19},   {0xE00, 20},
    {0xE80, 21},   {0xF00, 22},   {0x1000, 23},  {0x10A0, 4},   {0x1100, 24},  {0x1200, 25},  {0x13A0, 26},
    {0x1400, 27},  {0x1680, 28},  {0x16A0, 29},  {0x1700, 30},  {0x1720, 31},  {0x1740, 32},  {0x1760, 33},
    {0x1780, 34},  {0x1800, 35},  {0x1900, 36},  {0x1950, 37},  {0x1980, 38},  {0x19E0, 34},  {0x1A00, 39},
    {0x1B00, 40},  {0x1B80, 41},  {0x1C00, 42},  {0x1C50, 43},  {0x1D00, 0},   {0x1F00, 1},   {0x2000, 44},
    {0x2070, 45},  {0x20D0, 46},  {0x2100, 45},  {0x2190, 46},  {0x2200, 47},  {0x2300, 46},  {0x2440, 48},
    {0x2460, 60},  {0x2500, 46},  {0x27C0, 47},  {0x27F0, 46},  {0x2800, 49},  {0x2900, 46},  {0x2980, 47},
    {0x2B00, 46},  {0x2C00, 50},  {0x2C60, 0},   {0x2C80, 1},   {0x2D00, 4},   {0x2D30, 51},  {0x2D80, 25},
    {0x2DE0, 2},   {0x2E00, 44},  {0x2E80, 52},  {0x2F00, 53},  {0x2FF0, 54},  {0x3000, 55},  {0x3040, 56},
    {0x3100, 57},  {0x3130, 24},  {0x3190, 58},  {0x31A0, 57},  {0x31C0, 59},  {0x31F0, 56},  {0x3200, 24},
    {0x3220, 60},  {0x3260, 24},  {0x3280, 60},  {0x3400, 61},  {0x4DC0, 62},  {0x4E00, 61},  {0xA000, 63},
    {0xA500, 64},  {0xA640, 2},   {0xA700, 65},  {0xA720, 0},   {0xA800, 66},  {0xA840, 67},  {0xA880, 68},
    {0xA900, 69},  {0xA930, 70},  {0xAA00, 71},  {0xAC00, 24},  {0xF900, 61},  {0xFB00, 0},   {0xFB10, 3},
    {0xFB1D, 5},   {0xFB50, 6},   {0xFE10, 72},  {0xFE20, 0},   {0xFE30, 55},  {0xFE70, 6},   {0xFF00, 55},
    {0xFFA0, 24},  {0xFFE0, 55},  {0xFFF0, 73},  {0x10000, 74}, {0x10100, 75}, {0x10190, 45}, {0x101D0, 76},
    {0x10280, 77}, {0x102A0, 78}, {0x10300, 79}, {0x10330, 80}, {0x10380, 81}, {0x103A0, 82}, {0x10400, 83},
    {0x10450, 84}, {0x10480, 85}, {0x10800, 86}, {0x10900, 87}, {0x10920, 88}, {0x10A00, 89}, {0x12000, 90},
    {0x1D000, 91}, {0x1D300, 92}, {0x1D360, 93}, {0x1D400, 47}, {0x1F000, 94}, {0x1F030, 95}, {0x20000, 96},
    {0x110000, 0},
};
static_assert(std::size(kBlockStarts) == 141);

template <size_t N>
constexpr DeviceFontDescription fallbackFont(const char16_t (&name)[N]) {
    // N counts the literal's terminator, so one is taken off. The style is left plain here because
    // the iterator puts in the requested one when it opens the font.
    return {name, static_cast<int32_t>(N - 1), false, false};
}

// The table's nodes keep the addresses of these descriptions and do not copy them, so they need to
// live as long as the program.
constexpr DeviceFontDescription kTimesNewRoman = fallbackFont(u"Times New Roman");
constexpr DeviceFontDescription kArialUnicode = fallbackFont(u"Arial Unicode MS");
constexpr DeviceFontDescription kAppleGothic = fallbackFont(u"AppleSDGothicNeo-Regular");
constexpr DeviceFontDescription kThonburi = fallbackFont(u"Thonburi");
constexpr DeviceFontDescription kHeitiTC = fallbackFont(u"Heiti TC");
constexpr DeviceFontDescription kHeitiSC = fallbackFont(u"Heiti SC");
constexpr DeviceFontDescription kHeitiJ = fallbackFont(u"Heiti J");
constexpr DeviceFontDescription kHeitiK = fallbackFont(u"Heiti K");
constexpr DeviceFontDescription kHiragino = fallbackFont(u"Hiragino Kaku Gothic ProN");
constexpr DeviceFontDescription kDevanagari = fallbackFont(u"Devanagari Sangam MN");
// Block classes 11 to 18, in order.
constexpr DeviceFontDescription kIndicFonts[] = {
    fallbackFont(u"Bangla Sangam MN"),  fallbackFont(u"Gurmukhi MN"),         fallbackFont(u"Gujarati Sangam MN"),
    fallbackFont(u"Oriya Sangam MN"),   fallbackFont(u"Tamil Sangam MN"),     fallbackFont(u"Telugu Sangam MN"),
    fallbackFont(u"Kannada Sangam MN"), fallbackFont(u"Malayalam Sangam MN"),
};

// Locales are matched by pointer, both when the lists are built and when they are searched, so a
// row has to come from the same locale table as the one requested.
const LocaleRow* localeNamed(const char* name) {
    return fonts::parseLocale(name, static_cast<int32_t>(std::char_traits<char>::length(name)));
}

}  // namespace

int blockClassOf(uint32_t codePoint) {
    if (codePoint < 0x100) return 0;
    // upper_bound finds the first range starting after the code point, so the entry before it
    // holds the answer. For 0xE01 it stops at 0xE80, and the entry before, 0xE00, gives class 20.
    // The first range starts at 0, so there is an entry before the result; values from 0x110000 up
    // reach the end and get class 0.
    const auto* after = std::upper_bound(std::begin(kBlockStarts), std::end(kBlockStarts), codePoint,
                                         [](uint32_t cp, const BlockStart& entry) { return cp < entry.start; });
    return after == std::end(kBlockStarts) ? 0 : (after - 1)->blockClass;
}

// The new table has empty lists until fill() or the add functions run. It opens fonts through the
// given cache, which therefore has to outlive it.
DeviceFontFallbackTable* DeviceFontFallbackTable::create(fonts::FontAllocator& allocator, FontStatus* status,
                                                         DeviceFontCache& fonts) {
    void* block = allocator.allocate(sizeof(DeviceFontFallbackTable));
    if (!block) {
        fonts::setFontStatus(status, kTableAllocation);
        return nullptr;
    }
    return new (block) DeviceFontFallbackTable(allocator, fonts);
}

void DeviceFontFallbackTable::destroy() {
    auto freeSlot = [this](LocaleNode* node) {
        while (node) {
            // Links are read before the node that holds them is released. The descriptions and
            // locale rows are not owned by the nodes and are left alone.
            LocaleNode* nextNode = node->next;
            for (FontNode* font = node->fonts; font;) {
                FontNode* nextFont = font->next;
                allocator_.release(font);
                font = nextFont;
            }
            allocator_.release(node);
            node = nextNode;
        }
    };
    for (LocaleNode* slot : scripts_) freeSlot(slot);
    for (LocaleNode* slot : blocks_) freeSlot(slot);
    fonts::FontAllocator& allocator = allocator_;
    this->~DeviceFontFallbackTable();
    allocator.release(this);
}

// The slot is passed by reference because a new locale node becomes its head. Fonts go to the end
// of their locale's list, so the order of calls is the order of preference. A font added twice is
// listed twice.
void DeviceFontFallbackTable::add(FontStatus* status, LocaleNode*& slot, const LocaleRow* locale,
                                  const DeviceFontDescription* font) {
    LocaleNode* node = slot;
    while (node && node->locale != locale) node = node->next;
    if (!node) {
        node = static_cast<LocaleNode*>(allocator_.allocate(sizeof(LocaleNode)));
        if (!node) {
            fonts::setFontStatus(status, kLocaleNodeAllocation);
            return;
        }
        *node = {locale, nullptr, slot};
        // The node is linked before its first font is allocated. If that allocation fails, the
        // node stays with an empty list, which findLocaleList() passes over.
        slot = node;
    }
    auto* fontNode = static_cast<FontNode*>(allocator_.allocate(sizeof(FontNode)));
    if (!fontNode) {
        fonts::setFontStatus(status, kFontNodeAllocation);
        return;
    }
    *fontNode = {font, nullptr};
    // Walking the links themselves lets the first font and later ones be attached by the same
    // assignment.
    FontNode** tail = &node->fonts;
    while (*tail) tail = &(*tail)->next;
    *tail = fontNode;
}

void DeviceFontFallbackTable::addScriptFallback(FontStatus* status, int script, const LocaleRow* locale,
                                                const DeviceFontDescription* font) {
    // Scripts outside the slots are ignored without setting a status.
    if (script >= 0 && script < kScriptSlots) add(status, scripts_[script], locale, font);
}

void DeviceFontFallbackTable::addBlockFallback(FontStatus* status, int blockClass, const LocaleRow* locale,
                                               const DeviceFontDescription* font) {
    if (blockClass >= 0 && blockClass < kBlockSlots) add(status, blocks_[blockClass], locale, font);
}

// The order of the calls matters, since later fonts land behind earlier ones in the same list. A
// failed allocation does not stop the filling, so the caller has to look at the status to know
// whether the table is complete.
void DeviceFontFallbackTable::fill(FontStatus* status) {
    const LocaleRow* base = fonts::defaultLocale();
    auto scripts = [&](std::initializer_list<int> codes, std::initializer_list<const DeviceFontDescription*> list) {
        for (int code : codes)
            for (const DeviceFontDescription* font : list) addScriptFallback(status, code, base, font);
    };
    auto blocks = [&](std::initializer_list<int> classes, const LocaleRow* locale,
                      std::initializer_list<const DeviceFontDescription*> list) {
        for (int blockClass : classes)
            for (const DeviceFontDescription* font : list) addBlockFallback(status, blockClass, locale, font);
    };
    // By script: Arabic, Cyrillic, Greek, Hebrew, Latin; Hangul; Armenian, Georgian; Thai; Lao.
    scripts({1, 13, 20, 26, 35}, {&kTimesNewRoman});
    scripts({23}, {&kAppleGothic, &kTimesNewRoman});
    scripts({2, 17}, {&kArialUnicode});
    scripts({60}, {&kThonburi, &kArialUnicode});
    scripts({34}, {&kArialUnicode});
    // By block.
    blocks({0, 1, 2, 5, 6}, base, {&kTimesNewRoman});
    blocks({20}, base, {&kThonburi, &kArialUnicode});
    blocks({21}, base, {&kArialUnicode});
    blocks({47, 46}, base, {&kTimesNewRoman});
    // The Han, kana and symbol blocks by the Chinese, Japanese and Korean locales.
    const LocaleRow* traditional[] = {localeNamed("zh_HK"), localeNamed("zh_TW"), localeNamed("zh_MO")};
    // A locale's own list is tried before those of its parents. For 0x3042, class 56, a "ja"
    // request gets Hiragino and then Heiti J; the base list with Times New Roman in front comes up
    // only if the walk reaches the default locale.
    for (int blockClass : {44, 45, 46, 47, 60, 56, 55, 61, 96, 52}) {
        for (const LocaleRow* locale : traditional) blocks({blockClass}, locale, {&kHeitiTC});
        blocks({blockClass}, localeNamed("zh_CN"), {&kHeitiSC});
        blocks({blockClass}, localeNamed("ja"), {&kHiragino, &kHeitiJ});
        blocks({blockClass}, localeNamed("ko"), {&kAppleGothic, &kHeitiK});
        blocks({blockClass}, base, {&kTimesNewRoman, &kHeitiTC, &kHeitiSC, &kHiragino});
    }
    // Only zh_CN has a list of its own for class 57; other locales depend on reaching the base
    // list.
    blocks({57}, localeNamed("zh_CN"), {&kHeitiSC});
    blocks({57}, base, {&kHeitiTC});
    blocks({58, 53}, base, {&kHiragino});
    // Placed after the loop so that Arial Unicode MS comes last for the classes that already have
    // fonts. For class 48 it is the only font.
    blocks({6, 48, 45, 44, 47, 46, 60}, base, {&kArialUnicode});
    // The array position gives the class: index 0 is class 11, starting at 0x980, and index 7 is
    // class 18, starting at 0xD00.
    for (int i = 0; i < static_cast<int>(std::size(kIndicFonts)); ++i) blocks({11 + i}, base, {&kIndicFonts[i]});
    blocks({10}, base, {&kDevanagari});
}

FallbackFontIterator* FallbackFontIterator::create(FontStatus* status, DeviceFontFallbackTable& table, int script,
                                                   uint32_t character, const LocaleRow* locale, bool bold,
                                                   bool italic) {
    void* block = table.allocator_.allocate(sizeof(FallbackFontIterator));
    if (!block) {
        fonts::setFontStatus(status, kIteratorAllocation);
        return nullptr;
    }
    auto* iterator = new (block) FallbackFontIterator();
    iterator->table_ = &table;
    // A script outside the table's range becomes kBlockPhase, so the walk starts directly with the
    // block's lists.
    iterator->script_ = script >= 0 && script < kBlockPhase ? script : kBlockPhase;
    iterator->blockClass_ = blockClassOf(character);
    iterator->requested_ = locale ? locale : fonts::defaultLocale();
    iterator->nextLocale_ = iterator->requested_;
    iterator->bold_ = bold;
    iterator->italic_ = italic;
    // Puts current_ on the first candidate, or leaves it null when no list applies, so that next()
    // can begin at once.
    iterator->advance();
    return iterator;
}

void FallbackFontIterator::destroy() {
    // The allocator is reached through table_, a member, so it is fetched before the destructor
    // runs.
    fonts::FontAllocator& allocator = table_->allocator_;
    this->~FallbackFontIterator();
    allocator.release(this);
}

bool FallbackFontIterator::findLocaleList(LocaleNode* slot) {
    while (nextLocale_) {
        const LocaleRow* locale = nextLocale_;
        // The walk moves to the parent before searching, so the next call resumes there and does
        // not find the same list again. Locales without fonts in this slot are skipped.
        nextLocale_ = fonts::parentLocale(locale);
        for (LocaleNode* node = slot; node; node = node->next) {
            if (node->locale == locale && node->fonts) {
                current_ = node->fonts;
                return true;
            }
        }
    }
    return false;
}

// Does nothing while the current list still has fonts. For script 60 with a character of class 20
// and the default locale, the walk gives Thonburi and Arial Unicode MS from the script's list,
// then the same two from the block's.
void FallbackFontIterator::advance() {
    if (current_) return;
    if (script_ < kBlockPhase) {
        if (findLocaleList(table_->scripts_[script_])) return;
        // The script's lists are done: the block's lists follow, from the requested locale again.
        script_ = kBlockPhase;
        nextLocale_ = requested_;
    }
    // When this finds nothing, current_ stays null, and that marks the end of the walk.
    findLocaleList(table_->blocks_[blockClass_]);
}

// A null result does not by itself mean the end, because a candidate that cannot be opened also
// gives null while others may follow.
fonts::FontFace* FallbackFontIterator::next() {
    if (!current_) return nullptr;
    const DeviceFontDescription* font = current_->font;
    current_ = current_->next;
    // The position moves on before the font is opened, so a candidate that fails is not tried
    // again by the next call.
    advance();
    if (status_ != 0) return nullptr;
    // Each candidate gets a cell of its own: a font that is not installed skips this candidate only,
    // while a shortage of memory ends the walk.
    FontStatus candidate = 0;
    // The table supplies only the name; bold and italic are those the iterator was created with.
    fonts::FontFace* face = table_->fonts_.fontForDescription(&candidate, {font->name, font->length, bold_, italic_});
    if (fonts::failureKind(candidate) == FailureKind::Allocation) status_ = candidate;
    return candidate == 0 ? face : nullptr;
}

}  // namespace lumio::text
