/*
 * Cuts one group's text out of the subject by its UTF-16 span; group must be below groupCount().
 */
#include "vm/builtins/RegExpMatch.h"

#include "vm/core/String.h"

namespace vexcore {

String* RegExpMatch::groupText(String* subject, int32_t group) const {
    const RegExpCapture& capture = captures[static_cast<std::size_t>(group)];
    if (!capture.isSet()) return nullptr;
    return subject->substring(capture.start, capture.end);
}

}  // namespace vexcore
