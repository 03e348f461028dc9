#include "api/globalization/NumberFormatterWorker.h"

#include "player/vm/NativeBinding.h"
#include "services/locale/GlobalizationStrings.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

#include <cmath>

namespace vexcore {

using lumio::locale::NumberIntAttribute;
using lumio::locale::NumberTextAttribute;

void NumberFormatterWorker::construct(MethodEnv* env, String* requestedLocaleIDName,
                                      lumio::locale::NumberFormatterKind kind)
{
    Toplevel& toplevel = *env->toplevel();
    lumio::native::checkNull(toplevel, requestedLocaleIDName, "requestedLocaleIDName");
    status = lumio::locale::status::NoError;
    const lumio::locale::LocaleRecordPtr requested(
        lumio::locale::LocaleRecord::create(StringUtf8Buffer(requestedLocaleIDName).c_str(), &status));
    if (requested != nullptr) {
        core.reset(lumio::locale::NumberFormatterCore::create(static_cast<int32_t>(kind), requested.get(), &status));
    }
    if (core == nullptr) {
        lumio::native::checkNull(toplevel, nullptr, "Constructor Failed");
    }
}

int32_t NumberFormatterWorker::intAttribute(NumberIntAttribute which)
{
    // Reading leaves the status as it was.
    lumio::locale::GlobalizationStatus ignored = lumio::locale::status::NoError;
    return core->intAttribute(static_cast<int32_t>(which), &ignored);
}

void NumberFormatterWorker::setIntAttribute(NumberIntAttribute which, int32_t value)
{
    core->setIntAttribute(static_cast<int32_t>(which), value, &status);
}

String* NumberFormatterWorker::textAttribute(MethodEnv* env, NumberTextAttribute which)
{
    lumio::locale::GlobalizationStatus ignored = lumio::locale::status::NoError;
    return unitsString(env, core->textAttribute(which, &ignored));
}

void NumberFormatterWorker::setTextAttribute(MethodEnv* env, NumberTextAttribute which, String* value)
{
    lumio::native::checkNull(*env->toplevel(), value, "value");
    core->setTextAttribute(which, stringUnits(value), &status);
}

String* NumberFormatterWorker::formatNumber(MethodEnv* env, double value, lumio::locale::CurrencyTextMode mode)
{
    if (std::isnan(value)) {
        return localeTextString(env, "NaN");
    }
    const std::u16string text = core->format(value, mode, &status);
    if (text.empty()) {
        env->toplevel()->errorClassById(BuiltinClassId::IllegalOperationError)
            .throwError(ErrorId::IllegalNativeMethodBody, localeTextString(env, "NumberFormatterWorker:formatNumber"));
    }
    return unitsString(env, text);
}

String* NumberFormatterWorker::formatInteger(MethodEnv* env, int64_t value)
{
    const std::u16string text = core->format(value, lumio::locale::CurrencyTextMode::ISOCode, &status);
    if (text.empty()) {
        env->toplevel()->throwMemoryError(ErrorId::OutOfMemory);
    }
    return unitsString(env, text);
}

String* NumberFormatterWorker::statusText(MethodEnv* env) const { return globalizationStatusString(env, status); }

String* NumberFormatterWorker::localeName(MethodEnv* env, bool requested) const
{
    return serviceLocaleName(env, &core->locale(), requested);
}

}  // namespace vexcore
