/*
 * Collects the ids of the locales a service offers into a new string Vector. An enumerator is
 * walked record by record, part 0 of a record is read as its id, and one status word runs through
 * the whole walk. Failures end in an error thrown by the helper, so a list is returned only after
 * a complete walk.
 */
#include "services/locale/AvailableLocaleNames.h"

#include "services/locale/GlobalizationStrings.h"
#include "services/locale/ServiceLocale.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ErrorClass.h"
#include "vm/runtime/Toplevel.h"

#include <memory>

namespace vexcore {

namespace {

// The room of a listed id with its terminator.
constexpr int32_t kAvailableLocaleNameCapacity = 32;

// Too small a buffer and a failed allocation both become OutOfMemory; other codes become an error
// that names the method.
[[noreturn]] void throwLocaleListError(Toplevel& toplevel, MethodEnv* env, lumio::locale::GlobalizationStatus code,
                                       const char* methodName)
{
    ErrorClass& errors = toplevel.errorClassById(BuiltinClassId::IllegalOperationError);
    if (code == lumio::locale::status::BufferOverflowError || code == lumio::locale::status::MemoryAllocationError) {
        errors.throwError(ErrorId::OutOfMemory);
    }
    errors.throwError(ErrorId::IllegalNativeMethodBody, localeTextString(env, methodName));
}

}  // namespace

Atom availableLocaleIdNames(MethodEnv* env, const char* service, const char* methodName)
{
    using lumio::locale::LocaleServiceEnumerator;
    Toplevel& toplevel = *env->toplevel();
    lumio::locale::GlobalizationStatus status = lumio::locale::status::NoError;
    const std::unique_ptr<LocaleServiceEnumerator, void (*)(LocaleServiceEnumerator*)> enumerator(
        LocaleServiceEnumerator::create(service, &status), &LocaleServiceEnumerator::release);
    if (enumerator == nullptr) {
        throwLocaleListError(toplevel, env, lumio::locale::status::ErrorCodeUnknown, methodName);
    }
    auto* vectors = static_cast<VectorClass*>(toplevel.builtinClass(BuiltinClassId::Vector));
    ScriptObject* names = vectors->newVectorOf(toplevel.builtinClass(BuiltinClassId::String), 0);
    uint32_t count = 0;
    // A false `next` may mean the end or a failure; the status test after the loop tells them
    // apart.
    while (enumerator->next(&status)) {
        const lumio::locale::LocaleRecordPtr record(enumerator->current(&status));
        char id[kAvailableLocaleNameCapacity];
        if (record != nullptr) {
            lumio::locale::LocaleRecord::getPart(record.get(), 0, id, kAvailableLocaleNameCapacity, &status);
        }
        // One test covers `next`, `current` and `getPart`, as they share the status; warnings are
        // negative and pass.
        if (lumio::locale::globalizationFailed(status)) {
            throwLocaleListError(toplevel, env, status, methodName);
        }
        // Writing at the index equal to the current length, 0, then 1, then 2, grows the vector.
        names->setUintProperty(count++, stringAtom(localeTextString(env, id)));
    }
    // The walk ends with status 10 after the last locale.
    if (status != lumio::locale::status::IndexOutOfBoundsError) {
        throwLocaleListError(toplevel, env, status, methodName);
    }
    return names->toAtom();
}

}  // namespace vexcore
