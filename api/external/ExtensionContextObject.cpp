#include "api/external/ExtensionContextObject.h"

#include <string_view>
#include <utility>

#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/ProcessGlobals.h"
#include "api/display/BitmapDataObject.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "render/bitmap/NativeBitmapData.h"
#include "services/extensions/ExtensionCallStack.h"
#include "services/extensions/ExtensionContextHandle.h"
#include "services/extensions/ExtensionRegistry.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

constexpr std::size_t kHandleValuesReserve = 128;

std::string contextUtf8(const String* text) {
    if (text == nullptr) return {};
    const StringUtf8Buffer utf8(text);
    return {utf8.data(), static_cast<std::size_t>(utf8.length())};
}

lumio::CorePlayer* contextPlayerOf(VmCore* core) {
    auto* vmCore = dynamic_cast<lumio::PlayerVmCore*>(core);
    return vmCore != nullptr ? vmCore->owner().player() : nullptr;
}

// Pixels handed to native code stay still: their change notifications wait for the release, which
// shows every changed pixel at once.
void suspendBitmapNotifications(ScriptObject* object, bool suspended) {
    BitmapDataObject* bitmap = BitmapDataObject::fromObject(object);
    if (bitmap == nullptr || bitmap->native() == nullptr) return;
    bitmap->native()->setNotificationsSuspended(suspended);
    if (!suspended) bitmap->native()->invalidateAll(true);
}

}  // namespace

ScriptObject* ExtensionContextObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) ExtensionContextObject(instances, classObject->prototypePtr());
}

ExtensionContextObject::~ExtensionContextObject() {
    if (!disposed_) {
        // No script may run during collection: the finaliser runs with no current context (a collection
        // inside another context's native call must not lend it that one).
        if (extension_ != nullptr && handle_ != nullptr) {
            lumio::extension_call_stack::push(nullptr);
            extension_->callContextFinalizer(handle_);
            lumio::extension_call_stack::pop();
        }
        retireHandle();
        disposed_ = true;
    }
}

bool ExtensionContextObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        scriptData_.trace(gc);
        handleValues_.trace(gc);
    }
    return EventDispatcherObject::trace(gc, cursor);
}

ExtensionContextObject* ExtensionContextObject::create(Toplevel& toplevel, ClassClosure* classObject, String* extensionID,
                                                       String* contextType) {
    lumio::native::checkMainPlayerOnly(toplevel);
    lumio::CorePlayer* player = contextPlayerOf(toplevel.core());
    if (extensionID == nullptr || player == nullptr) return nullptr;
    lumio::ExtensionRegistry* registry = lumio::ExtensionRegistry::of(player->globals(), false);
    lumio::NativeExtension* extension = registry != nullptr ? registry->find(contextUtf8(extensionID)) : nullptr;
    if (extension == nullptr) return nullptr;
    // The extension initialiser runs at the first request.
    extension->ensureInitialized();
    Atom argv[1] = {classObject->toAtom()};
    auto* context = dynamic_cast<ExtensionContextObject*>(atomObject(classObject->construct(0, argv)));
    if (context == nullptr) return nullptr;
    context->initialize(toplevel, *extension, contextType);
    return context;
}

void ExtensionContextObject::initialize(Toplevel& toplevel, lumio::NativeExtension& extension, String* contextType) {
    extension_ = &extension;
    lumio::CorePlayer* player = contextPlayerOf(toplevel.core());
    handle_ = new lumio::ExtensionContextHandle(player->globals().asyncManager(), player, *this);
    const std::string type = contextUtf8(contextType);
    uint32_t count = 0;
    const LREFunctionEntry* table = nullptr;
    enterNativeCall(toplevel);
    extension.callContextInitializer(reinterpret_cast<const uint8_t*>(type.c_str()), handle_, &count, &table);
    leaveNativeCall(false);
    // The host reads exactly count entries; the first entry of a name wins.
    for (uint32_t i = 0; table != nullptr && i < count; ++i) {
        if (table[i].name == nullptr) continue;
        functions_.try_emplace(reinterpret_cast<const char*>(table[i].name), FunctionRecord{table[i].function, table[i].functionData});
    }
}

Atom ExtensionContextObject::callFunction(Toplevel& toplevel, String* functionName, ArrayObject* args) {
    if (disposed_) toplevel.throwIllegalOperationError(lumio::playerError(lumio::PlayerError::ExtensionContextAlreadyDisposed));
    const auto found = functionName != nullptr ? functions_.find(contextUtf8(functionName)) : functions_.end();
    if (found == functions_.end() || found->second.function == nullptr) {
        toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::ExtensionContextDoesNot),
                                    functionName != nullptr ? functionName : toplevel.core()->newStringLatin1("null"));
    }
    const FunctionRecord record = found->second;
    enterNativeCall(toplevel);
    std::vector<LREObject> argv;
    const bool argumentsRead = catchScriptException(
        *toplevel.core(),
        [&] {
            const uint32_t argc = args != nullptr ? args->arrayLength() : 0;
            argv.reserve(argc);
            for (uint32_t i = 0; i < argc; ++i) argv.push_back(registerHandle(args->getUintProperty(i)));
        },
        [&](ScriptException* exception) {
            leaveNativeCall(false);
            toplevel.core()->throwException(exception);
        });
    (void)argumentsRead;
    const LREObject result = record.function(handle_, record.functionData, static_cast<uint32_t>(argv.size()),
                                             argv.empty() ? nullptr : argv.data());
    if (result == nullptr) {
        leaveNativeCall(true);
        return kNullObjectAtom;
    }
    // Validity is judged while the call is still open; a left acquisition is reported first.
    const bool valid = isValidHandle(result);
    leaveNativeCall(true);
    if (!valid) toplevel.throwIllegalOperationError(lumio::playerError(lumio::PlayerError::ExtensionReturnedInvalidValue));
    return reinterpret_cast<Atom>(result);
}

void ExtensionContextObject::dispose(Toplevel* toplevel) {
    if (disposed_) return;
    disposing_ = true;
    lumio::CorePlayer* player = contextPlayerOf(core());
    const bool playerRuns = player != nullptr && !player->isClosed() && !player->exitRequested();
    if (extension_ != nullptr && playerRuns && toplevel != nullptr) {
        enterNativeCall(*toplevel);
        extension_->callContextFinalizer(handle_);
        leaveNativeCall(false);
    }
    retireHandle();
    unpinForStatusEvents();
    disposed_ = true;
}

void ExtensionContextObject::pinUntilStatusEventsArrive() {
    auto* vmCore = dynamic_cast<lumio::PlayerVmCore*>(core());
    if (handle_ == nullptr || vmCore == nullptr || disposing_) return;
    const uint64_t posts = handle_->postsSoFar();
    if (posts == postsSeen_) return;
    postsSeen_ = posts;
    vmCore->pinnedObjects().pin(this);
    ++drainedMarkersPending_;
    handle_->postDrainedMarker();
}

void ExtensionContextObject::statusEventsDelivered() {
    if (drainedMarkersPending_ > 0 && --drainedMarkersPending_ == 0) unpinForStatusEvents();
}

void ExtensionContextObject::unpinForStatusEvents() {
    drainedMarkersPending_ = 0;
    if (auto* vmCore = dynamic_cast<lumio::PlayerVmCore*>(core())) vmCore->pinnedObjects().unpin(this);
}

void ExtensionContextObject::forgetHandle() {
    handle_ = nullptr;
    unpinForStatusEvents();
}

void ExtensionContextObject::retireHandle() {
    if (lumio::ExtensionContextHandle* handle = std::exchange(handle_, nullptr)) handle->retire();
}

void ExtensionContextObject::deliverStatusEvent(const std::string& code, const std::string& level) {
    auto* vmCore = dynamic_cast<lumio::PlayerVmCore*>(core());
    if (vmCore == nullptr || disposed_) return;
    vmCore->runEngineWork(std::nullopt, ".player.extension", this, [&] {
        (void)dispatchStatusEvent(vmCore->constantString(lumio::ConstantString::Status), false, false,
                                  vmCore->newStringUTF8(code.c_str(), static_cast<int32_t>(code.size())),
                                  vmCore->newStringUTF8(level.c_str(), static_cast<int32_t>(level.size())));
    });
}

ExtensionContextObject* ExtensionContextObject::current() { return lumio::extension_call_stack::current(); }

void ExtensionContextObject::enterNativeCall(Toplevel& toplevel) {
    if (callDepth_ == 0) {
        // One array serves every call; it is emptied when the outermost call returns.
        if (handleValues_ == nullptr) handleValues_ = toplevel.newArray(nullptr, 0);
        handleSet_.clear();
        handleSet_.reserve(kHandleValuesReserve);
    }
    ++callDepth_;
    callFrames_.push_back(NativeCallFrame{&toplevel, {}});
    lumio::extension_call_stack::push(this);
}

void ExtensionContextObject::leaveNativeCall(bool throwIfLeftAcquired) {
    --callDepth_;
    if (callDepth_ == 0) {
        static_cast<ArrayObject*>(handleValues_.get())->setLength(0);
        handleSet_.clear();
        pinUntilStatusEventsArrive();
    }
    Toplevel& toplevel = *callFrames_.back().toplevel;
    callFrames_.pop_back();
    const std::size_t leftAcquired = acquired_.size();
    while (!acquired_.empty()) {
        ScriptObject* object = acquired_.back();
        acquired_.pop_back();
        suspendBitmapNotifications(object, false);
    }
    lumio::extension_call_stack::pop();
    if (leftAcquired != 0 && throwIfLeftAcquired) {
        toplevel.throwIllegalOperationError(lumio::playerError(lumio::PlayerError::ExtensionLeftInvalidState));
    }
}

LREObject ExtensionContextObject::registerHandle(Atom value) {
    if (isNullAtom(value)) return nullptr;
    if (isCountedAtom(value) || (isDoubleAtom(value) && value >= 8)) {
        if (handleSet_.insert(value).second && callDepth_ != 0) {
            (void)static_cast<ArrayObject*>(handleValues_.get())->push(&value, 1);
        }
    }
    return reinterpret_cast<LREObject>(value);
}

bool ExtensionContextObject::isValidHandle(LREObject handle) const {
    const auto value = reinterpret_cast<Atom>(handle);
    if (isNullAtom(value) || isBooleanAtom(value) || isIntegerAtom(value) || isUndefinedAtom(value)) return true;
    if (isDoubleAtom(value) && value < 8) return true;
    return callDepth_ > 0 && handleSet_.contains(value);
}

bool ExtensionContextObject::handleToAtom(LREObject handle, Atom* value) const {
    if (handle == nullptr) {
        *value = kNullObjectAtom;
        return true;
    }
    if (!isValidHandle(handle)) return false;
    *value = reinterpret_cast<Atom>(handle);
    return true;
}

char* ExtensionContextObject::allocateScratch(std::size_t size) {
    auto block = std::make_unique<char[]>(size);
    char* address = block.get();
    callFrames_.back().scratch.push_back(std::move(block));
    return address;
}

bool ExtensionContextObject::acquire(ScriptObject* object) {
    for (const ScriptObject* held : acquired_) {
        if (held == object) return false;
    }
    acquired_.push_back(object);
    suspendBitmapNotifications(object, true);
    return true;
}

bool ExtensionContextObject::release(ScriptObject* object) {
    for (auto held = acquired_.begin(); held != acquired_.end(); ++held) {
        if (*held != object) continue;
        acquired_.erase(held);
        suspendBitmapNotifications(object, false);
        return true;
    }
    return false;
}

}  // namespace vexcore
