// The runtime's native function objects: making them from a class id and a method index, and calling
// them with arguments from a value stack.

#include <algorithm>

#include "platform/gc/GC.h"
#include "platform/gc/ScratchStack.h"
#include "player/legacy/LegacyBoundVariables.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyNativeClassTable.h"
#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

namespace {

constexpr uint16_t kHiddenPermanent = kDontEnum | kDontDelete;

}  // namespace

bool LegacyRuntime::makeNativeFunction(uint32_t classId, uint32_t methodIndex, bool isConstructor, ScriptAtom* out) {
    const auto cached = nativeClassCache_.find(classId);
    const int32_t position =
        cached != nativeClassCache_.end()
            ? cached->second
            : nativeClassCache_.emplace(classId, scanLegacyNativeClassTable(classId)).first->second;
    if (position < 0) return false;

    ScriptObject* function = newPlainObject();
    if (function == nullptr) return false;
    if (isConstructor) {
        if (ScriptObject* prototype = newPlainObject()) {
            (void)setClassByName(*prototype, "Object", 0);
            ScriptAtom functionValue;
            functionValue.makeObject(function);
            ScriptAtom prototypeValue;
            prototypeValue.makeObject(prototype);
            (void)prototype->setVariable(internName("constructor"), functionValue, kHiddenPermanent);
            (void)function->setVariable(internName("prototype"), prototypeValue, kHiddenPermanent);
        }
    }
    function->setNativeDispatcher(legacyNativeClassTable()[position].dispatcher);
    function->setNativeData(reinterpret_cast<void*>(static_cast<uintptr_t>(methodIndex)));
    (void)setClassByName(*function, "Function", kFromVersion6);
    out->makeObject(function);
    return true;
}

bool LegacyRuntime::setClassByName(ScriptObject& object, const char* className, uint16_t flags) {
    ScriptObject* global = getGlobalObject(false);
    if (global == nullptr) return false;
    const ScriptVariable* classSlot = global->findSlotExact(internName(className));
    if (classSlot == nullptr) return false;
    const ScriptAtom classValue = classSlot->value.unwrapped();
    if (classValue.kind() != ScriptAtom::Kind::kObject || !classValue.hasPayload()) return false;
    (void)object.setVariable(internName("constructor"), classValue, kHiddenPermanent);
    if (ScriptVariable* prototype = classValue.objectValue()->findSlotExact(internName("prototype"))) {
        (void)object.setPrototype(prototype->value.unwrapped(), flags);
    }
    return true;
}

void LegacyRuntime::nativeInstanceCreated(ScriptObject&) {}

bool LegacyRuntime::callNativeFunction(ScriptObject& callee, LumioScriptStack& stack, int32_t argc,
                                       ScriptAtom thisValue, bool constructing, ScriptThread* thread) {
    const NativeDispatcher dispatcher = callee.auxiliaryData().nativeDispatcher;
    if (dispatcher == nullptr) return false;
    // A count beyond the values on the stack takes only those (the rest would read as undefined), so a
    // damaged count cannot ask for a huge argument array.
    argc = std::clamp<int32_t>(argc, 0, static_cast<int32_t>(stack.top()));

    // The arguments leave the stack for scratch memory of the collector, a root for as long as the call
    // runs: the dispatcher may push and pop the same stack.
    pelgc::ScratchGuard argumentsGuard;
    ScriptAtom* args = nullptr;
    if (argc > 0) {
        args = static_cast<ScriptAtom*>(
            gc_.scratchStack().push(sizeof(ScriptAtom) * static_cast<size_t>(argc), argumentsGuard));
        for (int32_t i = 0; i < argc; ++i) args[i] = stack.pop();
    }

    NativeCallRecord call{.runtime = this,
                          .thread = thread,
                          .argc = argc,
                          .args = args,
                          .constructing = constructing,
                          .result = ScriptAtom::undefined(),
                          .thisValue = thisValue,
                          .methodIndex = static_cast<int64_t>(reinterpret_cast<intptr_t>(callee.getNativeData())),
                          .callee = &callee};
    // The depth is lowered again when a script error or an allocation failure leaves the dispatcher as
    // an exception.
    struct DepthScope {
        int32_t& depth;
        explicit DepthScope(int32_t& counted) : depth(counted) { ++depth; }
        ~DepthScope() { --depth; }
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;
    } depthScope(nativeCallDepth_);
    dispatcher(&call);
    // Fields bound to variables the outermost call assigned show them now.
    if (nativeCallDepth_ == 1) updateAllBoundTextFields(*this);
    stack.push(constructing ? call.thisValue : call.result);
    return true;
}

}  // namespace lumio
