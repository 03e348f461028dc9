// Feeds arbitrary text to the style sheet readers: the rule parser, the font-family list and the
// colour. Every input parses or gives none, never crashes or reads out of bounds; what parses keeps
// the readers' promises (1 to 16 lower-cased selectors a rule, a face list that names something,
// colours within 24 bits). The older sheets' reading (selectors as written, blanks only before a
// property name) and their six-digit colours are fed the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/classic/CssText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto rules = lumio::classic::parseCssRules(text)) {
        for (const lumio::classic::CssRule& rule : *rules) {
            if (rule.selectors.empty() || rule.selectors.size() > 16) std::abort();
            for (const std::string& selector : rule.selectors) {
                for (const char c : selector) {
                    if (c >= 'A' && c <= 'Z') std::abort();
                }
            }
        }
    }
    if (const auto faces = lumio::classic::parseCssFontFamily(text)) {
        if (faces->empty()) std::abort();
    }
    if (lumio::classic::parseCssColor(text) > 0xFFFFFF) std::abort();
    for (const bool comments : {false, true}) {
        lumio::classic::CssReadRules older;
        older.lowerCaseSelectors = false;
        older.commentsBeforeProperties = comments;
        if (const auto rules = lumio::classic::parseCssRules(text, older)) {
            for (const lumio::classic::CssRule& rule : *rules) {
                if (rule.selectors.empty() || rule.selectors.size() > 16) std::abort();
            }
        }
    }
    if (const auto color = lumio::classic::parseCssSixDigitColor(text); color && (*color > 0xFFFFFF || size != 7))
        std::abort();
    return 0;
}
