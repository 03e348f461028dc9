#include "player/legacy/LegacyLevelNames.h"

#include <cstring>
#include <type_traits>

#include "base/text/CText.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyVariablePath.h"
#include "player/legacy/text/StringRep16.h"

namespace lumio {

namespace {

// The text after the prefix, or null when text does not start with it.
const char* afterPrefix(const char* text, const char* prefix, bool caseSensitive) {
    return caseSensitive ? matchPrefix(text, prefix) : matchPrefixNoCase(text, prefix);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The signed decimal value the text starts with (0 without digits), held at the int32 range.
int32_t signedDecimalPrefix(const char* text) {
    const bool negative = *text == '-';
    if (negative) ++text;
    int64_t value = 0;
    for (; isDigit(*text); ++text) {
        value = value * 10 + (*text - '0');
        if (value > INT32_MAX) value = INT32_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// An optional '-', digits with at most one '.', then the end or a '/' that ends the text.
bool isLevelNumberText(const char* text) {
    if (*text == '-') ++text;
    bool sawPoint = false;
    for (; *text != '\0'; ++text) {
        if (isDigit(*text)) continue;
        if (*text == '.' && !sawPoint) {
            sawPoint = true;
            continue;
        }
        return *text == '/' && text[1] == '\0';
    }
    return true;
}

}  // namespace

std::optional<int32_t> levelNumber(const char* text, bool numberOnly, const LegacyRuntime& runtime) {
    if (text == nullptr) return std::nullopt;
    const bool caseSensitive = runtime.namesCaseSensitive();
    const char* rest = afterPrefix(text, "_lumio", caseSensitive);
    if (rest == nullptr) rest = afterPrefix(text, "_level", caseSensitive);
    if (rest == nullptr) return std::nullopt;
    if (!numberOnly && !isLevelNumberText(rest)) return std::nullopt;
    return signedDecimalPrefix(rest);
}

void appendLevelName(std::string& out, int32_t level) {
    if (level == LegacyVariablePath::kGlobalLevel) {
        out += "_global";
        return;
    }
    out += "_level";
    out += std::to_string(level);
}

const char* findLastOfTwo(char a, char b, const char* text) {
    const char* last = nullptr;
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at == a || *at == b) last = at;
    }
    return last;
}

namespace {

// Whether the units from at to the end spell the ASCII literal, by the case rule.
template <typename Unit>
bool endingIs(const Unit* at, const Unit* end, const char* literal, bool caseSensitive) {
    for (; at < end && *literal != '\0'; ++at, ++literal) {
        uint32_t unit = static_cast<std::make_unsigned_t<Unit>>(*at);
        if (!caseSensitive && unit >= 'A' && unit <= 'Z') unit += 'a' - 'A';
        if (unit != static_cast<unsigned char>(*literal)) return false;
    }
    return at == end && *literal == '\0';
}

// The separator among units [begin, end), or null: see findVariableSeparator.
template <typename Unit>
const Unit* separatorIn(const LegacyRuntime& runtime, const Unit* begin, const Unit* end) {
    const Unit* lastDot = nullptr;
    const Unit* lastColon = nullptr;
    for (const Unit* at = begin; at < end; ++at) {
        if (*at == '.') lastDot = at;
        if (*at == ':') lastColon = at;
    }
    if (!runtime.isVersion4Code()) return lastDot > lastColon ? lastDot : lastColon;
    // Version-4 code names variables after ':'; a '.' only splits off the scroll properties.
    const bool caseSensitive = runtime.namesCaseSensitive();
    if (lastDot != nullptr && (endingIs(lastDot, end, ".scroll", caseSensitive) ||
                               endingIs(lastDot, end, ".maxscroll", caseSensitive)))
        return lastDot;
    return lastColon;
}

}  // namespace

const char* findVariableSeparator(const LegacyRuntime& runtime, const char* text) {
    return separatorIn(runtime, text, text + std::strlen(text));
}

int32_t findVariableSeparator16(const LegacyRuntime& runtime, ScriptAtom name) {
    const ScriptAtom value = name.unwrapped();
    if ((value.tag() != ScriptAtom::kNameTag && value.tag() != ScriptAtom::kStringTag) || !value.hasPayload())
        return -1;
    StringRep16* text = value.stringValue();
    const char16_t* units = text->getBuffer();
    const char16_t* separator = separatorIn(runtime, units, units + text->length());
    return separator != nullptr ? static_cast<int32_t>(separator - units) : -1;
}

}  // namespace lumio
