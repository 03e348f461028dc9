#include "api/events/UrlComparison.h"

#include <string_view>

namespace lumio {

namespace {

std::string_view beforeQuery(const char* url) {
    const std::string_view text(url);
    return text.substr(0, text.find('?'));
}

}  // namespace

bool urlsDiffer(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    return beforeQuery(a) != beforeQuery(b);
}

}  // namespace lumio
