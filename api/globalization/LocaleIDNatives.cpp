// The native half of lumio.globalization::LocaleID: one parsed locale record, its parts, and the
// ordering of offered locales by how well they suit wanted ones.
#include "api_glue.h"
#include "player/vm/NativeBinding.h"
#include "api/globalization/GlobalizationObjects.h"
#include "services/locale/GlobalizationStrings.h"
#include "services/locale/LocaleMatching.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

#include <string>
#include <vector>

namespace vexcore {

namespace {

using lumio::locale::GlobalizationStatus;
using lumio::locale::LocaleRecord;

// The room of the texts a LocaleID hands out, with the terminator.
constexpr int32_t kLocaleIDPartCapacity = 256;

using LocalePartReader = int32_t (*)(const LocaleRecord*, char*, int32_t, GlobalizationStatus*);

// A part read into the fixed buffer; its status becomes the object's ("" when it does not fit).
String* readLocaleIDPart(MethodEnv* env, LocaleIDObject* self, LocalePartReader read)
{
    // The buffer is not initialised, so its content means nothing until the reader has filled it.
    char text[kLocaleIDPartCapacity];
    // The record can be null, because the constructor does not throw when parsing fails; it is
    // passed on as it is. The reader's returned count is not used, only its status.
    read(self->record.get(), text, kLocaleIDPartCapacity, &self->status);
    // After a failure the buffer may hold nothing or only part of a text. Ending it at the first
    // character makes the script see an empty string.
    if (lumio::locale::globalizationFailed(self->status)) {
        text[0] = '\0';
    }
    return localeTextString(env, text);
}

// LocaleRecord::getPart takes a part number that LocalePartReader has no place for. This wrapper
// and the two below each fix one part, so that readLocaleIDPart can take them as plain function
// pointers.
int32_t readLocaleLanguage(const LocaleRecord* record, char* buffer, int32_t capacity, GlobalizationStatus* status)
{
    return LocaleRecord::getPart(record, static_cast<int32_t>(LocaleRecord::Part::Language), buffer, capacity, status);
}

int32_t readLocaleVariants(const LocaleRecord* record, char* buffer, int32_t capacity, GlobalizationStatus* status)
{
    return LocaleRecord::getPart(record, static_cast<int32_t>(LocaleRecord::Part::Variants), buffer, capacity, status);
}

int32_t readLocaleId(const LocaleRecord* record, char* buffer, int32_t capacity, GlobalizationStatus* status)
{
    return LocaleRecord::getPart(record, static_cast<int32_t>(LocaleRecord::Part::Id), buffer, capacity, status);
}

// The elements of a Vector.<String> as UTF-8 texts, up to the first null element.
std::vector<std::string> localeIdTexts(ScriptObject* vector)
{
    std::vector<std::string> texts;
    const uint32_t length = vector->getLength();
    for (uint32_t index = 0; index < length; ++index) {
        const Atom element = vector->getUintProperty(index);
        // The first element that is not a string ends the list, and later ones are not looked at:
        // "en", null, "fr" gives only "en".
        if (!isStringAtom(element)) {
            break;
        }
        // The text is copied into the vector, because the UTF-8 buffer is gone at the end of this
        // statement.
        texts.emplace_back(StringUtf8Buffer(atomString(element)).c_str());
    }
    return texts;
}

// Builds the pointer list that orderPreferredLocales takes, with a null pointer as its end mark.
// The pointers borrow from the given texts, which must outlive the list and stay unmodified. An
// empty input gives a list with just the end mark.
std::vector<const char*> nullTerminatedLocaleIds(const std::vector<std::string>& texts)
{
    std::vector<const char*> ids;
    ids.reserve(texts.size() + 1);
    for (const auto& text : texts) {
        ids.push_back(text.c_str());
    }
    ids.push_back(nullptr);
    return ids;
}

// Maps a value that is not an object to null, so that the caller's null check reports it. It does
// not test whether the object is a Vector.
ScriptObject* vectorArgument(Atom value) { return isObjectAtom(value) ? atomObject(value) : nullptr; }

}  // namespace

ScriptObject* LocaleIDObject::createInstance(ClassClosure* classObject)
{
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) LocaleIDObject(instances, classObject->prototypePtr());
}

// A name that cannot be parsed does not throw, unlike a failed core in Collator or
// DateTimeFormatter. The record then stays null and the status holds the reason, so the other
// methods must expect a null record.
void LocaleID_ctor(MethodEnv* env, LocaleIDObject* self, String* name)
{
    lumio::native::checkNull(*env->toplevel(), name, "name");
    self->status = lumio::locale::status::NoError;
    self->record.reset(LocaleRecord::create(StringUtf8Buffer(name).c_str(), &self->status));
}

// The name is read back from the parsed record, not kept from the constructor's argument.
String* LocaleID_get_name(MethodEnv* env, LocaleIDObject* self) { return readLocaleIDPart(env, self, readLocaleId); }

String* LocaleID_get_lastOperationStatus(MethodEnv* env, LocaleIDObject* self)
{
    return globalizationStatusString(env, self->status);
}

String* LocaleID_getLanguage(MethodEnv* env, LocaleIDObject* self)
{
    return readLocaleIDPart(env, self, readLocaleLanguage);
}

// Script and region pass LocaleRecord's own functions directly, since these already have the
// reader's signature.
String* LocaleID_getScript(MethodEnv* env, LocaleIDObject* self)
{
    return readLocaleIDPart(env, self, &LocaleRecord::scriptOrLikely);
}

String* LocaleID_getRegion(MethodEnv* env, LocaleIDObject* self)
{
    return readLocaleIDPart(env, self, &LocaleRecord::regionOrLikely);
}

String* LocaleID_getVariant(MethodEnv* env, LocaleIDObject* self)
{
    return readLocaleIDPart(env, self, readLocaleVariants);
}

// A new plain object: each keyword name (interned) to its value text.
Atom LocaleID_getKeysAndValues(MethodEnv* env, LocaleIDObject* self)
{
    ScriptObject* keywords = env->toplevel()->newObject();
    const LocaleRecord* record = self->record.get();
    // Without a record the loop does not run, and the script gets an empty object instead of null.
    const int32_t total = record != nullptr ? record->keywordTotal() : 0;
    for (int32_t index = 0; index < total; ++index) {
        const auto keyword = record->keywordAt(index);
        // The copy supplies a terminated text together with its length for interning.
        const std::string name(keyword->name);
        String* key = env->core()->internStringUTF8(name.c_str(), static_cast<int32_t>(name.size()));
        // A keyword that has no value is still listed, with an empty string.
        keywords->setAtomProperty(stringAtom(key), stringAtom(localeTextString(env, keyword->value.value_or(""))));
    }
    // Set without regard to what was found, so after this call the status no longer shows an
    // earlier failure, not even one from the constructor.
    self->status = lumio::locale::status::NoError;
    return keywords->toAtom();
}

// Any direction other than 2 reads as false, including what comes back when the direction cannot
// be determined; the status is passed along for that case.
bool LocaleID_isRightToLeft(MethodEnv* /*env*/, LocaleIDObject* self)
{
    return LocaleRecord::scriptDirection(self->record.get(), &self->status) == 2;
}

Atom LocaleID_static_determinePreferredLocales(MethodEnv* env, ClassClosure* /*cls*/, Atom want, Atom have,
                                               String* keyword)
{
    Toplevel& toplevel = *env->toplevel();
    // Both arguments arrive as untyped values, so they are reduced to object pointers before the
    // null checks.
    ScriptObject* wantVector = vectorArgument(want);
    ScriptObject* haveVector = vectorArgument(have);
    lumio::native::checkNull(toplevel, wantVector, "want");
    lumio::native::checkNull(toplevel, haveVector, "have");
    lumio::native::checkNull(toplevel, keyword, "keyword");

    // Copy both lists, order the offered copy, and hand back the matching ones as given.
    const auto wantTexts = localeIdTexts(wantVector);
    const auto haveTexts = localeIdTexts(haveVector);
    // These lists point into wantTexts and haveTexts, which therefore have to live until the
    // result is filled. Only haveIds is mutable, because the ordering rearranges its pointers in
    // place.
    const auto wantIds = nullTerminatedLocaleIds(wantTexts);
    auto haveIds = nullTerminatedLocaleIds(haveTexts);
    // A static method has no object to keep a status on, so this one is local and ends with the
    // call.
    GlobalizationStatus status = lumio::locale::status::NoError;
    const int32_t count = lumio::locale::orderPreferredLocales(wantIds.data(), haveIds.data(),
                                                               StringUtf8Buffer(keyword).c_str(), &status);
    auto* vectors = static_cast<VectorClass*>(toplevel.builtinClass(BuiltinClassId::Vector));
    // The count is known by now, so the vector gets its final length at once.
    ScriptObject* result =
        vectors->newVectorOf(toplevel.builtinClass(BuiltinClassId::String), static_cast<uint32_t>(count));
    // Only the first count entries of the reordered list are matches. If "fr" and "en" are offered
    // and only "en" suits, count is 1, haveIds[0] is "en", and "fr" is left out.
    for (int32_t index = 0; index < count; ++index) {
        result->setUintProperty(static_cast<uint32_t>(index), stringAtom(localeTextString(env, haveIds[index])));
    }
    return result->toAtom();
}

}  // namespace vexcore
