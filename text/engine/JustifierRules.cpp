/*
 * Holds the settings of one justification rule set and sends each question about a class to the
 * space or the East Asian functions, by its kind. Objects are built in memory from the composer's
 * allocator through one of the two create functions and must be ended with release, not delete.
 */
#include "text/engine/JustifierRules.h"

#include <cmath>
#include <cstring>
#include <new>

namespace lumio::text {

namespace {

// One in the fixed-point scale of composerFixed, which turns 1.0 into 2048.
constexpr int32_t kOneSpace = 2048;

bool localeLanguageIs(const fonts::LocaleRow* locale, const char* language) {
    return locale != nullptr && std::strncmp(locale->language, language, sizeof(locale->language)) == 0;
}

}  // namespace

// Converts to units of 1/2048: 0.125 gives 256.5, cut to 256. NaN becomes 0, and values out of
// range are clamped first because casting them would be undefined.
int32_t composerFixed(double value) {
    const double scaled = value * 2048.0 + 0.5;
    if (std::isnan(scaled)) return 0;
    if (scaled >= 2147483647.0) return INT32_MAX;
    if (scaled <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

JustifierRules* JustifierRules::allocate(ComposerAllocator& allocator, fonts::FontStatus* status, JustifierKind kind,
                                         const fonts::LocaleRow* locale) {
    void* block = allocator.memory().allocate(sizeof(JustifierRules));
    if (block == nullptr) {
        // An earlier error in status is kept.
        if (*status == 0) *status = static_cast<fonts::FontStatus>(fonts::FailureKind::Allocation);
        return nullptr;
    }
    return new (block) JustifierRules(allocator.memory(), kind, locale);
}

JustifierRules* JustifierRules::createSpace(ComposerAllocator& allocator, fonts::FontStatus* status,
                                            const fonts::LocaleRow* locale) {
    JustifierRules* rules = allocate(allocator, status, JustifierKind::Space, locale);
    if (rules == nullptr) return nullptr;
    rules->french_ = localeLanguageIs(locale, "fr");
    // Thai and Lao have no spaces between words: their letters take the stretch.
    if (localeLanguageIs(locale, "th") || localeLanguageIs(locale, "lo")) rules->letterSpacing_.maximum = kOneSpace;
    return rules;
}

JustifierRules* JustifierRules::createEastAsian(ComposerAllocator& allocator, fonts::FontStatus* status,
                                                const fonts::LocaleRow* locale) {
    JustifierRules* rules = allocate(allocator, status, JustifierKind::EastAsian, locale);
    if (rules == nullptr) return nullptr;
    rules->allocatorOption_ = allocator.option(1);
    return rules;
}

void JustifierRules::release() {
    // Fetched before the destructor runs, since members must not be read after it.
    fonts::FontAllocator& memory = memory_;
    this->~JustifierRules();
    memory.release(this);
}

void JustifierRules::setSpacing(int spaceClass, int32_t minimum, int32_t optimum, int32_t maximum) {
    if (spaceClass != kOrdinarySpaceClass) return;
    ordinarySpace_ = {0, minimum, optimum, maximum, 0, 0};
}

// Replaces the whole rule, including the wider maximum createSpace gives Thai and Lao.
void JustifierRules::setLetterSpacing(int32_t minimum, int32_t optimum, int32_t maximum) {
    letterSpacing_ = {2, minimum, optimum, maximum, 2, 2};
}

// East Asian rules look only at text[at] and leave noBreakAfter untouched.
int JustifierRules::classOf(const int32_t* text, int32_t count, int32_t at, int32_t length, bool oddRotation,
                            bool* noBreakAfter) const {
    if (kind_ == JustifierKind::EastAsian) return eastAsianJustifierClass(text[at], length, oddRotation);
    return spaceJustifierClass(text, count, at, length, french_, noBreakAfter);
}

// The class must come from classOf of the same kind: 5 is a hanging space in one set and a bracket
// in the other.
bool JustifierRules::classHangs(int justifyClass) const {
    return kind_ == JustifierKind::EastAsian ? eastAsianClassHangs(justifyClass, trailingSpacesHang_)
                                             : spaceClassHangs(justifyClass);
}

int JustifierRules::punctuationClassOf(int32_t c, bool oddRotation) const {
    return kind_ == JustifierKind::EastAsian ? punctuationWidthClass(c, oddRotation) : 3;
}

}  // namespace lumio::text
