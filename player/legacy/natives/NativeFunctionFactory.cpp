/*
 * Lets scripts make native functions from a class number and a method number. Both global
 * functions share one dispatcher, and the method index stored on each function object tells it
 * whether to make a plain function or a constructor.
 */
#include "player/legacy/natives/NativeFunctionFactory.h"

#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

namespace {

// These values are stored as native data at installation and come back as methodIndex in the call,
// so both sides must use the same numbers.
enum FactoryMethod : int64_t { kMakeFunction = 0, kMakeConstructor = 1 };

// Truncated to an unsigned 32-bit integer: negative values and NaN give 0, values of 2^32 and above
// the largest.
uint32_t unsignedArgument(LegacyRuntime& runtime, ScriptAtom* value) {
    coerceObjectArgToNumber(runtime, value);
    const double number = atomToNumber(runtime, *value);
    // Written as a negated test so that NaN, for which every comparison is false, also gives 0.
    if (!(number > 0)) return 0;
    // The limit is tested before the cast, since converting a double outside the range of uint32_t
    // is undefined in C++. So 3.9 gives 3, -1 gives 0 and 5000000000 gives 4294967295.
    if (number >= 4294967296.0) return 0xffffffffu;
    return static_cast<uint32_t>(number);
}

}  // namespace

void nativeFunctionFactory(NativeCallRecord* call) {
    if (call->argc != 2) return;
    LegacyRuntime& runtime = *call->runtime;
    const uint32_t classId = unsignedArgument(runtime, &call->args[0]);
    const uint32_t methodIndex = unsignedArgument(runtime, &call->args[1]);
    (void)runtime.makeNativeFunction(classId, methodIndex, call->methodIndex == kMakeConstructor, &call->result);
}

void installNativeFunctionFactories(ScriptObject& global) {
    LegacyRuntime& runtime = global.runtime();
    const struct {
        const char* name;
        FactoryMethod method;
    } factories[] = {{"ASnative", kMakeFunction}, {"ASconstructor", kMakeConstructor}};
    for (const auto& factory : factories) {
        ScriptObject* function = runtime.newPlainObject();
        // When an object cannot be made, the functions installed before it stay.
        if (function == nullptr) return;
        function->setNativeDispatcher(nativeFunctionFactory);
        function->setNativeData(reinterpret_cast<void*>(static_cast<intptr_t>(factory.method)));
        (void)runtime.setClassByName(*function, "Function", kFromVersion6);
        ScriptAtom value;
        value.makeObject(function);
        (void)global.setVariable(runtime.internName(factory.name), value, kDontEnum);
    }
}

}  // namespace lumio
