// The native half of lumio.globalization::StringTools: case conversion by the rules of the locale
// resolved for collation.
#include "api_glue.h"
#include "player/vm/NativeBinding.h"
#include "services/locale/AvailableLocaleNames.h"
#include "api/globalization/GlobalizationObjects.h"
#include "services/locale/GlobalizationStrings.h"
#include "services/locale/LocaleCaseConversion.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

#include <algorithm>
#include <new>
#include <string>

namespace vexcore {

namespace {

using lumio::locale::LocaleRecord;
using lumio::locale::ServiceLocale;

String* convertStringToolsCase(MethodEnv* env, StringToolsObject* self, String* text,
                               lumio::locale::LetterCase letterCase)
{
    lumio::native::checkNull(*env->toplevel(), text, "s");
    // The text up to its first NUL character.
    std::u16string units = stringUnits(text);
    units.resize(std::min(units.size(), units.find(u'\0')));
    self->status = lumio::locale::status::NoError;
    if (units.empty()) {
        return env->core()->newStringUTF8("", 0);
    }
    const LocaleRecord* resolved = self->locale != nullptr ? self->locale->resolved() : nullptr;
    const auto length = static_cast<int32_t>(units.size());
    const int32_t needed =
        lumio::locale::convertLocaleCase(letterCase, resolved, units.data(), length, nullptr, 0, &self->status);
    if (lumio::locale::globalizationFailed(self->status)) {
        return env->core()->newStringUTF8("", 0);
    }
    std::u16string converted(static_cast<std::size_t>(needed), u'\0');
    lumio::locale::convertLocaleCase(letterCase, resolved, units.data(), length, converted.data(), needed,
                                     &self->status);
    return env->core()->newStringUTF16(converted.data(), needed - 1);
}

}  // namespace

ScriptObject* StringToolsObject::createInstance(ClassClosure* classObject)
{
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) StringToolsObject(instances, classObject->prototypePtr());
}

void StringTools_ctor(MethodEnv* env, StringToolsObject* self, String* requestedLocaleIDName)
{
    Toplevel& toplevel = *env->toplevel();
    lumio::native::checkNull(toplevel, requestedLocaleIDName, "requestedLocaleIDName");
    self->status = lumio::locale::status::NoError;
    const lumio::locale::LocaleRecordPtr requested(
        LocaleRecord::create(StringUtf8Buffer(requestedLocaleIDName).c_str(), &self->status));
    auto locale = std::unique_ptr<ServiceLocale>(new (std::nothrow) ServiceLocale());
    if (requested == nullptr || locale == nullptr ||
        !ServiceLocale::open(locale.get(), requested.get(), "collation", &self->status)) {
        lumio::native::checkNull(toplevel, nullptr, "Constructor Failed");
    }
    self->locale = std::move(locale);
}

String* StringTools_get_lastOperationStatus(MethodEnv* env, StringToolsObject* self)
{
    return globalizationStatusString(env, self->status);
}

String* StringTools_get_requestedLocaleIDName(MethodEnv* env, StringToolsObject* self)
{
    return serviceLocaleName(env, self->locale.get(), true);
}

String* StringTools_get_actualLocaleIDName(MethodEnv* env, StringToolsObject* self)
{
    return serviceLocaleName(env, self->locale.get(), false);
}

String* StringTools_toUpperCase(MethodEnv* env, StringToolsObject* self, String* s)
{
    return convertStringToolsCase(env, self, s, lumio::locale::LetterCase::Upper);
}

String* StringTools_toLowerCase(MethodEnv* env, StringToolsObject* self, String* s)
{
    return convertStringToolsCase(env, self, s, lumio::locale::LetterCase::Lower);
}

}  // namespace vexcore

namespace vexcore {

Atom StringTools_static_getAvailableLocaleIDNames(MethodEnv* env, ClassClosure* /*cls*/)
{
    return availableLocaleIdNames(env, "collation", "StringTools.getAvailableLocaleIDNames");
}

}  // namespace vexcore
