#pragma once

#include "services/locale/GlobalizationStatus.h"
#include "services/locale/ServiceLocale.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

#include <string>
#include <string_view>

namespace vexcore {

// The lastOperationStatus text of a code, interned so that every read returns the same string.
inline String* globalizationStatusString(MethodEnv* env, lumio::locale::GlobalizationStatus code)
{
    const std::string_view text = lumio::locale::globalizationStatusText(code);
    return env->core()->internStringUTF8(text.data(), static_cast<int32_t>(text.size()));
}

// A locale text (UTF-8) as a string.
inline String* localeTextString(MethodEnv* env, std::string_view text)
{
    return env->core()->newStringUTF8(text.data(), static_cast<int32_t>(text.size()));
}

// A string of UTF-16 units.
inline String* unitsString(MethodEnv* env, std::u16string_view units)
{
    return env->core()->newStringUTF16(units.data(), static_cast<int32_t>(units.size()));
}

// The id text of one of a service locale's records, at most 255 characters; null without a locale.
inline String* serviceLocaleName(MethodEnv* env, const lumio::locale::ServiceLocale* locale, bool requested)
{
    if (locale == nullptr) {
        return nullptr;
    }
    const auto* record = requested ? locale->requested() : locale->resolved();
    return localeTextString(env, record->id().substr(0, 255));
}

// The UTF-16 units of a string.
inline std::u16string stringUnits(const String* text)
{
    std::u16string units(static_cast<std::size_t>(text->length()), u'\0');
    for (int32_t index = 0; index < text->length(); ++index) {
        units[static_cast<std::size_t>(index)] = text->codeUnitAt(index);
    }
    return units;
}

} // namespace vexcore
