// The legacy global object of each security context: built on first use with the global functions and
// classes, and the classes made from native constructors.
#include "player/legacy/LegacyGlobalObject.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>
#include <variant>

#include "platform/gc/GC.h"
#include "platform/os/VirtualMemory.h"
#include "player/core/CapabilityTable.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyClassRegistry.h"
#include "player/legacy/LegacyDate.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectIterator.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "player/legacy/natives/LegacySharedObjectNatives.h"
#include "player/legacy/natives/NativeFunctionFactory.h"

namespace lumio {

namespace {

// The native class of Object and Function, and the method both are made of.
constexpr uint32_t kObjectClass = 101;
constexpr uint32_t kObjectConstructor = 9;
constexpr uint32_t kDateClass = 103;
// The class numbers are the first argument of makeNativeFunction; a method's number within its
// class is the second.
constexpr uint32_t kNetConnectionClass = 2100;
constexpr uint32_t kSharedObjectClass = 2106;
// The NetConnection methods, native methods 0 to 10 of its class in this order.
constexpr const char* kNetConnectionMethods[] = {"connect",  "close", "call",   "addHeader", "connectedProxyType",
                                                 "usingTLS", "protocol", "nearID", "farID",     "nearNonce",
                                                 "farNonce"};

// "System.privateBytes": the process's resident private memory, counted in 4096-byte pages.
void privateBytesGetter(NativeCallRecord* call) {
    constexpr double kPageBytes = 4096.0;
    // buildLegacyGlobals registers this getter as method 0; for another index the result is left
    // as it was.
    if (call->methodIndex != 0) return;
    // A page size of zero gives 0 pages and so a result of 0. The product is taken in double: 2560
    // pages become 10485760 bytes.
    const double pages = platform::systemPageSize() != 0 ? static_cast<double>(platform::processPrivatePages()) : 0.0;
    call->result = call->runtime->boxNumber(pages * kPageBytes);
}

// The NetConnection constructor: a new connection is not connected and sends AMF.
void netConnectionConstructor(NativeCallRecord* call) {
    // Only an object value with a payload has an object to set up; other kinds of this give null
    // here, and the next test ends the call.
    ScriptObject* connection = call->thisValue.kind() == ScriptAtom::Kind::kObject && call->thisValue.hasPayload()
                                   ? call->thisValue.objectValue()
                                   : nullptr;
    // A call without "new" leaves its this object as it was, so an existing object can't be turned
    // into a connection that way.
    if (!call->constructing || connection == nullptr) return;
    LegacyRuntime& runtime = *call->runtime;
    (void)connection->setVariable(runtime.internName("isConnected"), ScriptAtom::boolean(false),
                                  kDontEnum | kDontDelete | kReadOnly);
    // The kind is what legacyLoadPermissionDone switches on to report a refused call to a
    // connection.
    connection->setKind(static_cast<uint8_t>(ScriptObjectKind::kConnection));
    (void)connection->setStringVariable("contentType", "application/x-qvk");
}

// "System.capabilities": the player's capability table, its server string included. Lists of text have
// no legacy form and stay out.
ScriptObject* capabilitiesObject(LegacyRuntime& runtime) {
    ScriptObject* capabilities = runtime.newPlainObject();
    // get_if gives null for a type the entry doesn't hold, so an entry takes at most one branch.
    // The table is read once, while the global object is built; values that change in it later
    // don't reach this object.
    for (const auto& [key, value] : runtime.player().capabilities().entries()) {
        if (const auto* flag = std::get_if<bool>(&value)) {
            (void)capabilities->setBooleanVariable(key.c_str(), *flag);
        } else if (const auto* number = std::get_if<double>(&value)) {
            (void)capabilities->setNumberVariable(key.c_str(), *number);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            (void)capabilities->setStringVariable(key.c_str(), text->c_str());
        }
    }
    return capabilities;
}

// The SharedObject constructor does nothing: shared objects come from SharedObject.getLocal.
void sharedObjectConstructor(NativeCallRecord*) {}

}  // namespace

LegacyGlobalObjects::~LegacyGlobalObjects() = default;

// Contexts are compared by address. Null means that no global object has been added for this one
// yet, and a null context is looked up like another.
ScriptObject* LegacyGlobalObjects::find(const SecurityContext* context) const {
    for (const auto& entry : held_) {
        if (entry->context == context) return entry->global.object;
    }
    return nullptr;
}

// Doesn't look for an entry of the same context: find would keep returning the older one, so the
// caller checks first, as buildLegacyGlobals does. Each entry has its own allocation and keeps its
// address when the vector grows.
void LegacyGlobalObjects::add(SecurityContext* context, ScriptObject& global) {
    held_.push_back(std::make_unique<HeldGlobal>(gc_, context, global));
}

// The list is a copy, so building another global object while a caller walks it doesn't disturb
// the walk. Its pointers add no hold of their own; the objects stay held by this table.
std::vector<LegacyGlobalObjects::Entry> LegacyGlobalObjects::all() const {
    std::vector<Entry> entries;
    entries.reserve(held_.size());
    for (const auto& entry : held_) entries.push_back({entry->context, entry->global.object});
    return entries;
}

// With create false this only looks. While a build is running, the context being built gets its
// unfinished object from the table, and a context without one gets null instead of starting a
// second build.
ScriptObject* LegacyRuntime::getGlobalObject(bool create) {
    if (globalObjects_ != nullptr) {
        if (ScriptObject* global = globalObjects_->find(currentSecurityContext())) return global;
    }
    return create && !buildingGlobalObject() ? buildLegacyGlobals() : nullptr;
}

// Makes and fills the global object of the current context, or returns the one it has. The object
// is registered first, then come Object and Function, the other classes, and last a pass over all
// its slots that sets flags and names. New globals belong before that pass, or they stay
// enumerable and their objects don't learn their global name.
ScriptObject* LegacyRuntime::buildLegacyGlobals() {
    if (globalObjects_ == nullptr) globalObjects_ = std::make_unique<LegacyGlobalObjects>(gc_);
    if (ScriptObject* existing = globalObjects_->find(currentSecurityContext())) return existing;
    // Set before the object exists: a lookup between here and the add below finds nothing and must
    // not start another build. No return lies between this and the line that clears it.
    setBuildingGlobalObject(true);
    ScriptObject* global = newPlainObject();
    // Registered while still empty, because the class helpers below reach getGlobalObject through
    // makeInstanceOf and have to find this object.
    globalObjects_->add(currentSecurityContext(), *global);

    // "_global" names the object itself while its built-ins are made.
    (void)global->setVariable(internName("_global"), objectAtom(global), 0);
    installNativeFunctionFactories(*global);
    ScriptAtom objectClass;
    ScriptAtom functionClass;
    // Object and Function come from the same native constructor, asked for twice. Object is set
    // without flags, Function with kFromVersion6.
    if (makeNativeFunction(kObjectClass, kObjectConstructor, true, &objectClass)) {
        (void)global->setVariable(playerName(LegacyPlayerName::kObject), objectClass, 0);
    }
    if (makeNativeFunction(kObjectClass, kObjectConstructor, true, &functionClass)) {
        (void)global->setVariable(playerName(LegacyPlayerName::kFunction), functionClass, kFromVersion6);
    }
    // Both constructors are functions themselves, so each gets the class "Function". One that
    // could not be made has no payload and is passed over.
    for (const ScriptAtom classValue : {objectClass, functionClass}) {
        if (classValue.hasPayload()) (void)setClassByName(*classValue.objectValue(), "Function", kFromVersion6);
    }
    // Functions inherit what objects have.
    if (functionClass.hasPayload() && objectClass.hasPayload()) {
        const ScriptAtom objectPrototype =
            readMember(*objectClass.objectValue(), playerName(LegacyPlayerName::kPrototype));
        const ScriptAtom functionPrototype =
            readMember(*functionClass.objectValue(), playerName(LegacyPlayerName::kPrototype));
        if (functionPrototype.hasPayload() && objectPrototype.hasPayload()) {
            (void)functionPrototype.objectValue()->setPrototype(objectPrototype, 0);
        }
    }
    (void)global->setNumberVariable("NaN", std::numeric_limits<double>::quiet_NaN());
    (void)global->setNumberVariable("Infinity", std::numeric_limits<double>::infinity());

    // The built-in objects.
    if (ScriptObject* date = newLegacyClass(kDateClass, LegacyDate::kConstructor, nullptr)) {
        (void)global->setVariable(internName("Date"), objectAtom(date), 0);
    }
    // Kept in a local because the privateBytes property is added to it at the end of the build.
    ScriptObject* system = newPlainObject();
    (void)system->setVariable(internName("capabilities"), objectAtom(capabilitiesObject(*this)), 0);
    (void)global->setVariable(internName("System"), objectAtom(system), 0);
    ScriptObject* netConnectionPrototype = nullptr;
    if (ScriptObject* netConnection = newClassOf(&netConnectionConstructor, &netConnectionPrototype)) {
        (void)netConnectionPrototype->setStringVariable("proxyType", "none");
        // The array index is also the native method number: index 4 makes "connectedProxyType"
        // from method 4. Reordering the names would bind them to other methods. A method that
        // can't be made is left out and the rest still go in.
        for (uint32_t method = 0; method < std::size(kNetConnectionMethods); ++method) {
            ScriptAtom function;
            if (makeNativeFunction(kNetConnectionClass, method, false, &function)) {
                (void)netConnectionPrototype->setVariable(internName(kNetConnectionMethods[method]), function,
                                                          kHiddenPermanentName);
            }
        }
        (void)global->setVariable(internName("NetConnection"), objectAtom(netConnection), 0);
    }
    // No prototype is asked for, because the two functions below go on the class object itself and
    // are called as SharedObject.deleteAll and SharedObject.getDiskUsage, without an instance.
    if (ScriptObject* sharedObject = newClassOf(&sharedObjectConstructor, nullptr)) {
        // The store-wide operations privileged content (and the newer scripts' class) asks the class for.
        for (const auto& [name, method] : {std::pair{"deleteAll", legacy_shared_object::kDeleteAll},
                                           std::pair{"getDiskUsage", legacy_shared_object::kGetDiskUsage}}) {
            ScriptAtom function;
            if (makeNativeFunction(kSharedObjectClass, static_cast<uint32_t>(method), false, &function)) {
                (void)sharedObject->setVariable(internName(name), function, kHiddenPermanentName);
            }
        }
        (void)global->setVariable(internName("SharedObject"), objectAtom(sharedObject), 0);
    }
    (void)global->deleteVariable(internName("_global"));

    // Every global is hidden from enumeration, and each built-in knows the name it is reached by.
    ScriptObjectIterator slots(global, false);
    // "_global" had to be deleted before this walk; otherwise the global object would meet itself
    // in a slot and take that as its global name. Numbers such as NaN only get the flag.
    while (ScriptVariable* slot = slots.next()) {
        slot->addFlags(&gc_, kDontEnum);
        // The value is unwrapped before its kind is tested, so that a wrapped object gets its name
        // too.
        const ScriptAtom value = slot->value.unwrapped();
        if (value.kind() == ScriptAtom::Kind::kObject && value.hasPayload()) {
            value.objectValue()->setGlobalName(slot->getNameAtom());
        }
    }
    global->setDebuggerId(ScriptObject::kGlobalObjectDebuggerId);
    (void)system->addNativeProperty("privateBytes", &privateBytesGetter, 0, -1, kReadOnly);
    setBuildingGlobalObject(false);
    return global;
}

// Lets go of the global objects of all contexts first, then of the class registry. A later
// getGlobalObject(true) would begin a new table, so this belongs at the end of the runtime's use.
void LegacyRuntime::releaseGlobalObjects() {
    globalObjects_.reset();
    classRegistry_.reset();
}

// Makes a class whose constructor is a native method given by number. When that fails the result
// is null and *prototypeOut is not written, so callers should test the result before using the
// prototype.
ScriptObject* LegacyRuntime::newLegacyClass(uint32_t classId, uint32_t methodIndex, ScriptObject** prototypeOut) {
    ScriptAtom constructor;
    if (!makeNativeFunction(classId, methodIndex, true, &constructor)) return nullptr;
    return linkLegacyClass(*constructor.objectValue(), prototypeOut);
}

// Makes a class from a C++ function instead of a method number. The class starts as a plain
// object, so its dispatcher, prototype and "Function" class are set by hand; the prototype has to
// be there before linkLegacyClass reads it back.
ScriptObject* LegacyRuntime::newClassOf(AuxiliaryData::NativeDispatcher constructor, ScriptObject** prototypeOut) {
    ScriptObject* classObject = newPlainObject();
    classObject->setNativeDispatcher(constructor);
    ScriptObject* prototype = newPlainObject();
    (void)classObject->setVariable(playerName(LegacyPlayerName::kPrototype), objectAtom(prototype),
                                   kHiddenPermanentName);
    (void)setClassByName(*classObject, "Function", kFromVersion6);
    return linkLegacyClass(*classObject, prototypeOut);
}

// The common last step of newLegacyClass and newClassOf: ties prototype and class together in both
// directions. A class without a prototype is returned unlinked.
ScriptObject* LegacyRuntime::linkLegacyClass(ScriptObject& classObject, ScriptObject** prototypeOut) {
    const ScriptAtom prototype = readMember(classObject, playerName(LegacyPlayerName::kPrototype));
    if (prototype.hasPayload()) {
        // The prototype is an Object whose constructor is this class.
        (void)makeInstanceOf(*prototype.objectValue(), "Object", false);
        (void)prototype.objectValue()->setVariable(playerName(LegacyPlayerName::kConstructor), objectAtom(&classObject),
                                                   kHiddenPermanentName);
    }
    // Written in both cases, so a caller that passes a pointer gets null rather than an old value
    // when there is no prototype.
    if (prototypeOut != nullptr) *prototypeOut = prototype.hasPayload() ? prototype.objectValue() : nullptr;
    return &classObject;
}

// Makes sure the current context has a global object before the class is set by name. During a
// build this gives the unfinished object and doesn't recurse.
bool LegacyRuntime::makeInstanceOf(ScriptObject& object, const char* className, bool fromVersion6) {
    (void)getGlobalObject(true);
    return setClassByName(object, className, fromVersion6 ? kFromVersion6 : 0);
}

// The array's elements are the arguments in call order; callee and caller are named properties
// beside them. A call with no caller still has the property, holding null. With a count of 0 the
// arguments pointer isn't read.
ScriptObject* LegacyRuntime::buildArgumentsObject(ScriptObject* callee, ScriptObject* caller,
                                                  const ScriptAtom* arguments, int32_t count) {
    ScriptObject* array = newArrayObject();
    (void)setClassByName(*array, "Array", 0);
    (void)array->setVariable(internName("callee"), objectAtom(callee), kHiddenPermanentName);
    (void)array->setVariable(internName("caller"), caller != nullptr ? objectAtom(caller) : ScriptAtom::null(),
                             kHiddenPermanentName);
    for (int32_t i = 0; i < count; ++i) array->push(arguments[i], 0);
    return array;
}

}  // namespace lumio
