#pragma once

#include "services/locale/GlobalizationStatus.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"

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

} // namespace vexcore
