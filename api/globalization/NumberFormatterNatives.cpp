// The native halves of lumio.globalization::NumberFormatter and CurrencyFormatter: their attribute
// properties, formatting and parsing, through the worker they share.
#include "api_glue.h"
#include "player/core/ApiClassTable.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "services/locale/AvailableLocaleNames.h"
#include "api/globalization/GlobalizationObjects.h"
#include "services/locale/GlobalizationStatus.h"
#include "services/locale/GlobalizationStrings.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/String.h"
#include "vm/runtime/Toplevel.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <string>

namespace vexcore {

namespace {

using lumio::locale::CurrencyTextMode;
using lumio::locale::NumberIntAttribute;
using lumio::locale::NumberParseMode;
using lumio::locale::NumberTextAttribute;

// The index a parse result carries when nothing was found.
constexpr int32_t kNoParsedIndex = std::numeric_limits<int32_t>::max();

// A NumberParseResult or CurrencyParseResult made by its script constructor.
Atom constructParseResult(MethodEnv* env, lumio::ApiClass type, std::initializer_list<Atom> values)
{
    // The downcast is unchecked: it relies on the running core being a PlayerVmCore, the type that
    // holds the table of API classes.
    ClassClosure* resultClass = static_cast<lumio::PlayerVmCore&>(*env->core()).apiClasses().get(type);
    // Slot 0 carries the class itself and the values follow from slot 1, so four slots allow at
    // most three values. A result with more fields needs a larger array, or the copy runs past its
    // end.
    std::array<Atom, 4> arguments{resultClass->toAtom()};
    std::copy(values.begin(), values.end(), arguments.begin() + 1);
    // The count leaves out slot 0: it is 3 for a NumberParseResult and 2 for a
    // CurrencyParseResult, whose last slot stays unused.
    return resultClass->construct(static_cast<int32_t>(values.size()), arguments.data());
}

}  // namespace

// ---- NumberFormatter ---------------------------------------------------------------------------------------------

ScriptObject* NumberFormatterObject::createInstance(ClassClosure* classObject)
{
    // The object holds nothing but its worker, which is not ready for use until
    // NumberFormatter_ctor has called construct on it.
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) NumberFormatterObject(instances, classObject->prototypePtr());
}

// The kind passed here is what sets this constructor apart from the currency one; both run the
// same worker code.
void NumberFormatter_ctor(MethodEnv* env, NumberFormatterObject* self, String* requestedLocaleIDName)
{
    self->worker.construct(env, requestedLocaleIDName, lumio::locale::NumberFormatterKind::Number);
}

// The attribute properties: integers by their script type, texts through the worker.

int32_t NumberFormatter_get_fractionalDigits(MethodEnv* /*env*/, NumberFormatterObject* self)
{
    return static_cast<int32_t>(self->worker.intAttribute(NumberIntAttribute::FractionalDigits));
}

// The value is not range-checked here; it goes to the worker as the script gave it.
void NumberFormatter_set_fractionalDigits(MethodEnv* /*env*/, NumberFormatterObject* self, int32_t value)
{
    self->worker.setIntAttribute(NumberIntAttribute::FractionalDigits, static_cast<int32_t>(value));
}

// Flags share the integer attributes: 0 reads as false and any other value as true, while the
// setter stores 0 or 1.
bool NumberFormatter_get_useGrouping(MethodEnv* /*env*/, NumberFormatterObject* self)
{
    return static_cast<bool>(self->worker.intAttribute(NumberIntAttribute::UseGrouping));
}

void NumberFormatter_set_useGrouping(MethodEnv* /*env*/, NumberFormatterObject* self, bool value)
{
    self->worker.setIntAttribute(NumberIntAttribute::UseGrouping, static_cast<int32_t>(value));
}

uint32_t NumberFormatter_get_digitsType(MethodEnv* /*env*/, NumberFormatterObject* self)
{
    return static_cast<uint32_t>(self->worker.intAttribute(NumberIntAttribute::DigitsType));
}

// The worker takes signed integers, so a value above 2147483647 arrives negative: 4294967295
// becomes -1. The getter's cast turns -1 back into 4294967295.
void NumberFormatter_set_digitsType(MethodEnv* /*env*/, NumberFormatterObject* self, uint32_t value)
{
    self->worker.setIntAttribute(NumberIntAttribute::DigitsType, static_cast<int32_t>(value));
}

bool NumberFormatter_get_leadingZero(MethodEnv* /*env*/, NumberFormatterObject* self)
{
    return static_cast<bool>(self->worker.intAttribute(NumberIntAttribute::LeadingZero));
}

void NumberFormatter_set_leadingZero(MethodEnv* /*env*/, NumberFormatterObject* self, bool value)
{
    self->worker.setIntAttribute(NumberIntAttribute::LeadingZero, static_cast<int32_t>(value));
}

bool NumberFormatter_get_trailingZeros(MethodEnv* /*env*/, NumberFormatterObject* self)
{
    return static_cast<bool>(self->worker.intAttribute(NumberIntAttribute::TrailingZeros));
}

void NumberFormatter_set_trailingZeros(MethodEnv* /*env*/, NumberFormatterObject* self, bool value)
{
    self->worker.setIntAttribute(NumberIntAttribute::TrailingZeros, static_cast<int32_t>(value));
}

// Text attributes need the environment, unlike the integer ones, because the worker hands back a
// script string.
String* NumberFormatter_get_groupingPattern(MethodEnv* env, NumberFormatterObject* self)
{
    return self->worker.textAttribute(env, NumberTextAttribute::GroupingPattern);
}

// There is no null check at this level; the string goes to the worker together with the
// environment.
void NumberFormatter_set_groupingPattern(MethodEnv* env, NumberFormatterObject* self, String* value)
{
    self->worker.setTextAttribute(env, NumberTextAttribute::GroupingPattern, value);
}

String* NumberFormatter_get_negativeSymbol(MethodEnv* env, NumberFormatterObject* self)
{
    return self->worker.textAttribute(env, NumberTextAttribute::NegativeSymbol);
}

void NumberFormatter_set_negativeSymbol(MethodEnv* env, NumberFormatterObject* self, String* value)
{
    self->worker.setTextAttribute(env, NumberTextAttribute::NegativeSymbol, value);
}

// Uses the plain separator attributes. CurrencyFormatter has accessors of the same name that read
// the currency ones, so the two sets must not be mixed up when code is copied between the halves.
String* NumberFormatter_get_decimalSeparator(MethodEnv* env, NumberFormatterObject* self)
{
    return self->worker.textAttribute(env, NumberTextAttribute::DecimalSeparator);
}

void NumberFormatter_set_decimalSeparator(MethodEnv* env, NumberFormatterObject* self, String* value)
{
    self->worker.setTextAttribute(env, NumberTextAttribute::DecimalSeparator, value);
}

String* NumberFormatter_get_groupingSeparator(MethodEnv* env, NumberFormatterObject* self)
{
    return self->worker.textAttribute(env, NumberTextAttribute::GroupingSeparator);
}

void NumberFormatter_set_groupingSeparator(MethodEnv* env, NumberFormatterObject* self, String* value)
{
    self->worker.setTextAttribute(env, NumberTextAttribute::GroupingSeparator, value);
}

// Selects the layout of negative numbers by a code. It is an attribute separate from the two
// currency formats further down.
uint32_t NumberFormatter_get_negativeNumberFormat(MethodEnv* /*env*/, NumberFormatterObject* self)
{
    return static_cast<uint32_t>(self->worker.intAttribute(NumberIntAttribute::NegativeNumberFormat));
}

void NumberFormatter_set_negativeNumberFormat(MethodEnv* /*env*/, NumberFormatterObject* self, uint32_t value)
{
    self->worker.setIntAttribute(NumberIntAttribute::NegativeNumberFormat, static_cast<int32_t>(value));
}

// The status lives in the worker, not in the object, and the parse functions below write to that
// same field directly.
String* NumberFormatter_get_lastOperationStatus(MethodEnv* env, NumberFormatterObject* self)
{
    return self->worker.statusText(env);
}

String* NumberFormatter_get_requestedLocaleIDName(MethodEnv* env, NumberFormatterObject* self)
{
    return self->worker.localeName(env, true);
}

String* NumberFormatter_get_actualLocaleIDName(MethodEnv* env, NumberFormatterObject* self)
{
    return self->worker.localeName(env, false);
}

String* NumberFormatter_formatInt(MethodEnv* env, NumberFormatterObject* self, int32_t value)
{
    return self->worker.formatInteger(env, value);
}

// Signed and unsigned values go through the same worker function, whose parameter has to hold both
// ranges, from -2147483648 to 4294967295.
String* NumberFormatter_formatUint(MethodEnv* env, NumberFormatterObject* self, uint32_t value)
{
    return self->worker.formatInteger(env, value);
}

// The worker's formatNumber also serves currencies and so requires a text mode; for plain numbers
// a fixed one is passed.
String* NumberFormatter_formatNumber(MethodEnv* env, NumberFormatterObject* self, double value)
{
    return self->worker.formatNumber(env, value, CurrencyTextMode::ISOCode);
}

// Looks for the first number in the text and returns it with its position, so other text around it
// is allowed. parseNumber below uses the same core function but accepts nothing besides the
// number.
Atom NumberFormatter_parse(MethodEnv* env, NumberFormatterObject* self, String* parseString)
{
    lumio::native::checkNull(*env->toplevel(), parseString, "parseString");
    auto& worker = self->worker;
    int32_t start = 0;
    int32_t end = 0;
    const double value = worker.core->parseNumber(stringUnits(parseString), &start, &end, NumberParseMode::First,
                                                  &worker.status);
    // A failed parse does not throw. The script gets a result object with NaN and both indexes at
    // 2147483647, which no real position in a string reaches.
    if (lumio::locale::globalizationFailed(worker.status)) {
        return constructParseResult(env, lumio::ApiClass::NumberParseResult,
                                    {env->core()->doubleToAtom(std::numeric_limits<double>::quiet_NaN()),
                                     VmCore::intToAtom(kNoParsedIndex), VmCore::intToAtom(kNoParsedIndex)});
    }
    // The end index lies one past the last unit of the number, as the whole-text test in
    // parseNumber relies on.
    return constructParseResult(env, lumio::ApiClass::NumberParseResult,
                                {env->core()->doubleToAtom(value), VmCore::intToAtom(start), VmCore::intToAtom(end)});
}

double NumberFormatter_parseNumber(MethodEnv* env, NumberFormatterObject* self, String* parseString)
{
    lumio::native::checkNull(*env->toplevel(), parseString, "parseString");
    auto& worker = self->worker;
    // Kept in a local because its length is needed again after parsing, to test whether the number
    // fills the text.
    const std::u16string text = stringUnits(parseString);
    int32_t start = 0;
    int32_t end = 0;
    const double value = worker.core->parseNumber(text, &start, &end, NumberParseMode::Whole, &worker.status);
    // Checked before the range, so the core's own error status is kept and not replaced by
    // ParseError.
    if (lumio::locale::globalizationFailed(worker.status)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // The whole text must be the one number.
    if (start != 0 || end != static_cast<int32_t>(text.size())) {
        // The core reported no failure here, so the error has to be set by hand. For "42" the
        // range 0 to 2 matches the size 2 and passes; if a text of 5 units gave the range 0 to 2,
        // it would end here with NaN.
        worker.status = lumio::locale::status::ParseError;
        return std::numeric_limits<double>::quiet_NaN();
    }
    return value;
}

// Needs no formatter instance. CurrencyFormatter asks for the same "numberformat" service and
// differs only in the method name it passes.
Atom NumberFormatter_static_getAvailableLocaleIDNames(MethodEnv* env, ClassClosure* /*cls*/)
{
    return availableLocaleIdNames(env, "numberformat", "NumberFormatter.getAvailableLocaleIDNames");
}

// ---- CurrencyFormatter -------------------------------------------------------------------------------------------

ScriptObject* CurrencyFormatterObject::createInstance(ClassClosure* classObject)
{
    // As with NumberFormatter, the object is only a shell around its worker until the constructor
    // has run.
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        CurrencyFormatterObject(instances, classObject->prototypePtr());
}

// The Currency kind is chosen once, here; the accessors below then reach the currency attributes
// through the same worker interface.
void CurrencyFormatter_ctor(MethodEnv* env, CurrencyFormatterObject* self, String* requestedLocaleIDName)
{
    self->worker.construct(env, requestedLocaleIDName, lumio::locale::NumberFormatterKind::Currency);
}

// The attribute properties; the separators are the currency ones.

int32_t CurrencyFormatter_get_fractionalDigits(MethodEnv* /*env*/, CurrencyFormatterObject* self)
{
    return static_cast<int32_t>(self->worker.intAttribute(NumberIntAttribute::FractionalDigits));
}

void CurrencyFormatter_set_fractionalDigits(MethodEnv* /*env*/, CurrencyFormatterObject* self, int32_t value)
{
    self->worker.setIntAttribute(NumberIntAttribute::FractionalDigits, static_cast<int32_t>(value));
}

// Stored as an integer like the flags of NumberFormatter, with 0 as false.
bool CurrencyFormatter_get_useGrouping(MethodEnv* /*env*/, CurrencyFormatterObject* self)
{
    return static_cast<bool>(self->worker.intAttribute(NumberIntAttribute::UseGrouping));
}

void CurrencyFormatter_set_useGrouping(MethodEnv* /*env*/, CurrencyFormatterObject* self, bool value)
{
    self->worker.setIntAttribute(NumberIntAttribute::UseGrouping, static_cast<int32_t>(value));
}

uint32_t CurrencyFormatter_get_digitsType(MethodEnv* /*env*/, CurrencyFormatterObject* self)
{
    return static_cast<uint32_t>(self->worker.intAttribute(NumberIntAttribute::DigitsType));
}

// The same signed conversion as in NumberFormatter applies: large unsigned codes reach the worker
// as negative numbers.
void CurrencyFormatter_set_digitsType(MethodEnv* /*env*/, CurrencyFormatterObject* self, uint32_t value)
{
    self->worker.setIntAttribute(NumberIntAttribute::DigitsType, static_cast<int32_t>(value));
}

bool CurrencyFormatter_get_leadingZero(MethodEnv* /*env*/, CurrencyFormatterObject* self)
{
    return static_cast<bool>(self->worker.intAttribute(NumberIntAttribute::LeadingZero));
}

void CurrencyFormatter_set_leadingZero(MethodEnv* /*env*/, CurrencyFormatterObject* self, bool value)
{
    self->worker.setIntAttribute(NumberIntAttribute::LeadingZero, static_cast<int32_t>(value));
}

bool CurrencyFormatter_get_trailingZeros(MethodEnv* /*env*/, CurrencyFormatterObject* self)
{
    return static_cast<bool>(self->worker.intAttribute(NumberIntAttribute::TrailingZeros));
}

void CurrencyFormatter_set_trailingZeros(MethodEnv* /*env*/, CurrencyFormatterObject* self, bool value)
{
    self->worker.setIntAttribute(NumberIntAttribute::TrailingZeros, static_cast<int32_t>(value));
}

// The grouping pattern and the negative symbol use the same attributes as plain numbers; only the
// two separators below have currency versions.
String* CurrencyFormatter_get_groupingPattern(MethodEnv* env, CurrencyFormatterObject* self)
{
    return self->worker.textAttribute(env, NumberTextAttribute::GroupingPattern);
}

void CurrencyFormatter_set_groupingPattern(MethodEnv* env, CurrencyFormatterObject* self, String* value)
{
    self->worker.setTextAttribute(env, NumberTextAttribute::GroupingPattern, value);
}

String* CurrencyFormatter_get_negativeSymbol(MethodEnv* env, CurrencyFormatterObject* self)
{
    return self->worker.textAttribute(env, NumberTextAttribute::NegativeSymbol);
}

void CurrencyFormatter_set_negativeSymbol(MethodEnv* env, CurrencyFormatterObject* self, String* value)
{
    self->worker.setTextAttribute(env, NumberTextAttribute::NegativeSymbol, value);
}

// Reads CurrencyDecimalSeparator although the property has the same name as in NumberFormatter.
// Getter and setter must use the same attribute, or a written value would not read back.
String* CurrencyFormatter_get_decimalSeparator(MethodEnv* env, CurrencyFormatterObject* self)
{
    return self->worker.textAttribute(env, NumberTextAttribute::CurrencyDecimalSeparator);
}

void CurrencyFormatter_set_decimalSeparator(MethodEnv* env, CurrencyFormatterObject* self, String* value)
{
    self->worker.setTextAttribute(env, NumberTextAttribute::CurrencyDecimalSeparator, value);
}

String* CurrencyFormatter_get_groupingSeparator(MethodEnv* env, CurrencyFormatterObject* self)
{
    return self->worker.textAttribute(env, NumberTextAttribute::CurrencyGroupingSeparator);
}

void CurrencyFormatter_set_groupingSeparator(MethodEnv* env, CurrencyFormatterObject* self, String* value)
{
    self->worker.setTextAttribute(env, NumberTextAttribute::CurrencyGroupingSeparator, value);
}

// Negative and positive amounts each have a layout code of their own, so changing one leaves the
// other attribute alone.
uint32_t CurrencyFormatter_get_negativeCurrencyFormat(MethodEnv* /*env*/, CurrencyFormatterObject* self)
{
    return static_cast<uint32_t>(self->worker.intAttribute(NumberIntAttribute::NegativeCurrencyFormat));
}

void CurrencyFormatter_set_negativeCurrencyFormat(MethodEnv* /*env*/, CurrencyFormatterObject* self, uint32_t value)
{
    self->worker.setIntAttribute(NumberIntAttribute::NegativeCurrencyFormat, static_cast<int32_t>(value));
}

uint32_t CurrencyFormatter_get_positiveCurrencyFormat(MethodEnv* /*env*/, CurrencyFormatterObject* self)
{
    return static_cast<uint32_t>(self->worker.intAttribute(NumberIntAttribute::PositiveCurrencyFormat));
}

void CurrencyFormatter_set_positiveCurrencyFormat(MethodEnv* /*env*/, CurrencyFormatterObject* self, uint32_t value)
{
    self->worker.setIntAttribute(NumberIntAttribute::PositiveCurrencyFormat, static_cast<int32_t>(value));
}

String* CurrencyFormatter_get_lastOperationStatus(MethodEnv* env, CurrencyFormatterObject* self)
{
    return self->worker.statusText(env);
}

String* CurrencyFormatter_get_requestedLocaleIDName(MethodEnv* env, CurrencyFormatterObject* self)
{
    return self->worker.localeName(env, true);
}

String* CurrencyFormatter_get_actualLocaleIDName(MethodEnv* env, CurrencyFormatterObject* self)
{
    return self->worker.localeName(env, false);
}

// Code and symbol can only be read one by one; there are no single setters, and scripts change
// them together through setCurrency.
String* CurrencyFormatter_get_currencyISOCode(MethodEnv* env, CurrencyFormatterObject* self)
{
    return self->worker.textAttribute(env, NumberTextAttribute::CurrencyISOCode);
}

String* CurrencyFormatter_get_currencySymbol(MethodEnv* env, CurrencyFormatterObject* self)
{
    return self->worker.textAttribute(env, NumberTextAttribute::CurrencySymbol);
}

// Replaces the ISO code first and the symbol second. Both arguments are null-checked before either
// is stored, so a null symbol cannot leave a new code next to the old symbol.
void CurrencyFormatter_setCurrency(MethodEnv* env, CurrencyFormatterObject* self, String* currencyISOCode,
                                   String* currencySymbol)
{
    Toplevel& toplevel = *env->toplevel();
    lumio::native::checkNull(toplevel, currencyISOCode, "currencyISOCode");
    lumio::native::checkNull(toplevel, currencySymbol, "currencySymbol");
    auto& worker = self->worker;
    // Goes straight to the core, so that one status is carried through both steps.
    worker.core->setTextAttribute(NumberTextAttribute::CurrencyISOCode, stringUnits(currencyISOCode), &worker.status);
    // The symbol is written only after a status of exactly NoError, a narrower test than
    // globalizationFailed. With any other status the old symbol stays, and the script finds that
    // status in lastOperationStatus.
    if (worker.status == lumio::locale::status::NoError) {
        worker.core->setTextAttribute(NumberTextAttribute::CurrencySymbol, stringUnits(currencySymbol), &worker.status);
    }
}

// The flag picks how the currency is written: true gives the symbol, false the ISO code. The
// amount takes the same worker path as a plain number.
String* CurrencyFormatter_formatImplementation(MethodEnv* env, CurrencyFormatterObject* self, double value,
                                               bool withCurrencySymbol)
{
    return self->worker.formatNumber(env, value,
                                     withCurrencySymbol ? CurrencyTextMode::Symbol : CurrencyTextMode::ISOCode);
}

// True only when the requested code equals the formatter's current ISO code, unit by unit. With
// "USD" set, "USD" gives true and "usd" gives false; the symbol itself is not examined.
bool CurrencyFormatter_formattingWithCurrencySymbolIsSafe(MethodEnv* env, CurrencyFormatterObject* self,
                                                           String* requestedISOCode)
{
    lumio::native::checkNull(*env->toplevel(), requestedISOCode, "requestedISOCode");
    auto& worker = self->worker;
    worker.status = lumio::locale::status::NoError;
    // The attribute is read into a throwaway status, so the object reports NoError after this call
    // whatever the read returned.
    lumio::locale::GlobalizationStatus ignored = lumio::locale::status::NoError;
    return worker.core->textAttribute(NumberTextAttribute::CurrencyISOCode, &ignored) == stringUnits(requestedISOCode);
}

Atom CurrencyFormatter_parse(MethodEnv* env, CurrencyFormatterObject* self, String* value)
{
    lumio::native::checkNull(*env->toplevel(), value, "value");
    auto& worker = self->worker;
    const std::u16string text = stringUnits(value);
    // One unit longer than the input, so that even a currency text as long as the whole input
    // leaves room for a terminator. The zero fill means that unused space already reads as the
    // end; empty input still gives one unit.
    std::u16string currency(text.size() + 1, u'\0');
    // The capacity passed includes the terminator's unit.
    const double amount = worker.core->parseCurrency(text, currency.data(), static_cast<int32_t>(currency.size()),
                                                     &worker.status);
    // Failure yields NaN with an empty currency string instead of an exception; the reason stays
    // in the worker's status.
    if (lumio::locale::globalizationFailed(worker.status)) {
        return constructParseResult(env, lumio::ApiClass::CurrencyParseResult,
                                    {env->core()->doubleToAtom(std::numeric_limits<double>::quiet_NaN()),
                                     stringAtom(localeTextString(env, ""))});
    }
    // Cuts the buffer at its first zero unit. For an input of 5 units the buffer has 6; if "USD"
    // was written, the zero at index 3 shortens it to those 3 units. A zero must be present, since
    // resize cannot take the value find returns when nothing is found.
    currency.resize(currency.find(u'\0'));
    return constructParseResult(env, lumio::ApiClass::CurrencyParseResult,
                                {env->core()->doubleToAtom(amount), stringAtom(unitsString(env, currency))});
}

// The list comes from the same service as the one for NumberFormatter; no currency-specific filter
// is applied here.
Atom CurrencyFormatter_static_getAvailableLocaleIDNames(MethodEnv* env, ClassClosure* /*cls*/)
{
    return availableLocaleIdNames(env, "numberformat", "CurrencyFormatter.getAvailableLocaleIDNames");
}

}  // namespace vexcore
