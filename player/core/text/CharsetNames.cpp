#include "player/core/text/CharsetNames.h"

#include <initializer_list>
#include <string>
#include <unordered_map>

#include "player/core/text/CText.h"

namespace lumio {

namespace {

// Every name of the table in lower case, to its code page; built on first use and kept for the life
// of the process.
const std::unordered_map<std::string, int32_t>& charsetNameTable() {
    static const auto* table = [] {
        auto* names = new std::unordered_map<std::string, int32_t>();
        auto add = [names](int32_t codePage, std::initializer_list<const char*> list) {
            for (const char* name : list) names->emplace(name, codePage);
        };
#define CHARSET_NAMES(codePage, ...) add(codePage, {__VA_ARGS__});
#include "player/core/text/CharsetNames.def"
#undef CHARSET_NAMES
        return names;
    }();
    return *table;
}

}  // namespace

int32_t charsetCodePage(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = foldLower(c);
    const auto& table = charsetNameTable();
    const auto found = table.find(lower);
    return found != table.end() ? found->second : 0;
}

}  // namespace lumio
