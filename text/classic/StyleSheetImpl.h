#pragma once

#include <optional>
#include <string_view>

#include "text/classic/TextFormatRecord.h"

namespace lumio::classic {

// A style sheet as a field sees it: styles looked up by selector ("p", ".note", "a:hover"), each a
// set of text format properties with its display (TextFormatRecord::display).
class StyleSheetImpl {
public:
    virtual ~StyleSheetImpl() = default;
    // The style of a selector (lower-cased by the caller), none when the sheet has none.
    [[nodiscard]] virtual std::optional<TextFormatRecord> lookup(std::string_view selector) = 0;
};

}  // namespace lumio::classic
