#pragma once

#include "services/locale/NumberFormatterCore.h"
#include "vm/core/Atom.h"

#include <memory>

namespace vexcore {

class MethodEnv;
class String;

// The operations NumberFormatter and CurrencyFormatter share: a status word and a formatter core,
// with the argument checks and errors of the script classes around the core's calls.
class NumberFormatterWorker {
public:
    // Makes the core of `kind` for the requested name; error 2007 "Constructor Failed" when it
    // cannot be made.
    void construct(MethodEnv* env, String* requestedLocaleIDName, lumio::locale::NumberFormatterKind kind);

    [[nodiscard]] int32_t intAttribute(lumio::locale::NumberIntAttribute which);
    void setIntAttribute(lumio::locale::NumberIntAttribute which, int32_t value);
    [[nodiscard]] String* textAttribute(MethodEnv* env, lumio::locale::NumberTextAttribute which);
    // Error 2007 naming "value" for null.
    void setTextAttribute(MethodEnv* env, lumio::locale::NumberTextAttribute which, String* value);

    // "NaN" for NaN, else the formatted value; failures raise IllegalOperationError 1067.
    [[nodiscard]] String* formatNumber(MethodEnv* env, double value, lumio::locale::CurrencyTextMode mode);
    // The formatted integer; failures raise MemoryError 1000.
    [[nodiscard]] String* formatInteger(MethodEnv* env, int64_t value);

    [[nodiscard]] String* statusText(MethodEnv* env) const;
    [[nodiscard]] String* localeName(MethodEnv* env, bool requested) const;

    lumio::locale::GlobalizationStatus status = lumio::locale::status::NoError;
    std::unique_ptr<lumio::locale::NumberFormatterCore> core;
};

} // namespace vexcore
