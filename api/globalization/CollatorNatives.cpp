// The native half of lumio.globalization::Collator: the collator core, its option properties and the
// comparison of strings.
#include "api_glue.h"
#include "player/vm/NativeBinding.h"
#include "services/locale/AvailableLocaleNames.h"
#include "api/globalization/GlobalizationObjects.h"
#include "services/locale/GlobalizationStrings.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

#include <string>

namespace vexcore {

namespace {

using lumio::locale::CollatorOption;

// Reads one option flag from the core. An object without a core answers false and keeps its
// status, so false can mean either that the option is off or that there is no core.
bool collatorOption(CollatorObject* self, CollatorOption which)
{
    return self->core != nullptr && self->core->option(which);
}

// Unlike the read path, a write without a core is recorded as IllegalArgumentError and otherwise
// dropped. With a core, the outcome of setOption lands in the object's status.
void setCollatorOption(CollatorObject* self, CollatorOption which, bool value)
{
    if (self->core == nullptr) {
        self->status = lumio::locale::status::IllegalArgumentError;
        return;
    }
    self->core->setOption(which, value, &self->status);
}

// Shared by compare and equals, so both check their arguments, follow the options and record their
// status in the same way. Null strings are checked before the core is looked at.
int32_t compareWithCollator(MethodEnv* env, CollatorObject* self, String* string1, String* string2)
{
    Toplevel& toplevel = *env->toplevel();
    lumio::native::checkNull(toplevel, string1, "string1");
    lumio::native::checkNull(toplevel, string2, "string2");
    // The 0 returned here is also the result for equal strings; only the status tells the two
    // cases apart.
    if (self->core == nullptr) {
        self->status = lumio::locale::status::IllegalArgumentError;
        return 0;
    }
    // These locals keep the text alive while the core works on the raw pointers taken from them.
    // The lengths are passed explicitly, so the comparison does not depend on a terminator.
    const auto first = stringUnits(string1);
    const auto second = stringUnits(string2);
    return self->core->compare(first.data(), static_cast<int32_t>(first.size()), second.data(),
                               static_cast<int32_t>(second.size()), &self->status);
}

}  // namespace

// Allocates the object in the class's garbage-collected heap with the traits of its instances. The
// new object has no core yet; Collator_ctor supplies it, which is why the helpers above test for
// null.
ScriptObject* CollatorObject::createInstance(ClassClosure* classObject)
{
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) CollatorObject(instances, classObject->prototypePtr());
}

// Works in a fixed order: null checks, locale record, core, then mode. A locale that cannot be
// used is therefore reported before a wrong mode name, and the mode has a core to act on.
void Collator_ctor(MethodEnv* env, CollatorObject* self, String* requestedLocaleIDName, String* initialMode)
{
    Toplevel& toplevel = *env->toplevel();
    lumio::native::checkNull(toplevel, requestedLocaleIDName, "requestedLocaleIDName");
    lumio::native::checkNull(toplevel, initialMode, "initialMode");
    self->status = lumio::locale::status::NoError;
    // The UTF-8 buffer is a temporary that lives until the end of this statement, so its pointer
    // must not be kept beyond the create call.
    const lumio::locale::LocaleRecordPtr requested(
        lumio::locale::LocaleRecord::create(StringUtf8Buffer(requestedLocaleIDName).c_str(), &self->status));
    // When no record was made, the core is not attempted and the status keeps the reason left by
    // the record step.
    if (requested != nullptr) {
        self->core.reset(lumio::locale::CollatorCore::create(requested.get(), &self->status));
    }
    // Passing a literal null turns a failed construction into a script error through the same
    // check as for null arguments. The code below dereferences the core, so it must not be reached
    // without one.
    if (self->core == nullptr) {
        lumio::native::checkNull(toplevel, nullptr, "Constructor Failed");
    }
    // The mode is one of the two names exactly; its preset's own statuses are not reported.
    const std::string mode(StringUtf8Buffer(initialMode).c_str());
    // The comparison is case-sensitive: "Matching" is refused, "matching" is accepted.
    if (mode != "sorting" && mode != "matching") {
        toplevel.throwArgumentError(ErrorId::InvalidArgument, "initialMode");
    }
    // Only the two accepted names get this far, so whatever is not "matching" is "sorting".
    self->core->applyMode(mode == "matching" ? lumio::locale::CollatorMode::Matching
                                             : lumio::locale::CollatorMode::Sorting);
}

String* Collator_get_lastOperationStatus(MethodEnv* env, CollatorObject* self)
{
    return globalizationStatusString(env, self->status);
}

// The last argument separates the requested name (true) from the actual one (false); both are read
// from the core's locale. Without a core, a null locale is passed on.
String* Collator_get_requestedLocaleIDName(MethodEnv* env, CollatorObject* self)
{
    return serviceLocaleName(env, self->core != nullptr ? &self->core->locale() : nullptr, true);
}

String* Collator_get_actualLocaleIDName(MethodEnv* env, CollatorObject* self)
{
    return serviceLocaleName(env, self->core != nullptr ? &self->core->locale() : nullptr, false);
}

// The option getters leave the status untouched, so reading a property does not hide the result of
// an earlier operation.
bool Collator_get_ignoreCase(MethodEnv* /*env*/, CollatorObject* self) { return collatorOption(self, CollatorOption::IgnoreCase); }

void Collator_set_ignoreCase(MethodEnv* /*env*/, CollatorObject* self, bool value)
{
    setCollatorOption(self, CollatorOption::IgnoreCase, value);
}

bool Collator_get_ignoreSymbols(MethodEnv* /*env*/, CollatorObject* self) { return collatorOption(self, CollatorOption::IgnoreSymbols); }

void Collator_set_ignoreSymbols(MethodEnv* /*env*/, CollatorObject* self, bool value)
{
    setCollatorOption(self, CollatorOption::IgnoreSymbols, value);
}

bool Collator_get_ignoreKanaType(MethodEnv* /*env*/, CollatorObject* self) { return collatorOption(self, CollatorOption::IgnoreKanaType); }

void Collator_set_ignoreKanaType(MethodEnv* /*env*/, CollatorObject* self, bool value)
{
    setCollatorOption(self, CollatorOption::IgnoreKanaType, value);
}

bool Collator_get_ignoreDiacritics(MethodEnv* /*env*/, CollatorObject* self) { return collatorOption(self, CollatorOption::IgnoreDiacritics); }

void Collator_set_ignoreDiacritics(MethodEnv* /*env*/, CollatorObject* self, bool value)
{
    setCollatorOption(self, CollatorOption::IgnoreDiacritics, value);
}

bool Collator_get_ignoreCharacterWidth(MethodEnv* /*env*/, CollatorObject* self) { return collatorOption(self, CollatorOption::IgnoreCharacterWidth); }

void Collator_set_ignoreCharacterWidth(MethodEnv* /*env*/, CollatorObject* self, bool value)
{
    setCollatorOption(self, CollatorOption::IgnoreCharacterWidth, value);
}

bool Collator_get_numericComparison(MethodEnv* /*env*/, CollatorObject* self) { return collatorOption(self, CollatorOption::NumericComparison); }

void Collator_set_numericComparison(MethodEnv* /*env*/, CollatorObject* self, bool value)
{
    setCollatorOption(self, CollatorOption::NumericComparison, value);
}

int32_t Collator_compare(MethodEnv* env, CollatorObject* self, String* string1, String* string2)
{
    return compareWithCollator(env, self, string1, string2);
}

// Equality is a comparison result of 0, so strings that differ only in something the options
// ignore count as equal.
bool Collator_equals(MethodEnv* env, CollatorObject* self, String* string1, String* string2)
{
    return compareWithCollator(env, self, string1, string2) == 0;
}

// Needs no Collator instance and touches no status; the list is looked up for the "collation"
// service.
Atom Collator_static_getAvailableLocaleIDNames(MethodEnv* env, ClassClosure* /*cls*/)
{
    return availableLocaleIdNames(env, "collation", "Collator.getAvailableLocaleIDNames");
}

}  // namespace vexcore
